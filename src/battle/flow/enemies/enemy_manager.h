// The per-battle owner of every enemy: the alive list with its registration side effects (draw
// order, detection, enemy book, spawn and death events, boss count and boss music), the queries
// that units, skills, the bunker and the stage loop ask, the aura registries, the death dispatch,
// wave spawning, the enemy table, snakes and the game-over rescue, split and death-spawn groups,
// and bosses.
//
// A death runs synchronously from the hit through EnemyDied, the clear test and the stage's end,
// then returns into the attacker: nothing here destroys an enemy before the end of the frame, and
// every walk over the alive list works on a copy.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "battle/enemies/enemy_roll.h"
#include "battle/flow/tables/enemy_rows.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/events/event_payloads.h"
#include "core/events/game_event_type.h"
#include "core/managers/base_manager.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace cb {

class BalanceDataManager;
class BaseEnemyController;
class BaseSnakeController;
class ObjectPoolManager;
class StageManager;

class EnemyManager : public BaseManager {
public:
    // Draw orders handed out in turn, so a later enemy draws over an earlier one.
    static constexpr int32_t SORTING_ORDER_MIN = -4000;
    static constexpr int32_t SORTING_ORDER_MAX = -3991;
    static constexpr int32_t SORTING_ORDER_CYCLE = 10;
    static constexpr float SNAKE_ATTACK_POSITION_THRESHOLD = 0.75f;
    // Spawning.
    static constexpr float DEFAULT_SPAWN_X_MIN = -2.66f;
    static constexpr float DEFAULT_SPAWN_X_MAX = 2.66f;
    static constexpr float DEFAULT_SPAWN_Y = 7.5f;
    static constexpr int kSpawnAttempts = 3;
    static constexpr int kRetryDelayMs = 50;
    static constexpr int REGISTER_RETRY_COUNT = 3;
    static constexpr int REGISTER_RETRY_DELAY_MS = 50;
    // The enemy table.
    static constexpr int BALANCE_DATA_CHECK_INTERVAL_MS = 150;
    // A table that never arrives stops the wait after this many polls (30 s of game time).
    static constexpr int kBalanceDataMaxChecks = 200;
    // Snakes.
    static constexpr int32_t kFirstSnakeOrder = -5000;
    static constexpr int PLAYER_SNAKE_SPAWN_MAX_ATTEMPTS = 3;
    static constexpr int PLAYER_SNAKE_SPAWN_RETRY_DELAY_MS = 200;
    // Split and death-spawn groups.
    static constexpr float kSplitDistance = 1.0f;
    static constexpr float kSplitClampX = 2.85f;
    static constexpr float kSplitInsetFactor = 0.8f;
    // Bosses.
    static constexpr float kBossCreationY = 9.5f;

    EnemyManager();
    ~EnemyManager() override;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Registry.
    void RegisterEnemy(BaseEnemyController* enemy);
    void UnregisterEnemy(BaseEnemyController* enemy);
    void HandleEnemyDeath(BaseEnemyController* enemy);
    void HandleNormalEnemyDeath(BaseEnemyController* enemy);
    void NotifyEnemyKillToHordeDungeon();
    void ReturnEnemyToPool(BaseEnemyController* enemy);
    void CleanupAllEnemies();
    int32_t AliveEnemyCount() const { return static_cast<int32_t>(_aliveEnemies.Size()); }
    std::vector<engine::Ref<BaseEnemyController>> AliveEnemies() const;
    void GetAliveEnemiesNonAlloc(std::vector<engine::Ref<BaseEnemyController>>* buffer) const;
    int32_t GetAliveEnemyCount(bool opponent) const;
    bool HasEliteOrBossAlive() const;
    int32_t GetAttackingEnemyCount() const;
    bool IsCurrentWaveCompleted() const;
    // The wave bookkeeping that group members hand back to; waves do not wait for deaths.
    void CheckWaveCompletion() {}

