#include "battle/bunker/progress/bunker_mode.h"

#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "modes/ark/ark_manager.h"

namespace cb::bunker_mode {

bool IsProgressSuppressed() {
    return ArkManager::IsArkModeOn() || VanguardStagePlayService::IsVanguardMode();
}

}  // namespace cb::bunker_mode
