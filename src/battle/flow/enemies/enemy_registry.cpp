// The alive list of the battle's enemies: registration with its side effects, the queries, the
// aura registries, the death dispatch and the tear-down.
#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/boss/base_boss_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_body.h"
#include "battle/flow/battle_neighbours.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/level/level_manager.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/mode/battle_modes.h"
#include "boot/scenes/scene_manager.h"
#include "core/data/balance_data_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "engine/render/drawable.h"

namespace cb {

namespace {
const ManagerRegistration<EnemyManager> kEnemyManagerRow("EnemyManager");

// Matches by pointer, so registering the same enemy twice keeps one entry at its first place. The
// aura getters hand out these vectors by reference, so adding or removing during a walk over one
// invalidates that walk.
template <class List>
void AddOnce(List& list, BaseEnemyController* enemy) {
    if (!enemy) return;
    for (const auto& held : list)
        if (held.Get() == enemy) return;
    list.emplace_back(enemy);
}

// The order of the remaining entries is kept, and an enemy that is not listed changes nothing.
template <class List>
void RemoveFrom(List& list, BaseEnemyController* enemy) {
    if (!enemy) return;
    std::erase_if(list, [enemy](const auto& held) { return held.Get() == enemy; });
}
}  // namespace

EnemyManager::EnemyManager() = default;
EnemyManager::~EnemyManager() = default;

engine::Task<> EnemyManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    // Both managers are fetched before the load because LoadEnemyBalanceDataAsync reads
    // _balanceDataManager and falls back to the packed rows when it is null.
    _objectPoolManager = GetManager<ObjectPoolManager>();
    _balanceDataManager = GetManager<BalanceDataManager>();
    co_await LoadEnemyBalanceDataAsync();
    EventManager::Subscribe<StageEventData>(GameEventType::StageStarted, this,
                                            &EnemyManager::HandleStageStarted);
}

void EnemyManager::Cleanup() {
    // The wave is stopped before the enemies are destroyed, while the lists and the table are
    // still filled.
    StopWaveSpawn();
    BaseSnakeController::EndBattleFlows();
    CleanupAllEnemies();
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageStarted, this,
                                              &EnemyManager::HandleStageStarted);
    _aliveEnemies.Clear();
    _activeEvasionFieldEnemies.clear();
    _activeStealthFieldEnemies.clear();
    _activeSpeedFieldEnemies.clear();
    // CleanupAllEnemies does not lower this count. Left above zero, it would keep the next
    // battle's first boss from starting the boss music.
    _aliveBossCount = 0;
    _spawnOrderCounter = SORTING_ORDER_MIN;
    _enemyDataCache.clear();
    // Goes with the emptied cache: a flag left true would make EnsureBalanceDataLoadedAsync report
    // a loaded table with no rows in it.
    _balanceDataLoaded = false;
    _balanceDataManager = {};
    BaseManager::Cleanup();
}

void EnemyManager::HandleStageStarted(const StageEventData&) { _spawnOrderCounter = SORTING_ORDER_MIN; }

// Hands out -4000 to -3991 and wraps, so the tenth enemy after a reset gets -3991 and the eleventh
// shares -4000 with the first.
int32_t EnemyManager::NextSortingOrder() {
    const int32_t order = _spawnOrderCounter;
    _spawnOrderCounter =
        _spawnOrderCounter + 1 > SORTING_ORDER_MAX ? SORTING_ORDER_MIN : _spawnOrderCounter + 1;
    return order;
}

// One payload member serves every event sent from here. A listener that causes another spawn or
// death refills it, so its fields hold one event only until the next call.
void EnemyManager::DispatchEnemyEvent(GameEventType key, BaseEnemyController* enemy, int32_t enemyId) {
    _enemyEventData.EnemyController = engine::Ref<BaseEnemyController>(enemy);
    _enemyEventData.EnemyID = enemyId;
    _enemyEventData.UpdateTimestamp();
    EventManager::Dispatch(key, _enemyEventData);
}

