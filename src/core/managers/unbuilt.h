// Marks a call into a feature that is not built yet: the body answers as if the player had nothing
// and says so once in the debug log. `git grep UNBUILT` lists what is owed.
#pragma once

namespace cb::detail {
void NoteUnbuilt(const char* feature, const char* function);
}

#define UNBUILT(feature) ::cb::detail::NoteUnbuilt(feature, __func__)
