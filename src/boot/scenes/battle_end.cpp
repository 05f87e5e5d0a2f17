// The end of a battle: the failure streaks and failure counts, the "stage" analytics event with
// its one-time first clear and fail, the result screen built from the battle statistics (finished
// for the punch king, race tower and guild raid modes), and the way back to the lobby whenever the
// result screen cannot take over.
#include "battle/flow/battle_neighbours.h"
#include "battle/flow/battle_types.h"
#include "battle/flow/level/level_manager.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/stage_unlock_manager.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "boot/scenes/scene_manager.h"
#include "boot/scenes/scene_names.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"
#include "lobby/enemy_book/enemy_book_manager.h"
#include "modes/ark/ark_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/review/store_review_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

constexpr std::string_view kClear = "clear";
constexpr std::string_view kFail = "fail";

// The horde and lucky dungeons and the punch king are never counted as repeat plays.
bool NeverRepeatPlay(int32_t stageId) {
    return stages::IsHordeStage(stageId) || stages::IsLuckyStage(stageId) ||
           stages::IsPunchKingStage(stageId);
}

}  // namespace

// Game over.
void SceneManager::HandleGameOver(const GameOverEventData& data) {
    if (CurrentGameMode == GameModeType::PunchKing) {
        EndPunchKingRun();
        return;
    }
    try {
        auto stages = Managers::Find<StageManager>();
        int32_t stageId = stages && stages->CurrentStageData ? stages->CurrentStageData->stageID : -1;
        if (stageId < 1 && SelectedStageID >= 1) stageId = SelectedStageID;
        auto player = Managers::Find<PlayerDataManager>();
        GameOverFacts facts;
        facts.stageId = stageId;
        facts.playerLevel = player ? player->CurrentLevel : 0;
        facts.voluntaryExit = data.IsVoluntaryExit;
        if (stages) facts.wavesReached = stages->CurrentWaveIndex + 1;
        // The streaks' offer half comes first, the log, then the clear-guide half, as one step.
        if (_streaks.OnGameOver(facts) && player) player->IncrementStageFailureCount(stageId).Forget();
        LogStageEvent(stageId, std::string(kFail), data.IsVoluntaryExit);
    } catch (const std::exception& error) {
        engine::Log::Warn("recording the defeat failed: {}", error.what());
    }
    // The raid's stage run shows its own result, from the boss as it stands: nothing is stopped or
    // cleaned up before it.
    if (CurrentGameMode == GameModeType::GuildRaid) return;
    ForceStopStageManager();
    CleanupPooledObjects();
    ShowGameResultUIAsync(false).Forget();
}

// Stage cleared.
void SceneManager::HandleStageCompleted(const StageEventData& data) {
    if (!data.StageData) return;
    const int32_t stageId = data.StageData->stageID;
    _streaks.OnStageCleared(stageId);
    try {
        if (auto player = Managers::Find<PlayerDataManager>())
            player->ResetStageFailureCount(stageId).Forget();
        // An Ark clear is recorded, paid and reported by the Ark's own result screen.
        LogStageEvent(stageId, std::string(kClear), false);
    } catch (const std::exception& error) {
        engine::Log::Warn("recording the clear failed: {}", error.what());
    }
    CleanupPooledObjects();
    ShowGameResultUIWithDelayAsync(true).Forget();
}

void SceneManager::ForceStopStageManager() {
    try {
        if (auto stages = Managers::Find<StageManager>(); stages && stages->IsStageActive)
            stages->StopStage();
    } catch (const std::exception& error) {
        engine::Log::Warn("stopping the stage failed: {}", error.what());
    }
}

// The "stage" analytics event.
void SceneManager::LogStageEvent(int32_t stageId, std::string action, bool voluntaryExit) {
    try {
        if (stageId < 1) return;
        auto level = Managers::Find<LevelManager>();
        if (!level) return;
        StageEventFacts facts;
        facts.stageId = stageId;
        facts.action = std::move(action);
        facts.battleLevel = level->CurrentLevel();
        facts.voluntaryExit = voluntaryExit;
        facts.repeatPlay = IsRepeatPlay(stageId);
        facts.marauderSelectionCount = MarauderSelectionCount();
        std::optional<StageEventLog::Entry> entry = _stageLog.Build(facts);
        if (!entry) return;
        if (entry->firstEventRecorded) SaveFirstEventRecordAsync(stageId).Forget();
        AnalyticsEventLogger::LogEvent(entry->params);
    } catch (const std::exception& error) {
        engine::Log::Warn("the stage event was not logged: {}", error.what());
    }
}

bool SceneManager::IsRepeatPlay(int32_t stageId) const {
    if (NeverRepeatPlay(stageId)) return false;
    try {
        auto unlocks = Managers::Find<StageUnlockManager>();
        if (!unlocks) return false;
        const EStageType ladder = stage_ids::IsElite(stageId) ? EStageType::Elite : EStageType::Normal;
        return unlocks->GetHighestUnlockedStageID(ladder) > stageId;
    } catch (const std::exception&) {
        return false;
    }
}

