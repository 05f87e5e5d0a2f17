// A wave's groups, spawned side by side on fixed offsets, and the single-enemy spawns that every
// other spawn path uses. Each wave has its own cancellation: a stopped wave's groups stay stopped
// when the next wave starts spawning.
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/components/enemy_attack_component.h"
#include "battle/enemies/components/enemy_knockback_component.h"
#include "battle/enemies/components/enemy_movement_component.h"
#include "battle/enemies/components/enemy_stealth_component.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_head.h"
#include "battle/flow/enemies/boss_kinds.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/level/level_manager.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "engine/app/random.h"
#include "engine/log/log.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/values/composite_format.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"

namespace cb {

namespace {
// Used when a wave lists no intervals at all.
constexpr float kDefaultGroupInterval = 1.0f;

// An id without a count of its own spawns once: ids 101 and 102 with the single count 5 give five
// of the first and one of the second.
int32_t CountOf(const WaveDataSO& wave, size_t index) {
    return index < wave.enemyCounts.size() ? wave.enemyCounts[index] : 1;
}
}  // namespace

// The task owns a copy of the row, so nothing it waits on can pull the row from under it.
engine::Task<> EnemyManager::StartWaveSpawnAsync(const WaveDataSO* waveData) {
    // A null row becomes an empty optional, which RunWaveSpawnAsync treats as a wave without
    // enemies.
    return RunWaveSpawnAsync(waveData ? std::optional<WaveDataSO>(*waveData) : std::nullopt);
}

engine::Task<> EnemyManager::RunWaveSpawnAsync(std::optional<WaveDataSO> waveData) {
    // The wave's own source: StopWaveSpawn cancels it, and a later wave makes its own.
    _waveSpawnSource = engine::CancelSource();
    // Kept locally because the next wave replaces _waveSpawnSource. Asking the member after a wait
    // could give the answer for the wrong wave.
    engine::CancelToken token = _waveSpawnSource.Token();
    const WaveDataSO wave = waveData.value_or(WaveDataSO{});
    _isSpawning = true;
    // Reset before the early returns, so that an empty wave does not keep the counts of the one
    // before.
    _lastWaveExpectedSpawnCount = _lastWaveActualSpawnCount = _lastWaveFailedSpawnCount = 0;
    if (!waveData || wave.enemyIDs.empty()) {
        _isSpawning = false;
        co_return;
    }
    if (!co_await EnsureBalanceDataLoadedAsync()) {
        // The flag is left alone if the wave was stopped during the load, since by then it may
        // already belong to the next wave.
        if (!token.IsCancelled()) _isSpawning = false;
        co_return;
    }
    auto stages = GetManager<StageManager>();
    if (stages && stages->CurrentStageData) {
        // The wave index counts from 0 and the event's name from 1: the first wave of stage 12 is
        // reported as "wave_try_12_1".
        AnalyticsEventParams tried(engine::Compose("wave_try_{0}_{1}", stages->CurrentStageData->stageID,
                                                   stages->CurrentWaveIndex + 1));
        tried.AnalyticsOnly();
        AnalyticsEventLogger::LogEvent(tried);
    }
    try {
        // The opening delay runs before any group is made. A wave stopped here still has an
        // expected count of 0, so nothing is reported as missing.
        if (wave.spawnDelays > 0)
            co_await engine::DelayMs(engine::WholeMilliseconds(wave.spawnDelays), token);
        std::vector<engine::Task<>> groups = StartWaveGroups(wave, token);
        // Cancelling ends this wait as well as the groups, which hold the same token.
        if (!groups.empty()) co_await engine::WhenAll(std::move(groups)).WithCancel(token);
    } catch (const engine::TaskCanceled&) {
    }
    // A stopped wave leaves the flag to whoever stopped it (and to the next wave).
    if (!token.IsCancelled()) _isSpawning = false;
    // A stopped wave reaches this too. If it expected 10 enemies and had spawned 6, the other 4
    // are reported and paid as missing.
    ReportMissingSpawns(wave, stages.Get());
}

// The wave's groups, each starting where the one before has spawned its last enemy.
std::vector<engine::Task<>> EnemyManager::StartWaveGroups(const WaveDataSO& wave, engine::CancelToken token) {
    // The whole wave is added up before the first group starts, so the total stands even if the
    // wave is stopped halfway.
    int32_t expected = 0;
    for (size_t i = 0; i < wave.enemyIDs.size(); ++i) expected += CountOf(wave, i);
    _lastWaveExpectedSpawnCount = expected;
    // Only the first interval of the row is used, and it holds for all the groups.
    const float interval = wave.spawnIntervals.empty() ? kDefaultGroupInterval : wave.spawnIntervals.front();
    std::vector<engine::Task<>> groups;
    float start = 0;
    for (size_t i = 0; i < wave.enemyIDs.size() && !token.IsCancelled(); ++i) {
        const int32_t count = CountOf(wave, i);
        groups.push_back(SpawnEnemyGroupWithDelayAsync(wave.enemyIDs[i], count, interval, start, token));
        // With an interval of 0.5 and counts of 4 and 6, the groups start at 0 and 2 seconds, and
        // a third would start at 5.
        start += interval * static_cast<float>(count);
    }
    return groups;
}

// Enemies the wave meant to spawn and did not are logged, and their experience paid all the same.
void EnemyManager::ReportMissingSpawns(const WaveDataSO& wave, const StageManager* stages) {
    // Taken from the expected and actual counts, not from the failed count, so enemies whose turn
    // never came are included. The failed count is only passed along in the event.
    const int32_t missing = _lastWaveExpectedSpawnCount - _lastWaveActualSpawnCount;
    if (missing <= 0) return;
    AnalyticsEventParams event("spawn_missing");
    event.WithParameter("wave_id", wave.waveID)
        .WithParameter("stage_id", stages && stages->CurrentStageData ? stages->CurrentStageData->stageID : 0)
        .WithParameter("wave_index", stages ? stages->CurrentWaveIndex : 0)
        .WithParameter("expected_count", _lastWaveExpectedSpawnCount)
        .WithParameter("actual_count", _lastWaveActualSpawnCount)
        .WithParameter("missing_count", missing)
        .WithParameter("failed_count", _lastWaveFailedSpawnCount)
        .AnalyticsOnly();
    AnalyticsEventLogger::LogEvent(event);
    CompensateMissingSpawnExperience(missing);
}

void EnemyManager::StopWaveSpawn() {
    // Cleared here because the cancelled wave sees its token and will not touch the flag any more.
    _isSpawning = false;
    _waveSpawnSource.Cancel();
}

void EnemyManager::CompensateMissingSpawnExperience(int32_t missing) {
    if (missing < 1) return;
    // The number of missing enemies is itself the amount, so 3 missing enemies give 3 experience.
    if (auto level = GetManager<LevelManager>()) level->GainExperience(missing, nullptr);
}

// Waits for the group's turn and then runs it. Cancellation is swallowed here, so a stopped group
// ends quietly and does not surface as an error in the wave's combined wait.
engine::Task<> EnemyManager::SpawnEnemyGroupWithDelayAsync(int32_t enemyId, int32_t count, float interval,
                                                           float startDelay, engine::CancelToken token) {
    try {
        if (startDelay > 0) co_await engine::DelayMs(engine::WholeMilliseconds(startDelay), token);
        co_await SpawnEnemyGroupAsync(enemyId, count, interval, token);
    } catch (const engine::TaskCanceled&) {
    }
}

// Spawns the enemies of a group one after another, trying each up to kSpawnAttempts times. An
// enemy that fails for good is counted, and the group goes on with the next.
engine::Task<> EnemyManager::SpawnEnemyGroupAsync(int32_t enemyId, int32_t count, float interval,
                                                  engine::CancelToken token) {
    for (int32_t i = 0; i < count && !token.IsCancelled(); ++i) {
        bool spawned = false;
        for (int attempt = 0; attempt < kSpawnAttempts && !spawned; ++attempt) {
            bool threw = false;
            try {
                spawned = co_await SpawnSingleEnemyWithResultAsync(enemyId).WithCancel(token);
            } catch (const engine::TaskCanceled&) {
                // Cancellation must leave the loop. Caught as an ordinary error it would merely
                // use up one attempt.
                throw;
            } catch (const std::exception& error) {
                threw = true;
                engine::Log::Warn("enemy {} did not spawn: {}", enemyId, error.what());
            }
            // The pause applies to an attempt that returned false; after a thrown error the next
            // attempt follows at once. There is no pause after the last attempt.
            if (!spawned && !threw && attempt < kSpawnAttempts - 1)
                co_await engine::DelayMs(kRetryDelayMs, token);
        }
        if (!spawned) _lastWaveFailedSpawnCount += 1;
        // The interval lies between enemies, so none follows the last one. The next group's start
        // time already includes it.
        if (i < count - 1 && interval > 0)
            co_await engine::DelayMs(engine::WholeMilliseconds(interval), token);
    }
}

engine::Vec2 EnemyManager::GetSpawnPosition() const {
    return {engine::Random::Global().Range(DEFAULT_SPAWN_X_MIN, DEFAULT_SPAWN_X_MAX), DEFAULT_SPAWN_Y};
}

engine::Task<bool> EnemyManager::SpawnSingleEnemyWithResultAsync(int32_t enemyId) {
    co_return co_await SpawnSingleEnemyWithResultAsync(enemyId, GetSpawnPosition(), true);
}

// Spawns one enemy of any kind and returns whether it is on the field, which SpawnEnemyGroupAsync
// uses to decide on another attempt. The position and the experience setting apply to ordinary
// enemies; bosses and snakes are passed on without them.
engine::Task<bool> EnemyManager::SpawnSingleEnemyWithResultAsync(int32_t enemyId, engine::Vec2 position,
                                                                 bool giveExperience) {
    if (!_balanceDataLoaded || !_objectPoolManager) co_return false;
    EnemyRow row = co_await LoadEnemyDataAsync(enemyId);
    if (!row) co_return false;
    if (IsBossLike(*row)) co_return bool(co_await SpawnBossAsync(enemyId));
    if (row->enemyType == EEnemyType::Snake) {
        // True lets SpawnSnakeAsync report a failure to the duel's gate, since this path does not
        // do so itself.
        if (!co_await SpawnSnakeAsync(enemyId, true)) co_return false;
        // Snakes are listed by ListSpawnedSnake, which leaves the wave's count alone, so it is
        // raised here. Without this they would be reported as missing.
        _lastWaveActualSpawnCount += 1;
        co_return true;
    }
    engine::Ref<BaseEnemyController> enemy = co_await GetEnemyFromPoolAsync(enemyId, row, position);
    if (!enemy) co_return false;
    enemy->SetExperienceGrant(giveExperience);
    co_await enemy->InitializeAsync(enemyId, row);
    EnableAndResetComponents(enemy.Get());
    // A spawn counts as successful only once the enemy is registered. If that fails the enemy goes
    // back to the pool, so none stays on the field outside the list.
    if (co_await RegisterEnemyWithRetryAsync(enemy)) co_return true;
    ReturnEnemyToPool(enemy.Get());
    co_return false;
}

engine::Task<> EnemyManager::SpawnSingleEnemyAsync(int32_t enemyId) {
    co_await SpawnSingleEnemyAsync(enemyId, GetSpawnPosition(), true);
}

engine::Task<> EnemyManager::SpawnSingleEnemyAsync(int32_t enemyId, bool giveExperience) {
    if (!_balanceDataLoaded || !_objectPoolManager) co_return;
    co_await SpawnSingleEnemyAsync(enemyId, GetSpawnPosition(), giveExperience);
}

// Follows the same route as SpawnSingleEnemyWithResultAsync but reports no outcome: the enemy is
// registered with one call, without retries and without a return to the pool.
engine::Task<> EnemyManager::SpawnSingleEnemyAsync(int32_t enemyId, engine::Vec2 position,
                                                   bool giveExperience) {
    if (!_balanceDataLoaded || !_objectPoolManager) co_return;
    EnemyRow row = co_await LoadEnemyDataAsync(enemyId);
    if (!row) co_return;
    if (IsBossLike(*row)) {
        co_await SpawnBossAsync(enemyId);
        co_return;
    }
    if (row->enemyType == EEnemyType::Snake) {
        if (co_await SpawnSnakeAsync(enemyId, true)) _lastWaveActualSpawnCount += 1;
        co_return;
    }
    engine::Ref<BaseEnemyController> enemy = co_await GetEnemyFromPoolAsync(enemyId, row, position);
    if (!enemy) co_return;
    enemy->SetExperienceGrant(giveExperience);
    co_await enemy->InitializeAsync(enemyId, row);
    EnableAndResetComponents(enemy.Get());
    RegisterEnemy(enemy.Get());
}

// Hands the enemy back to the caller. It has no branch for bosses or snakes, so each id given here
// is taken from the pool as an ordinary enemy.
engine::Task<engine::Ref<BaseEnemyController>> EnemyManager::SpawnSingleEnemyAtPositionAsync(
    int32_t enemyId, engine::Vec2 position, bool giveExperience) {
    EnemyRow row = co_await LoadEnemyDataAsync(enemyId);
    if (!row) co_return nullptr;
    engine::Ref<BaseEnemyController> enemy = co_await GetEnemyFromPoolAsync(enemyId, row, position);
    if (!enemy) co_return nullptr;
    enemy->SetExperienceGrant(giveExperience);
    co_await enemy->InitializeAsync(enemyId, row);
    EnableAndResetComponents(enemy.Get());
    RegisterEnemy(enemy.Get());
    co_return enemy;
}

// Keeps trying until the enemy is ready and accepted. It gives up early if the enemy is gone,
// pooled or being destroyed, because waiting cannot mend those.
engine::Task<bool> EnemyManager::RegisterEnemyWithRetryAsync(engine::Ref<BaseEnemyController> enemy) {
    if (!enemy) co_return false;
    for (int attempt = 0; attempt < REGISTER_RETRY_COUNT; ++attempt) {
        if (!enemy) co_return false;
        // Not ready yet. The wait uses up an attempt, so an enemy that never becomes ready ends in
        // false after REGISTER_RETRY_COUNT rounds.
        if (!enemy->IsInitialized || !enemy->GetNode()->ActiveInHierarchy()) {
            co_await engine::DelayMs(REGISTER_RETRY_DELAY_MS);
            continue;
        }
        if (enemy->IsInPool() || enemy->IsBeingDestroyed()) co_return false;
        // Success is read from the count: it must be higher after RegisterEnemy than before. No
        // wait lies between the two readings, so a spawn or a death elsewhere cannot blur the
        // comparison.
        const int32_t before = AliveEnemyCount();
        RegisterEnemy(enemy.Get());
        if (AliveEnemyCount() > before) co_return true;
        if (attempt < REGISTER_RETRY_COUNT - 1) co_await engine::DelayMs(REGISTER_RETRY_DELAY_MS);
    }
    co_return false;
}

engine::Task<engine::Ref<BaseEnemyController>> EnemyManager::GetEnemyFromPoolAsync(int32_t enemyId,
                                                                                   EnemyRow row,
                                                                                   engine::Vec2 position) {
    engine::Ref<BaseEnemyController> templateEnemy = co_await GetOrLoadEnemyTemplate(enemyId, row);
    // The pool manager is tested after the wait, as it may have gone while the template was
    // loading.
    if (!templateEnemy || !_objectPoolManager) co_return nullptr;
    auto* pool = _objectPoolManager->GetPool<BaseEnemyController>(templateEnemy.Get(), _defaultPoolCapacity,
                                                                  _defaultPoolMaxSize);
    BaseEnemyController* enemy = pool ? pool->Get() : nullptr;
    if (!enemy) co_return nullptr;
    // Set on each take, because a reused enemy may still stand where its last life ended.
    enemy->GetNode()->SetPosition(position);
    ApplyArkEnemyScale(enemy);
    co_return engine::Ref<BaseEnemyController>(enemy);
}

// Looks in the cache first, then for a prefab, and finally builds a template from the row. Only a
// template that was really made is cached, so a failure is tried again at the next call.
engine::Task<engine::Ref<BaseEnemyController>> EnemyManager::GetOrLoadEnemyTemplate(int32_t enemyId,
                                                                                    EnemyRow row) {
    // An entry whose template has been destroyed counts as absent and is overwritten below.
    if (auto cached = _enemyTemplateCache.find(enemyId);
        cached != _enemyTemplateCache.end() && cached->second)
        co_return cached->second;
    engine::Ref<BaseEnemyController> made = co_await LoadEnemyTemplateAsync(enemyId);
    if (!made) made = co_await CreateEnemyTemplate(enemyId, row);
    if (made) _enemyTemplateCache[enemyId] = made;
    co_return made;
}

engine::Task<engine::Ref<BaseEnemyController>> EnemyManager::LoadEnemyTemplateAsync(int32_t enemyId) {
    // Enemy 1001 is looked up as "Prefabs/Enemies/1001". A missing prefab, or one without the
    // controller, gives null and leads to CreateEnemyTemplate.
    engine::Node* node = PrefabLibrary::Load(engine::Compose("Prefabs/Enemies/{0}", enemyId), true);
    co_return engine::Ref<BaseEnemyController>(node ? node->GetComponent<BaseEnemyController>() : nullptr);
}

engine::Task<engine::Ref<BaseEnemyController>> EnemyManager::CreateEnemyTemplate(int32_t enemyId,
                                                                                 EnemyRow row) {
    engine::Node* node = engine::Node::Create(engine::Compose("Enemy_{0}_Template", enemyId));
    // Switched off before the controller is added, so the template does not take part in the
    // battle; it is there to be copied by the pool.
    node->SetActive(false);
    // The cache goes on referring to the template, so it has to outlive a change of scene.
    node->KeepAcrossScenes();
    engine::Ref<BaseEnemyController> enemy(node->AddComponent<BaseEnemyController>());
    co_await SetupEnemyComponents(enemy, row);
    co_return enemy;
}

engine::Task<> EnemyManager::SetupEnemyComponents(engine::Ref<BaseEnemyController> enemy, EnemyRow row) {
    if (!enemy || !row) co_return;
    enemy->AddEnemyComponent<EnemyMovementComponent>();
    // An attack needs both a damage and a range above zero; a row with damage 10 and range 0 gets
    // no attack part. Movement and knockback are added whatever the row says.
    if (row->attackDamage > 0 && row->attackRange > 0) enemy->AddEnemyComponent<EnemyAttackComponent>();
    if (row->canStealth) enemy->AddEnemyComponent<EnemyStealthComponent>();
    enemy->AddEnemyComponent<EnemyKnockbackComponent>();
}

// Readies an enemy for a new life: a pooled one may come back with debuffs or switched-off parts
// from its last. The spawn paths call it after InitializeAsync and before registering.
void EnemyManager::EnableAndResetComponents(BaseEnemyController* enemy) {
    if (!enemy) return;
    if (DebuffController* debuffs = enemy->Debuffs()) debuffs->ClearAllDebuffs();
    for (IEnemyComponent* part : enemy->EnemyComponents())
        if (part) part->SetEnabled(true);
}

void EnemyManager::ApplyArkEnemyScale(BaseEnemyController* enemy) {
    if (!enemy) return;
    // Without a scale from the mode the node keeps the one it has.
    if (const std::optional<float> scale = ModeEnemyScale()) enemy->GetNode()->SetLocalScale(*scale);
}

// Vanguard mode decides alone: when its scale is 0 or less the result is empty, and the ark stage
// is not asked. In other modes the ark stage's scale counts if it is above zero.
std::optional<float> EnemyManager::ModeEnemyScale() {
    if (VanguardStagePlayService::IsVanguardMode()) {
        const float scale = VanguardStagePlayService::CurrentEnemyScale();
        return scale > 0 ? std::optional(scale) : std::nullopt;
    }
    auto stages = GetManager<StageManager>();
    const ArkStageDataSO* ark = stages ? stages->CurrentArkStageData() : nullptr;
    return ark && ark->enemyScale > 0 ? std::optional(ark->enemyScale) : std::nullopt;
}

}  // namespace cb
