// The loadout screens' texts and toasts: keys of the string table "LocalizationTables". A text
// that the screens give Korean words to stand in for it (a confirm question, the paste label, the
// rename popup's own texts) shows those words, taken from the same tables, where the shown
// language has no usable text for its key; every other text, the failure toasts among them, is
// the shown language's lookup as it comes.
#pragma once
#include <string>
#include <string_view>

namespace cb::loadout {

inline constexpr float kToastSeconds = 1.5f;
inline constexpr std::string_view kWrittenLanguage = "ko";

std::string Text(std::string_view key);
// The key's text in one language, whichever is shown; the key itself when that language has none.
std::string TextIn(std::string_view key, std::string_view language);
// The key's text, or its Korean words when the shown language gives nothing for it.
std::string TextOr(std::string_view key);
void Toast(const std::string& text);
void ToastKey(std::string_view key);

}  // namespace cb::loadout
