// The duel mode's own battle HUD. Only what the pause screen calls is declared so far.
#pragma once
#include <cstdint>

#include "ui/framework/ui_base.h"

namespace cb {

class VanguardInGameUI : public UIBase {
public:
    // The current round, 0 to 2.
    int32_t CurrentRoundStageIndex() const;
    // Gives the opponent the remaining rounds and ends the match.
    engine::Task<> ForfeitMatchAsync();
};

}  // namespace cb