// Refusals are silent: an enemy that is already listed, pooled, being destroyed, inactive or not
// yet initialised is left out with no log or result.
void EnemyManager::RegisterEnemy(BaseEnemyController* enemy) {
    if (!enemy || _aliveEnemies.Holds(enemy)) return;
    if (enemy->IsInPool() || enemy->IsBeingDestroyed()) return;
    if (!enemy->GetNode()->ActiveInHierarchy() || !enemy->IsInitialized) return;
    _aliveEnemies.Append(enemy);
    // Counted before the split test below, so split members add to the wave's actual spawn count
    // too.
    _lastWaveActualSpawnCount += 1;
    if (auto* group = enemy->GetNode()->GetComponent<engine::SortingGroup>())
        group->order = NextSortingOrder();
    if (auto detection = GetManager<DetectionManager>()) detection->RegisterEnemy(enemy);
    // Split members can be found by the queries and by detection, but they make no enemy book
    // entry, spawn event or boss count.
    if (enemy->IsSplitEnemy) return;
    if (enemy->EnemyData)
        BattleNeighbours::RecordEnemyBookSighting(enemy->EnemyData->enemyID,
                                                  static_cast<int32_t>(enemy->EnemyData->enemyType));
    DispatchEnemyEvent(GameEventType::EnemySpawned, enemy, enemy->EnemyID);
    if (dynamic_cast<IBossController*>(enemy)) {
        // The test reads the count before the increment, so a second boss arriving beside the
        // first does not start the music again.
        if (_aliveBossCount++ == 0) PlayBossBGMAsync().Forget();
        if (!enemy->EnemyData || enemy->EnemyData->enemyType != EEnemyType::RaidBoss)
            BattleNeighbours::ShowBossNotification();
    }
}

// An enemy that is not on the list stops here, so a repeated call neither clears debuffs nor
// reaches detection again.
void EnemyManager::UnregisterEnemy(BaseEnemyController* enemy) {
    if (!enemy || _aliveEnemies.Remove(enemy) == 0) return;
    // A failure while clearing debuffs is only logged, because detection must still drop the enemy
    // and the death that called this must go on.
    try {
        if (DebuffController* debuffs = enemy->Debuffs()) debuffs->ClearAllDebuffs();
    } catch (const std::exception& error) {
        engine::Log::Warn("clearing the debuffs of enemy {} failed: {}", enemy->EnemyID, error.what());
    }
    if (auto detection = GetManager<DetectionManager>()) detection->UnregisterEnemy(enemy);
}

void EnemyManager::HandleEnemyDeath(BaseEnemyController* enemy) {
    if (!enemy) return;
    const EnemyDataSO* row = enemy->EnemyData.get();
    // A punching bag stays registered: its death counts no kill and sends no event.
    if (row && row->enemyType == EEnemyType::PunchingBag) return;
    // Tested before the row's skills, so a split member never splits or death-spawns again,
    // whatever its row says.
    if (enemy->IsSplitEnemy) {
        HandleSplitEnemyDeath(enemy);
        return;
    }
    const bool normalOrElite =
        row && (row->enemyType == EEnemyType::Normal || row->enemyType == EEnemyType::Elite);
    // Death spawn wins when a row has both skills. An elite with canSplit but splitTargetID 0 dies
    // the normal way, as does a boss with either skill.
    if (normalOrElite && row->skillType == EEnemySkillType::DeathSpawn) {
        TryHandleDeathSpawnSkill(enemy);
    } else if (normalOrElite && row->canSplit && row->splitTargetID > 0) {
        TryHandleSplittableEnemyDeath(enemy);
    } else {
        HandleNormalEnemyDeath(enemy);
    }
}

// The enemy leaves the list first, so EnemyDied listeners no longer count it: after the last death
// they see zero alive. The kill is also processed before they run.
void EnemyManager::HandleNormalEnemyDeath(BaseEnemyController* enemy) {
    UnregisterEnemy(enemy);
    // With two bosses alive, the first death takes the count from 2 to 1 and the boss music plays
    // on; the second brings back the game music. Resetting to 0 keeps a negative count from
    // spoiling the next boss's first-boss test.
    if (dynamic_cast<IBossController*>(enemy) && --_aliveBossCount <= 0) {
        _aliveBossCount = 0;
        PlayGameBGMAsync().Forget();
    }
    ProcessKill(enemy, false, false);
    NotifyEnemyKillToHordeDungeon();
    DispatchEnemyEvent(GameEventType::EnemyDied, enemy, enemy->EnemyID);
}

void EnemyManager::ProcessKill(BaseEnemyController* enemy, bool fromSplitGroup, bool treatAsElite) {
    if (auto level = GetManager<LevelManager>()) level->ProcessEnemyKill(enemy, fromSplitGroup, treatAsElite);
}

void EnemyManager::NotifyEnemyKillToHordeDungeon() {
    if (SceneManager::GameModeNow() != GameModeType::Horde) return;
    BattleMode& horde = BattleModes::Of(GameModeType::Horde);
    if (horde.IsPresent() && horde.IsModeStage(horde.CurrentStageID())) horde.OnEnemyKilled();
}

