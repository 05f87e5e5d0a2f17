// Marks a call into a feature that is not built yet: the body answers as if the player had nothing
// and says so once in the debug log. `git grep UNBUILT` lists what is owed.
#pragma once

namespace cb::detail {
void NoteUnbuilt(const char* feature, const char* function);
}

// Each place notes itself at its first call alone, so that one reached on every hit (the Ark
// mode's flag) costs a test of its own flag after that. Places that share a feature and a
// function's name make one note between them.
#define UNBUILT(feature)                                  \
    do {                                                  \
        static bool unbuiltNoted = false;                 \
        if (!unbuiltNoted) {                              \
            unbuiltNoted = true;                          \
            ::cb::detail::NoteUnbuilt(feature, __func__); \
        }                                                 \
    } while (false)
