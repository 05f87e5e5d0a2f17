// The run of one stage: the guarded start, the opening of the mode, the wave loop, the clear test
// and the completion.
#include <algorithm>

#include "battle/bunker/base_controller.h"
#include "battle/bunker/bunker_skill_controller.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_head.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/mode/battle_modes.h"
#include "core/events/event_manager.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "engine/values/numeric.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {
// Used twice on completion: as the base health when no statistics manager exists, and as the
// threshold at which a clear is recorded as perfect.
constexpr float kFullHealthPercent = 100;
}

// The gold dungeon numbers its stages in the Ark's range; only the mode tells them apart.
bool StageManager::IsArkBattle(int32_t stageId) const {
    return stage_ids::IsArk(stageId) && GetCurrentGameMode() != GameModeType::Gold;
}

// The match is by address, not only by id: a retired or foreign row with a cached id is copied, so
// the handle never points at different content than the caller passed. A copy has an address of
// its own, and later checks against CurrentStageData compare with that one. Null gives null.
StageRow StageManager::ShareStageRow(const StageDataSO* stage) const {
    if (!stage) return nullptr;
    for (const RowCache<StageDataSO>* cache : {&_stageDataCache, &_builtStages})
        if (StageRow row = cache->Share(stage->stageID); row.get() == stage) return row;
    return std::make_shared<const StageDataSO>(*stage);
}

engine::Task<> StageManager::StartStageWithStageDataAsync(StageRow stageData) {
    if (!stageData) co_return;
    if (_isStartingStage) {
        // A start that is still running gives way: its waits end at their next step.
        CancelAllAsyncOperations();
        StopWaveSpawning();
        // Waits at most kStartGuardFrames (180) frames for the older start to clear the flag, then
        // clears it here, so a start stuck in a wait cannot block the new one forever.
        for (int frames = 0; _isStartingStage; ++frames) {
            if (frames >= kStartGuardFrames) {
                _isStartingStage = false;
                break;
            }
            co_await engine::NextFrame();
        }
    }
    // The flag stays set through the whole wave loop, not just the opening, because the core task
    // awaits ProcessWavesAsync. A start requested in mid-stage therefore also takes the path
    // above.
    _isStartingStage = true;
    try {
        co_await StartStageWithStageDataCoreAsync(stageData);
    } catch (const engine::TaskCanceled&) {
    } catch (...) {
        // Without this reset before the rethrow, the next start would wait out the full guard for
        // a run that has already failed.
        _isStartingStage = false;
        throw;
    }
    _isStartingStage = false;
}

engine::Task<> StageManager::StartStageWithStageDataCoreAsync(StageRow stageData) {
    // The old source is cancelled before it is replaced; the other way round, tasks holding its
    // token would never hear of the cancel. This run keeps its own token, so a later start can end
    // it.
    CancelAllAsyncOperations();
    _cancellationTokenSource = engine::CancelSource();
    engine::CancelToken token = _cancellationTokenSource.Token();
    ResetForStage(stageData);

    if (IsArkBattle(stageData->stageID)) {
        // StartArkStageAsync has already set the Ark row for its stage, so the table is asked only
        // when the row is absent or belongs to another stage.
        if (!_currentArkStageData || _currentArkStageData->stageID != stageData->stageID)
            _currentArkStageData = co_await GetArkStageDataAsync(stageData->stageID);
    } else {
        // A leftover Ark row would otherwise decide this stage's attack type and its pause between
        // waves.
        _currentArkStageData = nullptr;
    }
    // The Ark row comes first because the stage row that StartArkStageAsync builds never has its
    // attack type filled in.
    const EMarineAttackType attackType =
        _currentArkStageData ? _currentArkStageData->marineAttackType : stageData->marineAttackType;
    Is360AttackModeEnabled = attackType == EMarineAttackType::Center;

    if (!co_await OpenModeAsync(stageData, token)) co_return;
    EventManager::Dispatch(GameEventType::StageStarted, _stageEventData);
    LogStageEvent(stageData->stageID, "try", false);
    co_await SetTotalSnakeBodyCount();
    NotifySnakePercentageChanged();
    // The current stage may have been replaced or the run cancelled during the awaits above, so
    // both are tested before any wave starts.
    if (CurrentStageData != stageData.get() || token.IsCancelled()) co_return;
    PrepareStagePictures();
    co_await ProcessWavesAsync(token);
}