    void RegisterEvasionFieldActive(BaseEnemyController* enemy);
    void UnregisterEvasionFieldActive(BaseEnemyController* enemy);
    const std::vector<engine::Ref<BaseEnemyController>>& GetActiveEvasionFieldEnemies() const {
        return _activeEvasionFieldEnemies;
    }
    void RegisterStealthFieldActive(BaseEnemyController* enemy);
    void UnregisterStealthFieldActive(BaseEnemyController* enemy);
    const std::vector<engine::Ref<BaseEnemyController>>& GetActiveStealthFieldEnemies() const {
        return _activeStealthFieldEnemies;
    }
    void RegisterSpeedFieldActive(BaseEnemyController* enemy);
    void UnregisterSpeedFieldActive(BaseEnemyController* enemy);
    const std::vector<engine::Ref<BaseEnemyController>>& GetActiveSpeedFieldEnemies() const {
        return _activeSpeedFieldEnemies;
    }

    // Wave spawning. Each wave has its own cancellation, so a stopped wave stays stopped when the
    // next one starts.
    bool IsSpawning() const { return _isSpawning; }
    engine::Task<> StartWaveSpawnAsync(const WaveDataSO* waveData);
    void StopWaveSpawn();
    engine::Task<> SpawnEnemyGroupWithDelayAsync(int32_t enemyId, int32_t count, float interval,
                                                 float startDelay, engine::CancelToken token);
    engine::Task<> SpawnEnemyGroupAsync(int32_t enemyId, int32_t count, float interval,
                                        engine::CancelToken token);
    engine::Task<bool> SpawnSingleEnemyWithResultAsync(int32_t enemyId);
    engine::Task<bool> SpawnSingleEnemyWithResultAsync(int32_t enemyId, engine::Vec2 position,
                                                       bool giveExperience);
    engine::Task<> SpawnSingleEnemyAsync(int32_t enemyId);
    engine::Task<> SpawnSingleEnemyAsync(int32_t enemyId, bool giveExperience);
    engine::Task<> SpawnSingleEnemyAsync(int32_t enemyId, engine::Vec2 position, bool giveExperience);
    engine::Task<engine::Ref<BaseEnemyController>> SpawnSingleEnemyAtPositionAsync(int32_t enemyId,
                                                                                   engine::Vec2 position,
                                                                                   bool giveExperience);
    engine::Task<bool> RegisterEnemyWithRetryAsync(engine::Ref<BaseEnemyController> enemy);
    engine::Task<engine::Ref<BaseEnemyController>> GetEnemyFromPoolAsync(int32_t enemyId, EnemyRow row,
                                                                         engine::Vec2 position);
    engine::Task<engine::Ref<BaseEnemyController>> GetOrLoadEnemyTemplate(int32_t enemyId, EnemyRow row);
    engine::Task<engine::Ref<BaseEnemyController>> CreateEnemyTemplate(int32_t enemyId, EnemyRow row);
    engine::Task<engine::Ref<BaseEnemyController>> LoadEnemyTemplateAsync(int32_t enemyId);
    engine::Task<> SetupEnemyComponents(engine::Ref<BaseEnemyController> enemy, EnemyRow row);
    void EnableAndResetComponents(BaseEnemyController* enemy);
    void ApplyArkEnemyScale(BaseEnemyController* enemy);
    // Makes the pictures of the enemies of those ids, and of a snake's bodies and the glyphs of
    // their health texts when the stage has snakes, as they are drawn on the field, and keeps them off the
    // atlas's pages until each is first drawn (PrefabLibrary::Ahead::OffPages): for the stage's start.
    void PrepareEnemyPictures(const std::vector<int32_t>& enemyIds, bool withSnakes);
    engine::Vec2 GetSpawnPosition() const;
    void CompensateMissingSpawnExperience(int32_t missing);
    int32_t LastWaveActualSpawnCount() const { return _lastWaveActualSpawnCount; }

