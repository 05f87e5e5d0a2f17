#include "battle/bunker/progress/bunker_mode.h"

#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "core/managers/managers.h"
#include "modes/ark/ark_manager.h"

namespace cb::bunker_mode {

bool IsArkMode() {
    auto ark = Managers::Find<ArkManager>();
    return ark && ark->IsArkMode();
}

bool IsProgressSuppressed() { return IsArkMode() || VanguardStagePlayService::IsVanguardMode(); }

}  // namespace cb::bunker_mode