// The stage becomes the current one, and what the last stage left behind is cleared.
void StageManager::ResetForStage(const StageRow& stageData) {
    // This handle owns the row; CurrentStageData and the resistance pointers handed out below
    // point into it. Change the handle and the raw pointer together.
    _currentStageRow = stageData;
    CurrentStageData = stageData.get();
    CurrentWaveIndex = 0;
    CurrentWaveData = nullptr;
    IsStageActive = true;

    BaseEnemyController::SetGlobalStageResistances(&stageData->enemyResist, &stageData->enemyResistRate);
    BaseSnakeController::ResetGameOverState();
    if (auto enemies = GetManager<EnemyManager>()) enemies->InitializeGameOverChipEffects();

    // These fields feed the clear decision. Kills carried over from the last stage could satisfy
    // this one's elite and boss conditions.
    _hasReachedLevel20 = false;
    _hasSpawnedEnemy = false;
    _killedEliteIDs.clear();
    _isBossKilled = false;
    CalculateDynamicBalanceHpMultiplier(stageData->stageID);
    _stageEventData.StageData = CurrentStageData;
    _stageEventData.UpdateTimestamp();
}

// The pictures that the stage's first busy frames would otherwise make, made before the waves come:
// of the enemies that its waves, elites and boss bring, each once, and of the bunker's trap zone.
void StageManager::PrepareStagePictures() {
    if (!CurrentStageData) return;
    if (auto enemies = GetManager<EnemyManager>()) {
        std::vector<int32_t> ids = CurrentStageData->eliteEnemyIDs;
        if (CurrentStageData->bossID > 0) ids.push_back(CurrentStageData->bossID);
        // Find only looks in the cache and loads nothing, so a wave that is not cached adds no
        // enemies here.
        for (int32_t waveId : CurrentStageData->waveIDs)
            if (const WaveDataSO* wave = _waveDataCache.Find(waveId))
                ids.insert(ids.end(), wave->enemyIDs.begin(), wave->enemyIDs.end());
        // std::unique drops only neighbouring duplicates, hence the sort first: 7, 3, 7 becomes 3,
        // 7, 7 and then 3, 7.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        // TotalSnakeBodyCount must be settled by now, which is why callers await
        // SetTotalSnakeBodyCount first.
        enemies->PrepareEnemyPictures(ids, TotalSnakeBodyCount > 0);
    }
    if (auto bunker = GetManager<BaseSystemManager>(); bunker && bunker->CurrentBase())
        if (BunkerSkillController* skills = bunker->CurrentBase()->SkillController())
            skills->PrepareTrapZonePictures();
}

// What a mode does before the waves: the race tower offers its first card rounds; the punch king
// and the guild raid run flows of their own instead of the waves. False when no waves follow.
engine::Task<bool> StageManager::OpenModeAsync(StageRow stageData, engine::CancelToken token) {
    const GameModeType mode = GetCurrentGameMode();
    if (mode == GameModeType::RaceTower) {
        BattleMode& tower = BattleModes::Of(GameModeType::RaceTower);
        tower.ExitFastAutoProgress();
        try {
            co_await tower.ShowInitialCardSelectionsAsync(kRaceTowerInitialCardRounds, token);
        } catch (const engine::TaskCanceled&) {
            co_return false;
        }
        if (CurrentStageData != stageData.get() || token.IsCancelled()) co_return false;
    }
    // The punch king is known by its stage id, the guild raid below by the game mode. Returning
    // false also skips the StageStarted dispatch in the core start.
    if (stage_ids::IsPunchKing(stageData->stageID)) {
        co_await BattleModes::Of(GameModeType::PunchKing).StartGameFlowAsync(token);
        co_return false;
    }
    if (mode == GameModeType::GuildRaid) {
        co_await BattleModes::Of(GameModeType::GuildRaid).StartStageAsync(stageData, token);
        co_return false;
    }
    co_return true;
}