    // The enemy table.
    engine::Task<> LoadEnemyBalanceDataAsync();
    engine::Task<bool> EnsureBalanceDataLoadedAsync();
    engine::Task<EnemyRow> LoadEnemyDataAsync(int32_t enemyId);
    bool IsBalanceDataLoaded() const { return _balanceDataLoaded; }

    // Snakes and the game-over rescue.
    const std::vector<engine::Ref<BaseSnakeController>>& SnakeControllers() const { return snakeControllers; }
    void UnregisterSnakeController(BaseSnakeController* snake);
    engine::Task<engine::Ref<BaseSnakeController>> SpawnSnakeAsync(int32_t snakeId, bool notifyGateOnFailure);
    engine::Task<engine::Ref<BaseSnakeController>> CreateSnakeDirectly(int32_t snakeId, EnemyRow row);
    engine::Task<engine::Ref<BaseSnakeController>> SpawnOpponentSnakeAsync(int32_t snakeId,
                                                                           engine::Vec2 fieldOffset);
    void ClearPlayerSnakesForRound();
    engine::Task<bool> RespawnPlayerSnakesAsync(std::vector<int32_t> snakeIds);
    engine::Task<bool> SpawnPlayerSnakeWithRetryAsync(int32_t snakeId);
    void InitializeGameOverChipEffects();
    bool CheckAndApplyParalyzingBeforeGameOver();
    bool IsParalyzingBeforeGameOverActive() const;
    bool TryReviveOnGameOver();

    // Split and death-spawn groups.
    void TryHandleSplittableEnemyDeath(BaseEnemyController* parent);
    void TryHandleDeathSpawnSkill(BaseEnemyController* parent);
    void HandleSplitEnemyDeath(BaseEnemyController* member);
    void HandleDeathSpawnEnemyDeath(BaseEnemyController* member, std::string groupId, int32_t membersAlive);
    engine::Task<> CreateSplitEnemiesSimple(engine::Ref<BaseEnemyController> parent);
    engine::Task<> CreateDeathSpawnEnemies(engine::Ref<BaseEnemyController> parent);
    engine::Task<engine::Ref<BaseEnemyController>> CreateSplitEnemyAsync(int32_t enemyId,
                                                                         engine::Vec2 position,
                                                                         std::string groupId);
    engine::Task<engine::Ref<BaseEnemyController>> CreateDeathSpawnEnemyAsync(int32_t enemyId,
                                                                              engine::Vec2 position,
                                                                              std::string groupId);
    static engine::Vec2 CalculateSplitPosition(engine::Vec2 parent, int32_t index, int32_t total);
    static std::string GenerateSplitUID();
    void CleanupAllSplitUIDs();

