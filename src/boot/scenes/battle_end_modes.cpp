// The end of a battle in the modes that settle it themselves: the punch king run, the race tower
// and the guild raid.
#include "battle/flow/statistics/game_result_data.h"
#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "modes/race_tower/race_tower_manager.h"

namespace cb {

// The punch king flow takes a lost run over from here: nothing is counted, logged or shown.
void SceneManager::EndPunchKingRun() {
    ForceStopStageManager();
    CleanupPooledObjects();
}

engine::Task<GameResultData> SceneManager::CompletePunchKingResultAsync(GameResultData result, bool) {
    co_return result;
}

engine::Task<GameResultData> SceneManager::CompleteRaceTowerResultAsync(GameResultData result, bool cleared) {
    if (!cleared) {
        result.AcquiredItems.clear();
        co_return result;
    }
    auto tower = Managers::Find<RaceTowerManager>();
    if (!tower) co_return result;
    const int32_t race = tower->SelectedRaceType;
    const int32_t stage = SelectedStageID;
    co_await tower->ClearStageAsync(race, stage);
    tower->SetMaxClearedStage(race, stage);
    co_await tower->ConsumeChallenge(race);
    if (auto reward = tower->GetStageClearReward(race, stage)) result.AcquiredItems = *reward;
    co_return result;
}

void SceneManager::CompleteGuildRaidResult(GameResultData& result) { result.IsCleared = true; }

}  // namespace cb
