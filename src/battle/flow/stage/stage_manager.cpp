#include "battle/flow/stage/stage_manager.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/base_stage_play_service.h"
#include "battle/mode/battle_modes.h"
#include "boot/scenes/scene_manager.h"
#include "boot/scenes/scene_names.h"
#include "core/data/balance_data_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_wiring.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/task.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {
const ManagerRegistration<StageManager> kStageManagerRow("StageManager");

}  // namespace

StageManager::StageManager() = default;
StageManager::~StageManager() = default;

engine::Task<> StageManager::InitializeAsync() {
    // A new battle is being built: whatever ran in the last one (a retry reloads the same scene,
    // so no unload told us) stops here.
    CancelAllAsyncOperations();
    if (IsStageActive) StopStage();
    ResetBattleSceneState();
    co_await BaseManager::InitializeAsync();
    _balanceDataManager = GetManager<BalanceDataManager>();
    BattleModes::Of(GameModeType::PunchKing).StartStagePlay(*this);
    BattleModes::Of(GameModeType::RaceTower).StartStagePlay(*this);
    BattleModes::Of(GameModeType::GuildRaid).StartStagePlay(*this);
    _cancellationTokenSource = engine::CancelSource();
    // Each battle reloads the tables, as the server may have delivered new ones meanwhile.
    co_await engine::WhenAll(LoadAllStageDataFromBalanceAsync(), LoadAllWaveDataFromBalanceAsync(),
                             LoadAllDynamicBalancingDataAsync());
    WireEvents(false);
    WireEvents(true);
}

void StageManager::Cleanup() {
    CancelAllAsyncOperations();
    BattleModes::Of(GameModeType::PunchKing).EndStagePlay();
    BattleModes::Of(GameModeType::RaceTower).EndStagePlay();
    BattleModes::Of(GameModeType::GuildRaid).EndStagePlay();
    WireEvents(false);
    if (IsStageActive) StopStage();
    ClearTableCaches();
    _builtStages.Clear();
    BaseManager::Cleanup();
}

void StageManager::WireEvents(bool subscribe) {
    WireEvent<StageEventData>(subscribe, GameEventType::InGameStartRequested, this,
                              &StageManager::HandleInGameStartRequested);
    WireEvent<LevelUpEventData>(subscribe, GameEventType::LevelUp, this, &StageManager::HandleLevelUp);
    WireEvent<EnemyEventData>(subscribe, GameEventType::EnemyDied, this, &StageManager::HandleEnemyDied);
    WireEvent<std::string>(subscribe, GameEventType::SceneUnload, this, &StageManager::HandleSceneUnload);
    WireEvent<GameOverEventData>(subscribe, GameEventType::GameOver, this, &StageManager::HandleGameOver);
}

// ---- Events ----

void StageManager::HandleInGameStartRequested(const StageEventData& data) {
    if (!data.StageData) return;
    StartStageWithStageDataAsync(ShareStageRow(data.StageData)).Forget();
}

void StageManager::HandleLevelUp(const LevelUpEventData& data) {
    if (!CurrentStageData || data.NewLevel < kClearLevel) return;
    _hasReachedLevel20 = true;
    CheckStageClearCondition();
}

void StageManager::HandleEnemyDied(const EnemyEventData& data) {
    BaseEnemyController* enemy = data.EnemyController.Get();
    if (!CurrentStageData || !enemy || !enemy->EnemyData) return;
    const EnemyDataSO& row = *enemy->EnemyData;
    if (row.enemyType == EEnemyType::Boss || row.enemyType == EEnemyType::Snake) {
        _isBossKilled = true;
    } else if (row.enemyType == EEnemyType::Elite) {
        _killedEliteIDs.insert(row.splitParentID >= 1 ? row.splitParentID : enemy->EnemyID);
    }
    CheckStageClearCondition();
    NotifySnakePercentageChanged();
    CheckResistanceRateModuleEffects();
}

void StageManager::HandleGameOver(const GameOverEventData& data) {
    CancelAllAsyncOperations();
    if (GetCurrentGameMode() == GameModeType::GuildRaid) {
        // The raid keeps its resistances and its 360-degree mode for the result it shows.
        IsStageActive = false;
        StopWaveSpawning();
        BattleModes::Of(GameModeType::GuildRaid).OnGameOver();
        return;
    }
    if (IsStageActive) StopStage();
    StopWaveSpawning();
}

