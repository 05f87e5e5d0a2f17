// Whether the player's skins stay out of the current battle: the Ark mode and the duel mode play
// with plain looks, no skin bonus and no skin skill (the stored skins are untouched).
#pragma once

namespace cb::skin_modes {
bool SkinsSuppressed();
}  // namespace cb::skin_modes