engine::Task<> StageManager::ProcessWavesAsync(engine::CancelToken token) {
    try {
        while (IsStageActive) {
            if (!CurrentStageData ||
                CurrentWaveIndex >= static_cast<int32_t>(CurrentStageData->waveIDs.size())) {
                // Waves do not wait for deaths: a stage whose last enemy died before its last wave
                // was completed would otherwise wait for a death that never comes. A stage that
                // spawned nothing clears on its first death or level 20, as before.
                if (_hasSpawnedEnemy || (CurrentStageData && IsArkBattle(CurrentStageData->stageID)))
                    CheckStageClearCondition();
                break;
            }
            token.ThrowIfCancelled();
            co_await StartCurrentWaveAsync(token);
            // The stage can end while the wave is spawning. Going back to the loop condition
            // leaves the index alone and announces no completed wave.
            if (!IsStageActive) continue;
            if (auto enemies = GetManager<EnemyManager>())
                while (enemies && enemies->IsSpawning()) co_await engine::DelayMs(kSpawnPollMs, token);
            OnWaveCompleted();
            // The pause also follows the last wave, so the end-of-waves test above runs one pause
            // after it; deaths in between run the clear test themselves.
            co_await PauseBeforeNextWaveAsync(token);
        }
    } catch (const engine::TaskCanceled&) {
    }
}

int StageManager::WavePauseMs() const {
    // Only the first interval is read, so every wave of an Ark stage gets the same pause. It is in
    // seconds: 1.5 gives 1500 ms.
    if (_currentArkStageData && !_currentArkStageData->spawnIntervals.empty())
        return engine::RoundToInt(_currentArkStageData->spawnIntervals.front() * 1000.0f);
    return kWavePauseMs;
}

engine::Task<> StageManager::PauseBeforeNextWaveAsync(engine::CancelToken token) {
    co_await engine::DelayMs(WavePauseMs(), token);
}

engine::Task<> StageManager::StartCurrentWaveAsync(engine::CancelToken token) {
    try {
        token.ThrowIfCancelled();
        const int32_t waveId = CurrentStageData->waveIDs[static_cast<size_t>(CurrentWaveIndex)];
        CurrentWaveData = co_await GetWaveDataAsync(waveId);
        // A wave without a row is not announced and spawns nothing, but the loop still counts it
        // as completed and moves on.
        if (!CurrentWaveData) co_return;
        token.ThrowIfCancelled();
        _waveEventData.WaveData = CurrentWaveData;
        _waveEventData.WaveIndex = CurrentWaveIndex;
        _waveEventData.UpdateTimestamp();
        EventManager::Dispatch(GameEventType::WaveStarted, _waveEventData);
        if (auto enemies = GetManager<EnemyManager>()) {
            // Given up with the stage even when the spawn itself is stuck on an enemy that went.
            co_await enemies->StartWaveSpawnAsync(CurrentWaveData).WithCancel(token);
            if (enemies && enemies->LastWaveActualSpawnCount() > 0) _hasSpawnedEnemy = true;
            token.ThrowIfCancelled();
            co_await SpawnEliteAndBossAsync(token);
        }
    } catch (const engine::TaskCanceled&) {
    }
}