void StageManager::HandleSceneUnload(const std::string& sceneName) {
    if (sceneName != scenes::kGame && sceneName != scenes::kGuildBoss) return;
    if (sceneName == scenes::kGame) {
        CancelAllAsyncOperations();
        if (IsStageActive) StopStage();
        StopWaveSpawning();
    }
    ResetBattleSceneState();
}

// The manager outlives the battle: what one battle set must not reach the next, even when the
// stage ended in a clear (which leaves the stage inactive, so StopStage did not run).
void StageManager::ResetBattleSceneState() {
    Is360AttackModeEnabled = false;
    CurrentWaveData = nullptr;
}

void StageManager::StopStage() {
    IsStageActive = false;
    Is360AttackModeEnabled = false;
    BaseEnemyController::SetGlobalStageResistances(nullptr, nullptr);
    EventManager::Dispatch(GameEventType::StageStopped);
}

void StageManager::CancelAllAsyncOperations() {
    try {
        if (!_cancellationTokenSource.IsCancelled()) _cancellationTokenSource.Cancel();
    } catch (const std::exception&) {
    }
}

void StageManager::StopWaveSpawning() {
    if (auto enemies = GetManager<EnemyManager>()) enemies->StopWaveSpawn();
}

// ---- The stage service context ----

void StageManager::DispatchStageStartedEvent(const StageDataSO* stage) {
    _stageEventData.StageData = stage;
    _stageEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::StageStarted, _stageEventData);
    CountBodiesAndPreparePicturesAsync(stage ? stage->stageID : 0, _cancellationTokenSource.Token()).Forget();
    NotifySnakePercentageChanged();
}

// A mode that runs its own stage (the guild raid, the punch king) starts it here, past the stage
// manager's own start: its pictures are made ahead as that start makes them, once the snake bodies
// that tell whether it has snakes are counted.
engine::Task<> StageManager::CountBodiesAndPreparePicturesAsync(int32_t stageId, engine::CancelToken token) {
    co_await SetTotalSnakeBodyCount();
    if (CurrentStageData && CurrentStageData->stageID == stageId && !token.IsCancelled())
        PrepareStagePictures();
}

void StageManager::DispatchStageCompletedEvent(const StageDataSO* stage) {
    _stageEventData.StageData = stage;
    _stageEventData.UpdateTimestamp();
    IsStageActive = false;
    EventManager::Dispatch(GameEventType::StageCompleted, _stageEventData);
}

void StageManager::DispatchStageStoppedEvent() { StopStage(); }

void StageManager::DispatchWaveStartedEvent(const WaveDataSO* wave, int32_t waveIndex) {
    _waveEventData.WaveData = wave;
    _waveEventData.WaveIndex = waveIndex;
    _waveEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::WaveStarted, _waveEventData);
}

void StageManager::DispatchWaveCompletedEvent() { EventManager::Dispatch(GameEventType::WaveCompleted); }

// The scene service keeps the stage log.
void StageManager::LogStageEvent(int32_t stageId, std::string eventType, bool voluntaryExit) {
    if (auto scenes = GetManager<SceneManager>())
        scenes->LogStageEvent(stageId, std::move(eventType), voluntaryExit);
}

void StageManager::RecordStageClear(int32_t stageId, float baseHealthPercentage, bool perfectClear) {
    if (auto player = GetManager<PlayerDataManager>())
        player->AddStageClearRecord(stageId, baseHealthPercentage, perfectClear);
}

GameModeType StageManager::GetCurrentGameMode() const { return SceneManager::GameModeNow(); }

void StageManager::SyncCurrentStageData(const StageDataSO* stage) {
    CurrentStageData = stage;
    CurrentWaveIndex = 0;
    IsStageActive = true;
}

void StageManager::SyncCurrentWaveData(const WaveDataSO* wave, int32_t waveIndex) {
    CurrentWaveData = wave;
    CurrentWaveIndex = waveIndex;
}

}  // namespace cb
