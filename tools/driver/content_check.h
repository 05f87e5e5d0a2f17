// The content check: loads every asset, builds every template and reports each fault with its
// file and line: broken files, unbound fields, sprite paths and text keys that lead nowhere,
// texts that lack a language or whose placeholders differ between languages; then, once those hold,
// the screens as they show in each language (content_check_tour.h).
#pragma once

namespace driver {

// Prints every fault; 0 when there were none.
int RunContentCheck();

}  // namespace driver
