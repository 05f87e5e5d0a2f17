// The spine of every battle: receives the start request, resets the stage, runs the opening that
// the mode needs, announces the stage, runs the wave loop (announce a wave, let the enemy manager
// spawn its groups, then its elites and boss, wait until spawning has ended, pause), decides the
// clear, and stops on game over or when the battle scene goes. It also keeps the stage, wave, Ark,
// extra-reward and dynamic-balancing tables, the snake progress of the stage and the stage and wave
// coefficients that enemies scale by.
//
// The manager lives for the whole run (the lobby asks it for stage rows); its InitializeAsync runs
// again for every battle and reloads the tables. Per-battle state is reset when a battle scene is
// left, not by a tear-down.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/flow/stage/i_stage_service_context.h"
#include "battle/flow/stage/row_cache.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/events/event_payloads.h"
#include "core/features/stage_names.h"
#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace cb {

class BalanceDataManager;
class BaseStagePlayService;
class ResourceManager;
struct RaceTowerStageDataData;

class StageManager : public BaseManager, public IStageServiceContext, public StageNames {
public:
    static constexpr int kWavePauseMs = 300;
    static constexpr int kSpawnPollMs = 100;
    static constexpr int kStartGuardFrames = 180;
    static constexpr int kRowsPerFrame = 20;
    static constexpr int32_t kClearLevel = 20;
    static constexpr int kRaceTowerInitialCardRounds = 5;

    enum class ExtraRewardCalculationMode { SumValues = 0, DisplayAsChances = 1, PayoutRandomized = 2 };

    StageManager();
    ~StageManager() override;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // The stage being played.
    bool IsStageActive = false;
    const StageDataSO* CurrentStageData = nullptr;
    int32_t CurrentWaveIndex = 0;
    const WaveDataSO* CurrentWaveData = nullptr;
    int32_t TotalSnakeBodyCount = 0;
    bool Is360AttackModeEnabled = false;
    const ArkStageDataSO* CurrentArkStageData() const { return _currentArkStageData; }

    // Starting and stopping.
    engine::Task<> StartStageWithStageDataAsync(StageRow stageData);
    // The shared handle of a row this manager holds (a copy for a row it does not know).
    StageRow ShareStageRow(const StageDataSO* stage) const;
    engine::Task<> StartArkStageAsync(ArkStageRow arkStage);
    engine::Task<> StartRaceTowerStageAsync(std::shared_ptr<const RaceTowerStageDataData> floor,
                                            EUnitRaceType race);
    void StopStage();
    void CheckStageClearCondition();

    // Stage and wave tables.
    engine::Task<> LoadAllStageDataFromBalanceAsync();
    engine::Task<> LoadAllWaveDataFromBalanceAsync();
    engine::Task<const StageDataSO*> GetStageDataAsync(int32_t stageId);
    engine::Task<const StageDataSO*> LoadStageDataAsync(int32_t stageId) override;
    engine::Task<std::optional<std::string>> LoadStageNameAsync(int32_t stageId) override;
    engine::Task<const WaveDataSO*> GetWaveDataAsync(int32_t waveId);
    engine::Task<const WaveDataSO*> LoadWaveDataAsync(int32_t waveId) override;
    const StageDataSO* LoadStageData(int32_t stageId) const;
    bool HasStageData(int32_t stageId) const;
    // An Ark stage id fought as the Ark, not as the gold dungeon that shares the ids.
    bool IsArkBattle(int32_t stageId) const;
    bool IsStageDataLoaded() const { return _stageDataCache.loaded; }
    bool IsWaveDataLoaded() const { return _waveDataCache.loaded; }
    std::map<int32_t, const StageDataSO*> GetAllStageData() const;
    std::vector<const StageDataSO*> GetAllStageDataAsList() const;
    void AddWaveDataToCache(int32_t waveId, WaveDataSO wave) override;

    // Ark stage table.
    engine::Task<> LoadAllArkStageDataFromBalanceAsync();
    engine::Task<const ArkStageDataSO*> GetArkStageDataAsync(int32_t stageId) override;
    const ArkStageDataSO* GetArkStageData(int32_t stageId);
    bool HasArkStageData(int32_t stageId) const;

    // Extra rewards per level reached.
    engine::Task<> LoadAllStageExtraRewardDataFromBalanceAsync();
    engine::Task<std::vector<const StageExtraRewardDataSO*>> LoadStageExtraRewardDataAsync(int32_t stageId);
    engine::Task<std::map<ECurrencyType, int32_t>> GetAllExtraRewardsForLevelAsync(int32_t stageId,
                                                                                   int32_t currentLevel,
                                                                                   bool stageCleared);
    engine::Task<std::map<ECurrencyType, int32_t>> GetAllExtraRewardsForLevelForDisplayAsync(
        int32_t stageId, int32_t currentLevel, bool stageCleared);
    engine::Task<std::map<ECurrencyType, int32_t>> GetAllMaxExtraRewardsAsync(int32_t stageId);
    engine::Task<std::map<ECurrencyType, int32_t>> GetAllMaxExtraRewardsForDisplayAsync(int32_t stageId);
    engine::Task<std::map<ECurrencyType, int32_t>> GetAllExtraRewardsForLevelInternalAsync(
        int32_t stageId, int32_t currentLevel, bool stageCleared, ExtraRewardCalculationMode mode);
    static int32_t GetRewardForLevel(const StageExtraRewardDataSO& row, int32_t level);

