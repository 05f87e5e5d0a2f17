#include "modes/race_tower/race_tower_stage_play_service.h"

#include "core/managers/unbuilt.h"

namespace cb {

std::shared_ptr<const StageDataSO> RaceTowerStagePlayService::BuildStageData(const RaceTowerStageDataData*,
                                                                             EUnitRaceType) {
    UNBUILT("race tower");
    return nullptr;
}

engine::Task<> RaceTowerStagePlayService::SpawnRaceUnitsAndMinionsAsync(EUnitRaceType) {
    UNBUILT("race tower");
    return engine::Task<>::Completed();
}

engine::Task<> RaceTowerStagePlayService::ShowInitialCardSelectionsAsync(int32_t, engine::CancelToken) {
    UNBUILT("race tower");
    return engine::Task<>::Completed();
}

}  // namespace cb