// Does not touch the alive list. An enemy that cannot go back to its pool, for want of the pool
// manager or because the release threw, is destroyed so that it does not linger on the field.
void EnemyManager::ReturnEnemyToPool(BaseEnemyController* enemy) {
    if (!enemy || enemy->IsInPool() || enemy->IsBeingDestroyed()) return;
    if (!_objectPoolManager) {
        enemy->GetNode()->Destroy();
        return;
    }
    try {
        enemy->ReleasePool();
    } catch (const std::exception&) {
        if (!enemy->IsDestroyed()) enemy->GetNode()->Destroy();
    }
}

// A tear-down, not a death: no kill is processed and no EnemyDied is sent. Bosses are stopped
// before their nodes are destroyed.
void EnemyManager::CleanupAllEnemies() {
    const auto enemies = AliveEnemies();
    auto detection = GetManager<DetectionManager>();
    for (const auto& held : enemies) {
        BaseEnemyController* enemy = held.Get();
        if (!enemy) continue;
        if (auto* boss = dynamic_cast<IBossController*>(enemy)) boss->ForceBossStop();
        if (detection) detection->UnregisterEnemy(enemy);
        enemy->GetNode()->Destroy();
    }
    _aliveEnemies.Clear();
    CleanupAllSplitUIDs();
}

std::vector<engine::Ref<BaseEnemyController>> EnemyManager::AliveEnemies() const {
    std::vector<engine::Ref<BaseEnemyController>> copy;
    GetAliveEnemiesNonAlloc(&copy);
    return copy;
}

// Overwrites the buffer in registration order and reuses its capacity, so a caller that keeps its
// buffer avoids an allocation per query.
void EnemyManager::GetAliveEnemiesNonAlloc(std::vector<engine::Ref<BaseEnemyController>>* buffer) const {
    if (!buffer) return;
    const std::vector<EnemyRoll::Entry>& alive = _aliveEnemies.Entries();
    buffer->resize(alive.size());
    std::transform(alive.begin(), alive.end(), buffer->begin(),
                   [](const EnemyRoll::Entry& held) { return held.enemy; });
}

// Entries whose enemy is gone are skipped, so the counts of both sides can add up to less than
// AliveEnemyCount.
int32_t EnemyManager::GetAliveEnemyCount(bool opponent) const {
    int32_t count = 0;
    for (const EnemyRoll::Entry& held : _aliveEnemies.Entries())
        if (held.enemy && held.enemy->IsOpponent == opponent) ++count;
    return count;
}

// Only the types Elite and Boss count; a RaidBoss or an enemy without a row does not.
bool EnemyManager::HasEliteOrBossAlive() const {
    for (const EnemyRoll::Entry& held : _aliveEnemies.Entries())
        if (const BaseEnemyController* enemy = held.enemy.Get();
            enemy && enemy->EnemyData &&
            (enemy->EnemyData->enemyType == EEnemyType::Elite ||
             enemy->EnemyData->enemyType == EEnemyType::Boss))
            return true;
    return false;
}

// Only living snake bodies can count, from the threshold on: a body at 0.75 does, one at 0.74 does
// not.
int32_t EnemyManager::GetAttackingEnemyCount() const {
    int32_t count = 0;
    for (const EnemyRoll::Entry& held : _aliveEnemies.Entries())
        if (auto* body = dynamic_cast<SnakeBody*>(held.enemy.Get());
            body && body->IsAlive() && body->CurrentPositionT() >= SNAKE_ATTACK_POSITION_THRESHOLD)
            ++count;
    return count;
}

// An empty field is not enough, since it can be empty between two spawns of a running wave.
bool EnemyManager::IsCurrentWaveCompleted() const { return !_isSpawning && AliveEnemyCount() == 0; }

void EnemyManager::RegisterEvasionFieldActive(BaseEnemyController* enemy) {
    AddOnce(_activeEvasionFieldEnemies, enemy);
}
// UnregisterEnemy leaves the three aura lists alone, so an enemy must be taken off each list it
// joined by that list's own call; Cleanup empties them all.
void EnemyManager::UnregisterEvasionFieldActive(BaseEnemyController* enemy) {
    RemoveFrom(_activeEvasionFieldEnemies, enemy);
}
void EnemyManager::RegisterStealthFieldActive(BaseEnemyController* enemy) {
    AddOnce(_activeStealthFieldEnemies, enemy);
}
void EnemyManager::UnregisterStealthFieldActive(BaseEnemyController* enemy) {
    RemoveFrom(_activeStealthFieldEnemies, enemy);
}
void EnemyManager::RegisterSpeedFieldActive(BaseEnemyController* enemy) {
    AddOnce(_activeSpeedFieldEnemies, enemy);
}
void EnemyManager::UnregisterSpeedFieldActive(BaseEnemyController* enemy) {
    RemoveFrom(_activeSpeedFieldEnemies, enemy);
}

}  // namespace cb
