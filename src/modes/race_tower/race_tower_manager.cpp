#include "modes/race_tower/race_tower_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

engine::Task<> RaceTowerManager::StartRaceTowerGameAsync(int32_t stageId) {
    UNBUILT("race tower");
    return engine::Task<>::Completed();
}

void RaceTowerManager::ExitFastAutoProgress() { UNBUILT("race tower"); }

}  // namespace cb