// The Marauder picks of a battle in which the Marauder dealt damage; none without the statistics.
std::optional<int32_t> SceneManager::MarauderSelectionCount() const {
    auto statistics = Managers::Find<GameStatisticsManager>();
    if (!statistics) return std::nullopt;
    const auto stats = statistics->UnitDamageStatsMap();
    if (stats.empty()) return std::nullopt;
    std::optional<int32_t> picks = BattleNeighbours::UnitSelectionCount(EUnitType::Marauder);
    if (!picks) return std::nullopt;
    return stats.Contains(EUnitType::Marauder) ? *picks : 0;
}

// The first-event set lives in the progress record.
engine::Task<> SceneManager::LoadFirstEventRecordsAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    try {
        auto record = co_await saves->LoadDataAsync<ProgressSaveDataType>(ESaveDataType::Progress);
        if (record) _stageLog.SetRecordedStages(record->firstEventRecordedStages);
        _firstEventRecordsLoaded = true;
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
    }
}

engine::Task<> SceneManager::SaveFirstEventRecordAsync(int32_t stageId) {
    try {
        auto saves = Managers::Find<SaveDataManager>();
        if (!saves) co_return;
        auto record = co_await saves->LoadDataAsync<ProgressSaveDataType>(ESaveDataType::Progress);
        if (!record) co_return;
        auto& stages = record->firstEventRecordedStages;
        if (std::find(stages.begin(), stages.end(), stageId) != stages.end()) co_return;
        stages.push_back(stageId);
        // The player's own lists are newer than the record's; writing the record must not undo them.
        if (auto player = Managers::Find<PlayerDataManager>()) {
            record->clearedStages = player->ClearedStages();
            record->stageClearRecords = player->StageClearRecords();
        }
        co_await saves->SaveDataAsync(ESaveDataType::Progress, engine::ShareRecord(record));
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
    }
}

// The result screen.
engine::Task<> SceneManager::ShowGameResultUIWithDelayAsync(bool cleared) {
    bool failed = false;
    try {
        co_await ShowGameResultUIAsync(cleared);
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed) co_await ReturnToLobbyAsync(cleared, cleared);
}

void SceneManager::CheckJackpot() {
    if (auto review = Managers::Find<StoreReviewManager>(); review && review->IsJackpot())
        review->ReadyToOpenPopup();
}

engine::Task<> SceneManager::ShowGameResultUIAsync(bool cleared) {
    bool returnToLobby = false;
    try {
        if (cleared) CheckJackpot();
        auto statistics = Managers::Find<GameStatisticsManager>();
        if (!statistics) {
            returnToLobby = true;
        } else {
            co_await ProcessGameResultAsync(cleared);
            GameResultData result = statistics->CreateGameResultData(cleared);
            if (!UIManager::Find()) {
                returnToLobby = true;
            } else {
                result = co_await CompleteResultForModeAsync(std::move(result), cleared);
                const bool shown = co_await BattleNeighbours::ShowGameResultUIAsync(
                    std::move(result), ArkManager::IsArkModeOn());
                returnToLobby = !shown;
            }
        }
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the result screen failed: {}", error.what());
        returnToLobby = true;
    }
    if (returnToLobby) co_await ReturnToLobbyAsync(cleared, cleared);
}

// What the punch king and race tower modes put into the result.
engine::Task<GameResultData> SceneManager::CompleteResultForModeAsync(GameResultData result, bool cleared) {
    if (CurrentGameMode == GameModeType::PunchKing)
        co_return co_await CompletePunchKingResultAsync(std::move(result), cleared);
    if (CurrentGameMode == GameModeType::RaceTower)
        co_return co_await CompleteRaceTowerResultAsync(std::move(result), cleared);
    co_return result;
}

engine::Task<> SceneManager::ProcessGameResultAsync(bool) {
    CleanupPooledObjects();
    auto saves = Managers::Find<SaveDataManager>();
    auto book = Managers::Find<EnemyBookManager>();
    if (!saves || !book) co_return;
    try {
        auto record = std::make_shared<EnemyBookSaveDataType>(book->GetSaveData());
        co_await saves->SaveDataAsync(ESaveDataType::EnemyBook, engine::ShareRecord(record));
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
    }
}

engine::Task<> SceneManager::ReturnToLobbyAsync(bool cleared, bool giveRewards) {
    try {
        CleanupPooledObjects();
        if (giveRewards) co_await ProcessGameResultAsync(cleared);
        co_await engine::RealDelayMs(kReturnToLobbyDelayMs);
        co_await LoadLobbySceneAsync();
    } catch (const std::exception& error) {
        engine::Log::Warn("return to the lobby failed: {}", error.what());
    }
}

}  // namespace cb
