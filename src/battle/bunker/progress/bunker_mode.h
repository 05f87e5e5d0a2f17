// Whether the bunker's own progression is kept out of the battle: the Ark and the duel modes use
// a default bunker without levels, skills or skins (the stored state is untouched).
#pragma once

namespace cb::bunker_mode {
bool IsProgressSuppressed();
}  // namespace cb::bunker_mode
