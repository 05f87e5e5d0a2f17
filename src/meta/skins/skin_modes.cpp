/*
 * Skins are suppressed as soon as either mode's static check reports it on.
 */
#include "meta/skins/skin_modes.h"

#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "modes/ark/ark_manager.h"

namespace cb::skin_modes {

bool SkinsSuppressed() { return ArkManager::IsArkModeOn() || VanguardStagePlayService::IsVanguardMode(); }

}  // namespace cb::skin_modes