    // Bosses and the battle music.
    engine::Task<engine::Ref<BaseEnemyController>> SpawnBossAsync(int32_t bossId);
    engine::Task<engine::Ref<BaseEnemyController>> CreateBossWithSpecialSpawn(int32_t bossId, EnemyRow row);
    engine::Task<engine::Ref<BaseEnemyController>> CreateBossDirectly(int32_t bossId, EnemyRow row,
                                                                      engine::Vec2 position);
    engine::Task<> PlayBossBGMAsync();
    engine::Task<> PlayGameBGMAsync();
    int32_t AliveBossCount() const { return _aliveBossCount; }

private:
    static constexpr std::string_view kSnakeTemplate = "Prefabs/Snake/Base/BaseHead";
    static constexpr std::string_view kSnakeHealthText = "BodyTemplate/HpText";  // in kSnakeTemplate
    // The scale that the mode gives every enemy, if it gives one.
    std::optional<float> ModeEnemyScale();
    engine::Task<> RunWaveSpawnAsync(std::optional<WaveDataSO> waveData);
    std::vector<engine::Task<>> StartWaveGroups(const WaveDataSO& wave, engine::CancelToken token);
    // Where a wave was started: its shortfall is reported under these even when the stage
    // manager is gone by the time the wave ends (the game closing mid-wave).
    struct WavePlace {
        int32_t stageId = 0;
        int32_t waveIndex = 0;
    };
    void ReportMissingSpawns(const WaveDataSO& wave, WavePlace place);
    void HandleStageStarted(const StageEventData& data);
    int32_t NextSortingOrder();
    void DispatchEnemyEvent(GameEventType key, BaseEnemyController* enemy, int32_t enemyId);
    void ProcessKill(BaseEnemyController* enemy, bool fromSplitGroup, bool treatAsElite);
    void FinishSplitPair(BaseEnemyController* member, const std::string& group);
    bool VanguardRoundTakesSnake(int32_t generation) const;
    void ListSpawnedSnake(const engine::Ref<BaseSnakeController>& snake, int32_t snakeId);
    void FinishDeathSpawnGroup(BaseEnemyController* member, const std::string& group, int32_t enemyId);
    // A death-spawn group once its members were made: how many its row named and how many came.
    // None came: the parent's kill counts now; otherwise the failures come off the group's count.
    struct DeathSpawnTally {
        int32_t valid = 0;
        int32_t created = 0;
        bool elite = false;
    };
    void SettleDeathSpawnGroup(const engine::Ref<BaseEnemyController>& parent, const std::string& group,
                               DeathSpawnTally tally, const engine::Ref<BaseEnemyController>& last,
                               int32_t parentEnemyId);
    engine::Task<engine::Ref<BaseEnemyController>> CreateGroupMemberAsync(int32_t enemyId,
                                                                          engine::Vec2 position,
                                                                          std::string groupId);

    // Registry.
    EnemyRoll _aliveEnemies;  // in the order of registration
    int32_t _aliveBossCount = 0;
    EnemyEventData _enemyEventData;
    int32_t _spawnOrderCounter = SORTING_ORDER_MIN;
    std::vector<engine::Ref<BaseEnemyController>> _activeEvasionFieldEnemies;
    std::vector<engine::Ref<BaseEnemyController>> _activeStealthFieldEnemies;
    std::vector<engine::Ref<BaseEnemyController>> _activeSpeedFieldEnemies;
    engine::Ref<ObjectPoolManager> _objectPoolManager;

    // Wave spawning.
    bool _isSpawning = false;
    engine::CancelSource _waveSpawnSource;
    int32_t _lastWaveExpectedSpawnCount = 0;
    int32_t _lastWaveActualSpawnCount = 0;
    int32_t _lastWaveFailedSpawnCount = 0;
    int32_t _defaultPoolCapacity = 30;
    int32_t _defaultPoolMaxSize = 500;
    std::unordered_map<int32_t, engine::Ref<BaseEnemyController>> _enemyTemplateCache;

    // The enemy table.
    std::unordered_map<int32_t, EnemyRow> _enemyDataCache;
    bool _balanceDataLoaded = false;
    engine::Ref<BalanceDataManager> _balanceDataManager;

    // Snakes.
    int32_t snakeOrder = kFirstSnakeOrder;
    std::vector<engine::Ref<BaseSnakeController>> snakeControllers;
    int32_t _lastPlayerSnakeId = -1;
    bool _hasParalyzingBeforeGameOverEffect = false;
    float _paralyzingBeforeGameOverEffectDuration = 0;
    bool _paralyzingBeforeGameOverEffectTriggered = false;
    float _paralyzingBeforeGameOverEffectEndTime = -1;
    bool _hasReviveOnGameOverEffect = false;
    float _reviveOnGameOverChance = 0;
    bool _reviveOnGameOverTriggered = false;

    // Split and death-spawn groups.
    std::map<std::string, bool> _splitUIDTracker;
    std::map<std::string, int32_t> _deathSpawnTracker;
};

}  // namespace cb
