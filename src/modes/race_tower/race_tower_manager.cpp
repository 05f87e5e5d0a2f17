#include "modes/race_tower/race_tower_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

engine::Task<> RaceTowerManager::StartRaceTowerGameAsync(int32_t stageId) {
    UNBUILT("race tower");
    return engine::Task<>::Completed();
}

void RaceTowerManager::ExitFastAutoProgress() { UNBUILT("race tower"); }

bool RaceTowerManager::IsAutoSelectEnabled() const {
    UNBUILT("race tower");
    return false;
}

bool RaceTowerManager::IsFastAutoProgress() const {
    UNBUILT("race tower");
    return false;
}

void RaceTowerManager::EnterFastAutoProgress() { UNBUILT("race tower"); }

}  // namespace cb