    // Dynamic balancing.
    engine::Task<> LoadAllDynamicBalancingDataAsync();
    void CalculateDynamicBalanceHpMultiplier(int32_t stageId) override;
    static float GetDynamicBalanceHpValue(const DynamicBalancingDataData& row, int32_t attempt);
    static float GetHighestValidTryValue(const DynamicBalancingDataData& row);
    float CurrentDynamicBalanceHpMultiplier() const { return _currentDynamicBalanceHpMultiplier; }

    // Snake progress, coefficients and the Ark modules before a game over.
    engine::Task<> SetTotalSnakeBodyCount();
    void RegisterSnakeSpawn(int32_t bodyCount);
    float GetSnakeBodyPercentage() const;
    void NotifySnakePercentageChanged();
    void CheckResistanceRateModuleEffects();
    bool CheckPreGameOverModuleEffects();
    void ApplyParalysisToAllEnemies(float duration);
    void ApplyKnockbackToAllEnemies(float knockbackPercent);
    float GetStageAttackCoefficient() const override;
    float GetStageHealthCoefficient() const override;
    float GetWaveAttackCoefficient(int32_t waveIndex) const override;
    float GetWaveHealthCoefficient(int32_t waveIndex) const override;

    // The rest of the stage service context.
    void DispatchStageStartedEvent(const StageDataSO* stage) override;
    void DispatchStageCompletedEvent(const StageDataSO* stage) override;
    void DispatchStageStoppedEvent() override;
    void DispatchWaveStartedEvent(const WaveDataSO* wave, int32_t waveIndex) override;
    void DispatchWaveCompletedEvent() override;
    void LogStageEvent(int32_t stageId, std::string eventType, bool voluntaryExit) override;
    void RecordStageClear(int32_t stageId, float baseHealthPercentage, bool perfectClear) override;
    GameModeType GetCurrentGameMode() const override;
    bool IsSandboxModeActive() const override { return false; }
    void SetCurrentArkStageData(const ArkStageDataSO* arkStage) override { _currentArkStageData = arkStage; }
    const ArkStageDataSO* GetCurrentArkStageData() const override { return _currentArkStageData; }
    void SyncCurrentStageData(const StageDataSO* stage) override;
    void SyncCurrentWaveData(const WaveDataSO* wave, int32_t waveIndex) override;

    bool HasReachedLevel20() const { return _hasReachedLevel20; }
    const std::set<int32_t>& KilledEliteIDs() const { return _killedEliteIDs; }
    bool IsBossKilled() const { return _isBossKilled; }

private:
    engine::Task<WaveDataSO> WithFewerNormalEnemiesAsync(WaveDataSO wave, float reduction,
                                                         engine::Ref<ResourceManager> resources);
    // Event handlers.
    void HandleInGameStartRequested(const StageEventData& data);
    void HandleLevelUp(const LevelUpEventData& data);
    void HandleEnemyDied(const EnemyEventData& data);
    void HandleSceneUnload(const std::string& sceneName);
    void HandleGameOver(const GameOverEventData& data);
    // Subscribes to the events this listens to, or leaves them.
    void WireEvents(bool subscribe);

    // The stage run (stage_loop.cpp).
    engine::Task<> StartStageWithStageDataCoreAsync(StageRow stageData);
    void ResetForStage(const StageRow& stageData);
    void PrepareStagePictures();
    engine::Task<> CountBodiesAndPreparePicturesAsync(int32_t stageId, engine::CancelToken token);
    engine::Task<bool> OpenModeAsync(StageRow stageData, engine::CancelToken token);
    engine::Task<> ProcessWavesAsync(engine::CancelToken token);
    engine::Task<> StartCurrentWaveAsync(engine::CancelToken token);
    engine::Task<> SpawnEliteAndBossAsync(engine::CancelToken token);
    engine::Task<> PauseBeforeNextWaveAsync(engine::CancelToken token);
    void OnWaveCompleted();
    void OnStageCompleted();
    void CancelAllAsyncOperations();
    void StopWaveSpawning();
    void ResetBattleSceneState();
    int WavePauseMs() const;
    bool AreStageClearConditionsMet() const;

    // Tables (stage_tables.cpp and its neighbours).
    std::optional<std::string> BalanceText(std::string_view tableName) const;
    static std::optional<std::string> PackedText(std::string_view path);
    void SupplementStagesFromPackedFile();
    void ClearTableCaches();

    StageEventData _stageEventData;
    WaveEventData _waveEventData;
    SnakePercentageEventData _snakePercentageEventData;
    engine::Ref<BalanceDataManager> _balanceDataManager;
    StageRow _currentStageRow;  // keeps CurrentStageData alive while the stage runs
    bool _hasReachedLevel20 = false;
    bool _hasSpawnedEnemy = false;  // something of this stage came onto the field
    std::set<int32_t> _killedEliteIDs;
    bool _isBossKilled = false;

    RowCache<StageDataSO> _stageDataCache;
    RowCache<WaveDataSO> _waveDataCache;
    std::unordered_map<int32_t, std::vector<StageExtraRewardDataSO>> _stageExtraRewardCache;
    bool _stageExtraRewardDataLoaded = false;
    std::unordered_map<int32_t, DynamicBalancingDataData> _dynamicBalancingDataCache;
    bool _dynamicBalancingDataLoaded = false;
    float _currentDynamicBalanceHpMultiplier = 1;
    RowCache<ArkStageDataSO> _arkStageDataCache;
    // Stage rows built at run time (Ark and race tower entries), by stage id.
    RowCache<StageDataSO> _builtStages;

    engine::CancelSource _cancellationTokenSource;
    int32_t _unspawnedSnakeBodyCount = 0;
    const ArkStageDataSO* _currentArkStageData = nullptr;
    ArkStageRow _currentArkStageRow;
    bool _isStartingStage = false;
};

}  // namespace cb
