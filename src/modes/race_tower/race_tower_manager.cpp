#include "modes/race_tower/race_tower_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

engine::Task<> RaceTowerManager::StartRaceTowerGameAsync(int32_t stageId) {
    UNBUILT("race tower");
    return engine::Task<>::Completed();
}

void RaceTowerManager::ExitFastAutoProgress() { UNBUILT("race tower"); }

engine::Task<bool> RaceTowerManager::ClearStageAsync(int32_t, int32_t) {
    UNBUILT("race tower");
    co_return false;
}

void RaceTowerManager::SetMaxClearedStage(int32_t, int32_t) { UNBUILT("race tower"); }

engine::Task<> RaceTowerManager::ConsumeChallenge(int32_t) {
    UNBUILT("race tower");
    co_return;
}

std::optional<std::map<ECurrencyType, int32_t>> RaceTowerManager::GetStageClearReward(int32_t,
                                                                                      int32_t) const {
    UNBUILT("race tower");
    return std::nullopt;
}

const RaceTowerRewardDataData* RaceTowerManager::GetRewardData(int32_t) const {
    UNBUILT("race tower");
    return nullptr;
}
bool RaceTowerManager::CanChallenge(int32_t) const {
    UNBUILT("race tower");
    return false;
}
bool RaceTowerManager::CanClaimReward(int32_t) const {
    UNBUILT("race tower");
    return false;
}
bool RaceTowerManager::IsNoRewardWarnDismissedToday(int32_t) const {
    UNBUILT("race tower");
    return false;
}
bool RaceTowerManager::IsAutoSelectEnabled() const {
    UNBUILT("race tower");
    return false;
}
bool RaceTowerManager::IsInGameAutoSuspended() const {
    UNBUILT("race tower");
    return true;
}

bool RaceTowerManager::IsFastAutoProgress() const {
    UNBUILT("race tower");
    return false;
}

void RaceTowerManager::EnterFastAutoProgress() { UNBUILT("race tower"); }
EUnitRaceType RaceTowerManager::SelectedRaceType() const {
    UNBUILT("race tower");
    return EUnitRaceType::Human;
}
int32_t RaceTowerStageService::GetNextStageID(int32_t) const {
    UNBUILT("race tower");
    return -1;
}
engine::Task<> RaceTowerStageService::RequestEnterStageAsync(int32_t, int32_t) {
    UNBUILT("race tower");
    return engine::Task<>::Completed();
}

}  // namespace cb
