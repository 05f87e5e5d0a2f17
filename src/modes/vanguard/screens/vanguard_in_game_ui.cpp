/*
 * Defines two members of the duel HUD, each passing through UNBUILT before it returns a fixed
 * result.
 */
#include "modes/vanguard/screens/vanguard_in_game_ui.h"

#include "core/managers/unbuilt.h"

namespace cb {

int32_t VanguardInGameUI::CurrentRoundStageIndex() const {
    UNBUILT("vanguard screens");
    return 0;
}

engine::Task<> VanguardInGameUI::ForfeitMatchAsync() {
    UNBUILT("vanguard screens");
    return engine::Task<>::Completed();
}

}  // namespace cb
