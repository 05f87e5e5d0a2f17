/*
 * Runs a stage as a chain of awaited steps: StartStageAsync takes the stage row, clears the
 * progress and awaits ProcessWavesAsync, which starts each wave, waits out its spawning and counts
 * it as completed. The steps share their progress through the fields, and _isActive both keeps the
 * loop going and lets the clear test pass. Initialize must come before a start, since without a
 * context StartStageAsync returns at once. Cleanup can drop the context while a step is suspended,
 * so steps test it again after awaiting.
 */
#include "battle/flow/stage/base_stage_play_service.h"

#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/i_stage_service_context.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"

namespace cb {

namespace {
constexpr float kFullHealthPercent = 100;
}

// The context is kept as a plain pointer and not deleted here, so it must stay alive until Cleanup
// lets go of it.
void BaseStagePlayService::Initialize(IStageServiceContext* context) {
    _context = context;
    ResetState();
}

void BaseStagePlayService::ResetState() {
    _isActive = false;
    _currentStageData = nullptr;
    _currentStageRow = nullptr;
    _currentWaveIndex = 0;
    _currentWaveData = nullptr;
    _isStageCompleted = false;
    _hasReachedLevel20 = false;
    _killedEliteIDs.clear();
    _isBossKilled = false;
}

void BaseStagePlayService::Cleanup() {
    ResetState();
    _context = nullptr;
}

engine::Task<> BaseStagePlayService::StartStageAsync(std::shared_ptr<const StageDataSO> stage,
                                                     engine::CancelToken token) {
    if (!_context || _context->IsSandboxModeActive() || !stage) co_return;
    // This shared pointer keeps the row alive for the run, while _currentStageData is only a raw
    // view into it. The two must be set and dropped together.
    _currentStageRow = stage;
    _currentStageData = stage.get();
    _context->SyncCurrentStageData(_currentStageData);
    _currentWaveIndex = 0;
    _isActive = true;
    _isStageCompleted = false;
    _hasReachedLevel20 = false;
    _killedEliteIDs.clear();
    _isBossKilled = false;
    _context->CalculateDynamicBalanceHpMultiplier(stage->stageID);
    co_await OnBeforeStageStartAsync(stage, token);
    if (!_context) co_return;
    _context->DispatchStageStartedEvent(_currentStageData);
    _context->LogStageEvent(stage->stageID, "try", false);
    co_await ProcessWavesAsync(token);
}

engine::Task<> BaseStagePlayService::OnBeforeStageStartAsync(std::shared_ptr<const StageDataSO>,
                                                             engine::CancelToken) {
    co_return;
}

// Nothing is cancelled here: the loop notices the lowered flag only once the step it is awaiting
// returns. The stage data and wave index stay readable until ResetState.
void BaseStagePlayService::StopStage() {
    _isActive = false;
    if (_context) _context->DispatchStageStoppedEvent();
}

engine::Task<> BaseStagePlayService::ProcessWavesAsync(engine::CancelToken token) {
    // With three wave ids, indices 0, 1 and 2 run and index 3 ends the loop. Running out of waves
    // leaves _isActive set, so the clear test can still pass once the last enemies are dead.
    const int32_t waves = _currentStageData ? static_cast<int32_t>(_currentStageData->waveIDs.size()) : 0;
    try {
        while (_isActive) {
            if (_currentWaveIndex >= waves) break;
            token.ThrowIfCancelled();
            co_await StartCurrentWaveAsync(token);
            // A stop while the wave was starting leaves here, before that wave is counted as
            // completed.
            if (!_isActive) break;
            co_await WaitForSpawnCompletionAsync(token);
            OnWaveCompleted();
            co_await engine::DelayMs(kWavePauseMs, token);
        }
    } catch (const engine::TaskCanceled&) {
    }
}

engine::Task<> BaseStagePlayService::StartCurrentWaveAsync(engine::CancelToken token) {
    try {
        token.ThrowIfCancelled();
        if (!_context || !_currentStageData) co_return;
        // The index is not checked here; the loop has already compared it with the size of
        // waveIDs.
        const int32_t waveId = _currentStageData->waveIDs[static_cast<size_t>(_currentWaveIndex)];
        _currentWaveData = co_await _context->LoadWaveDataAsync(waveId);
        // A wave without data is passed over: the loop still counts it and moves on to the next.
        if (!_currentWaveData || !_context) co_return;
        _context->SyncCurrentWaveData(_currentWaveData, _currentWaveIndex);
        token.ThrowIfCancelled();
        _context->DispatchWaveStartedEvent(_currentWaveData, _currentWaveIndex);
        auto enemies = Managers::Find<EnemyManager>();
        if (!enemies) co_return;
        co_await enemies->StartWaveSpawnAsync(_currentWaveData);
        token.ThrowIfCancelled();
        co_await SpawnEliteAndBossAsync(enemies, token);
    } catch (const engine::TaskCanceled&) {
    }
}

engine::Task<> BaseStagePlayService::WaitForSpawnCompletionAsync(engine::CancelToken token) {
    auto enemies = Managers::Find<EnemyManager>();
    while (enemies && enemies->IsSpawning()) co_await engine::DelayMs(kSpawnPollMs, token);
}

engine::Task<> BaseStagePlayService::SpawnEliteAndBossAsync(engine::Ref<EnemyManager> enemies,
                                                            engine::CancelToken token) {
    // Stage rows number waves from 1, so an elite or boss set for wave 3 comes at index 2.
    const int32_t waveNumber = _currentWaveIndex + 1;
    try {
        token.ThrowIfCancelled();
        co_await SpawnElitesForWaveAsync(enemies, waveNumber, token);
        token.ThrowIfCancelled();
        co_await SpawnBossForWaveAsync(enemies, waveNumber, token);
    } catch (const engine::TaskCanceled&) {
    }
}

engine::Task<> BaseStagePlayService::SpawnElitesForWaveAsync(engine::Ref<EnemyManager> enemies,
                                                             int32_t waveNumber, engine::CancelToken token) {
    if (!_currentStageData) co_return;
    auto stage = _currentStageRow;  // held across the spawns
    // The two lists are read in pairs, so the shorter one sets the limit: three ids with two waves
    // spawn at most the first two.
    const size_t count = std::min(stage->eliteEnemyIDs.size(), stage->eliteSpawnWaves.size());
    for (size_t i = 0; i < count; ++i) {
        token.ThrowIfCancelled();
        if (stage->eliteSpawnWaves[i] != waveNumber || !enemies) continue;
        try {
            co_await enemies->SpawnSingleEnemyAsync(stage->eliteEnemyIDs[i]);
        } catch (const engine::TaskCanceled&) {
            // A cancellation ends the whole loop, while another standard exception costs only the
            // elite that raised it.
            throw;
        } catch (const std::exception& error) {
            engine::Log::Warn("elite {} did not spawn: {}", stage->eliteEnemyIDs[i], error.what());
        }
    }
}

engine::Task<> BaseStagePlayService::SpawnBossForWaveAsync(engine::Ref<EnemyManager> enemies,
                                                           int32_t waveNumber, engine::CancelToken token) {
    // A bossID below 1 means the stage has no boss, and the clear test reads it the same way.
    if (!_currentStageData || _currentStageData->bossID < 1 || _currentStageData->bossSpawnWave != waveNumber)
        co_return;
    try {
        token.ThrowIfCancelled();
        if (enemies) co_await enemies->SpawnBossAsync(_currentStageData->bossID);
    } catch (...) {
        // A boss that cannot come does not end the stage's run.
    }
}

void BaseStagePlayService::OnWaveCompleted() {
    // The index moves before the clear test, which needs it to equal the wave count: after the
    // last of three waves it is 3.
    _currentWaveIndex += 1;
    if (_context) _context->DispatchWaveCompletedEvent();
    if (_hasReachedLevel20) CheckClearCondition();
}

bool BaseStagePlayService::CheckClearCondition() {
    if (!_context || _context->IsSandboxModeActive() || !_isActive || !_currentStageData) return false;
    auto enemies = Managers::Find<EnemyManager>();
    if (!enemies) return false;
    // An empty field is not enough, as it also occurs between waves; the waves must have run out
    // too, and the elites and any boss must be dead.
    const bool clear = enemies->AliveEnemyCount() == 0 && !enemies->IsSpawning() &&
                       _currentWaveIndex >= static_cast<int32_t>(_currentStageData->waveIDs.size()) &&
                       CheckAllElitesKilled() && (_currentStageData->bossID < 1 || _isBossKilled);
    if (clear) OnStageCompleted();
    return clear;
}

// Kills are matched by id, so an id listed twice is met by one entry in the set, and a stage
// without elites passes.
bool BaseStagePlayService::CheckAllElitesKilled() const {
    if (!_currentStageData) return true;
    for (int32_t id : _currentStageData->eliteEnemyIDs)
        if (!_killedEliteIDs.contains(id)) return false;
    return true;
}

void BaseStagePlayService::OnStageCompleted() {
    if (!_context || _context->IsSandboxModeActive() || !_currentStageData) return;
    auto statistics = Managers::Find<GameStatisticsManager>();
    // Without a statistics manager the clear counts as one at full health.
    const float percent = statistics ? statistics->BaseHealthPercentage() : kFullHealthPercent;
    _context->RecordStageClear(_currentStageData->stageID, percent, percent >= kFullHealthPercent);
    // Lowering the flag makes later clear tests return false, so they do not record the same clear
    // again.
    _isActive = false;
    _isStageCompleted = true;
    _context->DispatchStageCompletedEvent(_currentStageData);
}

}  // namespace cb
