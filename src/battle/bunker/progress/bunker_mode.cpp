/*
 * Answers yes when the Ark mode is on or the vanguard service reports its mode.
 */
#include "battle/bunker/progress/bunker_mode.h"

#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/mode/battle_modes.h"

namespace cb::bunker_mode {

bool IsProgressSuppressed() {
    return BattleModes::IsOn(GameModeType::Ark) || VanguardStagePlayService::IsVanguardMode();
}

}  // namespace cb::bunker_mode
