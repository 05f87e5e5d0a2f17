// The end of a battle in the modes that settle it themselves: the punch king run, the race tower
// and the guild raid.
#include "battle/flow/statistics/game_result_data.h"
#include "battle/flow/statistics/punch_king_game_result.h"
#include "battle/mode/mode_events.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "modes/punch_king/punch_king_dungeon_manager.h"
#include "modes/race_tower/race_tower_manager.h"

namespace cb {

// The punch king flow takes a lost run over from here: nothing is counted, logged or shown.
void SceneManager::EndPunchKingRun() {
    auto punchKing = Managers::Find<PunchKingDungeonManager>();
    PunchKingGameOverEventData payload;
    payload.Reason = EPunchKingGameOverReason::BunkerDestroyed;
    payload.TotalDamage = punchKing ? punchKing->CurrentSessionDamage() : 0;
    payload.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::PunchKingGameOver, payload);
    // The event goes out first, so the session's damage is read before the stage is stopped and
    // the pooled objects are cleared.
    ForceStopStageManager();
    CleanupPooledObjects();
}

engine::Task<GameResultData> SceneManager::CompletePunchKingResultAsync(GameResultData result, bool cleared) {
    auto punchKing = Managers::Find<PunchKingDungeonManager>();
    if (!punchKing) co_return result;
    std::optional<PunchKingGameResult> run = co_await punchKing->EndGameAsync(false, !cleared);
    if (!run) co_return result;
    // A run that EndGameAsync settled counts as cleared even when cleared is false; the defeat
    // itself was passed on above as !cleared.
    result.IsCleared = true;
    result.PunchKingTotalDamage = run->TotalDamage;
    result.IsPunchKingDailyBest = run->IsNewDailyBest;
    result.IsPunchKingWeeklyBest = run->IsNewWeeklyBest;
    // A part the run leaves out keeps what the result already held; a part that is there replaces
    // it whole.
    if (run->Rewards) result.AcquiredItems = *run->Rewards;
    if (run->UnitStats) result.UnitStats = *run->UnitStats;
    if (run->MinionStats) result.MinionStats = *run->MinionStats;
    co_return result;
}

engine::Task<GameResultData> SceneManager::CompleteRaceTowerResultAsync(GameResultData result, bool cleared) {
    if (!cleared) {
        result.AcquiredItems.Clear();
        co_return result;
    }
    auto tower = Managers::Find<RaceTowerManager>();
    if (!tower) co_return result;
    // Race and stage are copied before the first co_await, so a selection that changes during the
    // waits cannot split the clear, the challenge and the reward between two stages.
    const int32_t race = static_cast<int32_t>(tower->SelectedRaceType());
    const int32_t stage = SelectedStageID;
    co_await tower->ClearStageAsync(race, stage);
    tower->SetMaxClearedStage(race, stage);
    co_await tower->ConsumeChallenge(race);
    // The stage reward replaces the battle's items instead of adding to them: 50 of a currency
    // from the battle and 200 in the reward leave 200. Without a reward the battle's items stay.
    if (auto reward = tower->GetStageClearReward(race, stage)) {
        result.AcquiredItems.Clear();
        for (const auto& [currency, amount] : *reward) result.AcquiredItems[currency] = amount;
    }
    co_return result;
}

}  // namespace cb
