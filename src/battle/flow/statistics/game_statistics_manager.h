// The battle's record keeper: counters of waves, kills, elites and bosses; damage and damage per
// second of every unit type and minion; the battle clock with an event for every minute survived;
// the bunker's health and whether the clear is still perfect. At the end it updates the stage's
// treasure boxes, records the play time of a never-cleared stage and builds the result record.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "battle/flow/statistics/game_result_data.h"
#include "core/data/shared_enums.h"
#include "core/events/event_payloads.h"
#include "core/managers/base_manager.h"

namespace cb {

class GameStatisticsManager : public BaseManager {
public:
    static constexpr float FullHealthTolerance = 0.01f;
    static constexpr float SURVIVE_CHECK_INTERVAL = 60.0f;
    static constexpr float kMinDpsTime = 0.1f;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    int32_t CurrentStageID() const { return _currentStageID; }
    int32_t CurrentLevel() const { return _currentLevel; }
    int32_t CompletedWaves() const { return _completedWaves; }
    int32_t TotalWaves() const { return _totalWaves; }
    int32_t EnemiesKilled() const { return _enemiesKilled; }
    int32_t ElitesKilled() const { return _elitesKilled; }
    int32_t BossesKilled() const { return _bossesKilled; }
    bool IsPerfectClear() const { return _isPerfectClear; }
    bool IsGameActive() const { return _isGameActive; }
    float BaseHealthPercentage() const;
    float GetGameElapsedTime() const { return _gameElapsedTime; }
    GameResultData::ItemMap AcquiredItems() const { return _acquiredItems; }
    GameResultData::UnitStatsMap UnitDamageStatsMap() const { return _unitDamageStats; }
    GameResultData::MinionStatsMap MinionDamageStatsMap() const { return _minionDamageStats; }

    // Every landed hit of a unit: its kept record, found by the type's value, takes it in place.
    void RecordUnitDamage(EUnitType unitType, float damage) {
        if (!_isGameActive) return;
        const auto value = static_cast<size_t>(static_cast<std::underlying_type_t<EUnitType>>(unitType));
        UnitDamageStats* kept = value < kUnitRecordsByValue ? _unitRecordsByValue[value] : nullptr;
        (kept ? *kept : UnitRecord(unitType)).AddDamage(damage);
    }
    void RecordMinionDamage(int32_t minionId, float damage);
    void RegisterMinionSpawn(int32_t minionId);
    void UpdateBaseHealthState(float current, float maximum);
    GameResultData CreateGameResultData(bool cleared);
    int32_t CalculateHordeDungeonScore() const;
    static bool IsHordeDungeon(int32_t stageId) { return stageId >= 4000 && stageId <= 4999; }
    static bool IsLuckyDungeon(int32_t stageId) { return stageId >= 5001 && stageId <= 6999; }
    bool HasNoUnitsForClear() const;
    void CheckPunchKingEnrageCondition();

private:
    void Update() override;
    void ResetStatistics();
    void SetHealth(float current, float maximum);
    void OpenRecordsOfPlacedUnits();
    void UpdateTreasureBoxes(bool cleared);
    void SaveStagePlayTime();
    UnitDamageStats& UnitRecord(EUnitType type);
    MinionDamageStats& MinionRecord(int32_t minionId);

    void HandleStageStarted(const StageEventData& data);
    void HandleWaveStarted(const WaveEventData& data) {}
    void HandleWaveCompleted();
    void HandleStageCompleted(const StageEventData& data);
    void HandleEnemyDied(const EnemyEventData& data);
    void HandleLevelUp(const LevelUpEventData& data);
    void HandleBaseCreated(const BaseEventData& data);
    void HandleBaseDamaged(const BaseDamageEventData& data);
    void HandleBaseHealed(const BaseHealEventData& data);
    void HandleGameOver(const GameOverEventData& data);
    void HandleCurrencyChanged(const CurrencyChangedEventData& data);
    void HandleUnitSpawned(const UnitEventData& data);
    template <bool Subscribe>
    void Listen();

    int32_t _currentLevel = 1;
    int32_t _completedWaves = 0;
    int32_t _totalWaves = 0;
    int32_t _enemiesKilled = 0;
    int32_t _elitesKilled = 0;
    int32_t _bossesKilled = 0;
    int32_t _currentStageID = 1;
    std::string _currentStageName;
    float _baseMaxHealth = 0;
    float _baseCurrentHealth = 0;
    GameResultData::ItemMap _acquiredItems;
    GameResultData::UnitStatsMap _unitDamageStats;
    // Every hit adds to its unit type's record: the records of the unit types, by their value,
    // beside the map that owns them and is emptied with them.
    static constexpr size_t kUnitRecordsByValue = 16;
    std::array<UnitDamageStats*, kUnitRecordsByValue> _unitRecordsByValue{};
    GameResultData::MinionStatsMap _minionDamageStats;
    float _gameStartTime = 0;
    float _gameElapsedTime = 0;
    bool _isGameTimeActive = false;
    int32_t _lastSurviveCheckIndex = 0;
    SurviveMinutesEventData _surviveEventData;
    bool _isGameActive = false;
    bool _isPerfectClear = true;
    bool _isPunchKingMode = false;
};

}  // namespace cb