engine::Task<> StageManager::SpawnEliteAndBossAsync(engine::CancelToken token) {
    auto enemies = GetManager<EnemyManager>();
    const StageDataSO* stage = CurrentStageData;
    if (!enemies || !stage) co_return;
    // Spawn waves in the stage row count from 1, while CurrentWaveIndex counts from 0: an elite
    // with spawn wave 1 comes at index 0.
    const int32_t waveNumber = CurrentWaveIndex + 1;
    try {
        // Ids and waves are paired by position, so the shorter list sets the limit.
        const size_t elites = std::min(stage->eliteEnemyIDs.size(), stage->eliteSpawnWaves.size());
        for (size_t i = 0; i < elites; ++i) {
            token.ThrowIfCancelled();
            if (stage->eliteSpawnWaves[i] != waveNumber) continue;
            try {
                co_await enemies->SpawnSingleEnemyAsync(stage->eliteEnemyIDs[i]).WithCancel(token);
                _hasSpawnedEnemy = true;
            } catch (const engine::TaskCanceled&) {
                // Cancellation must leave the loop, while any other standard exception costs only
                // this one elite and the rest still get their turn.
                throw;
            } catch (const std::exception& error) {
                engine::Log::Warn("elite {} did not spawn: {}", stage->eliteEnemyIDs[i], error.what());
            }
        }
    } catch (const engine::TaskCanceled&) {
        co_return;
    }
    if (token.IsCancelled() || stage->bossID < 1 || stage->bossSpawnWave != waveNumber) co_return;
    try {
        if (co_await enemies->SpawnBossAsync(stage->bossID).WithCancel(token)) _hasSpawnedEnemy = true;
    } catch (...) {
        // A boss that cannot come is not the wave's failure.
    }
}

void StageManager::OnWaveCompleted() {
    // The index moves before the dispatch and the test, as the clear needs it past the last wave:
    // with 3 waves, finishing index 2 makes it 3.
    CurrentWaveIndex += 1;
    EventManager::Dispatch(GameEventType::WaveCompleted);
    if (_hasReachedLevel20) CheckStageClearCondition();
}

// Level 20 is not a condition here; reaching it only causes the test to be run. Each caller may
// ask at any time, since a stage that is inactive or absent gives false.
bool StageManager::AreStageClearConditionsMet() const {
    if (!IsStageActive || !CurrentStageData) return false;
    if (stage_ids::IsPunchKing(CurrentStageData->stageID) || VanguardStagePlayService::IsVanguardMode())
        return false;
    if (BaseSnakeController::IsGameOverProcess()) return false;
    auto enemies = GetManager<EnemyManager>();
    if (!enemies || enemies->AliveEnemyCount() != 0 || enemies->IsSpawning()) return false;
    if (CurrentWaveIndex < static_cast<int32_t>(CurrentStageData->waveIDs.size())) return false;
    // Kills are kept as a set of ids, so one kill satisfies an id listed twice. A split enemy
    // counts under its parent's id.
    for (int32_t elite : CurrentStageData->eliteEnemyIDs)
        if (!_killedEliteIDs.contains(elite)) return false;
    // HandleEnemyDied sets this flag for a dead snake as well as for a boss.
    if (CurrentStageData->bossID >= 1 && !_isBossKilled) return false;
    auto bunker = GetManager<BaseSystemManager>();
    return !bunker || bunker->IsBaseActive();
}

void StageManager::CheckStageClearCondition() {
    if (AreStageClearConditionsMet()) OnStageCompleted();
}

void StageManager::OnStageCompleted() {
    if (!CurrentStageData) return;
    if (auto player = GetManager<PlayerDataManager>()) {
        auto statistics = GetManager<GameStatisticsManager>();
        const float basePercent = statistics ? statistics->BaseHealthPercentage() : kFullHealthPercent;
        player->AddStageClearRecord(CurrentStageData->stageID, basePercent,
                                    basePercent >= kFullHealthPercent);
    }
    // Cleared before the dispatch, so a clear test run by a listener fails and the stage cannot
    // complete twice. CurrentStageData stays set for those listeners.
    IsStageActive = false;
    _stageEventData.StageData = CurrentStageData;
    _stageEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::StageCompleted, _stageEventData);
}

}  // namespace cb
