// The horde dungeon: a theme a day out of five, each a ladder of stages scored by how far a battle
// gets, three challenges a day (more for gems), wave rewards per stage, a weekly season from
// Friday 00:00 UTC, and three daily buffs that change the battle's rules. This manager owns the
// mode's state and rules; the lobby screen and the battle ask it.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "boot/scenes/game_mode_type.h"
#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "modes/dungeons/horde_buff_data.h"
#include "modes/dungeons/horde_dungeon_records.h"
#include "modes/dungeons/horde_ranking_service.h"

namespace cb {

class ServerTimeManager;
struct BaseDamageEventData;
struct GameOverEventData;
struct LevelUpEventData;
struct StageEventData;
struct TimeEventData;
struct UnitEventData;

// The ten wave rewards of a horde stage: a pair at each even level from 2 to 18 and one for the
// clear.
struct HordeRewardDataSO {
    int32_t stageID = 0;
    ECurrencyType rewardType2 = ECurrencyType::Gold;
    int32_t rewardAmount2 = 0;
    ECurrencyType rewardType4 = ECurrencyType::Gold;
    int32_t rewardAmount4 = 0;
    ECurrencyType rewardType6 = ECurrencyType::Gold;
    int32_t rewardAmount6 = 0;
    ECurrencyType rewardType8 = ECurrencyType::Gold;
    int32_t rewardAmount8 = 0;
    ECurrencyType rewardType10 = ECurrencyType::Gold;
    int32_t rewardAmount10 = 0;
    ECurrencyType rewardType12 = ECurrencyType::Gold;
    int32_t rewardAmount12 = 0;
    ECurrencyType rewardType14 = ECurrencyType::Gold;
    int32_t rewardAmount14 = 0;
    ECurrencyType rewardType16 = ECurrencyType::Gold;
    int32_t rewardAmount16 = 0;
    ECurrencyType rewardType18 = ECurrencyType::Gold;
    int32_t rewardAmount18 = 0;
    ECurrencyType clearRewardType = ECurrencyType::Gold;
    int32_t clearRewardAmount = 0;
    FIELDS(stageID, rewardType2, rewardAmount2, rewardType4, rewardAmount4, rewardType6, rewardAmount6,
           rewardType8, rewardAmount8, rewardType10, rewardAmount10, rewardType12, rewardAmount12,
           rewardType14, rewardAmount14, rewardType16, rewardAmount16, rewardType18, rewardAmount18,
           clearRewardType, clearRewardAmount)
};

struct HordeThemeInfo {
    int32_t themeNumber = 0;
    int32_t highestStageID = 0;
    bool isPlayableToday = false;
    engine::TimeSpan timeUntilAvailable;
};

class HordeDungeonManager : public BaseManager {
public:
    using RewardMap = engine::OrderedMap<ECurrencyType, int32_t>;

    static constexpr std::string_view kRewardTablePath = "ScriptableObjects/HordeRewardData";
    static constexpr std::string_view kBuffTablePath = "JsonFiles/HordeBuffData";
    static constexpr int32_t kFirstStageId = 4000;
    static constexpr int32_t kLastStageId = 4999;
    static constexpr int32_t kFirstTheme = 41;
    static constexpr int32_t kLastTheme = 45;
    static constexpr int32_t kThemeCount = kLastTheme - kFirstTheme + 1;
    static constexpr int32_t kStagesPerTheme = 100;
    static constexpr int32_t kRewardCount = 10;
    static constexpr int32_t kClearRewardIndex = 9;
    static constexpr int32_t kCompletedLevel = 20;
    static constexpr int32_t kFirstChallengePrice = 50;
    static constexpr int32_t kChallengePriceStep = 50;
    static constexpr int32_t kInitialStageId = 4101;

    // The horde mode on a stage of 4000 to 4999: only there do the daily buffs reach the battle.
    static bool IsHordeDungeonStage(GameModeType mode, int32_t stageId) {
        return mode == GameModeType::Horde && stageId >= kFirstStageId && stageId <= kLastStageId;
    }
    static bool IsHordeStageId(int32_t stageId) {
        return stageId >= kFirstStageId && stageId <= kLastStageId;
    }
    // Whether the scene service's mode and chosen stage are the horde dungeon's; no without one.
    static bool IsHordeDungeonNow();

    HordeDungeonManager();
    engine::Task<> InitializeAsync() override;
    void Cleanup() override;
    // Tables at hand in place of the packed ones (tests); call before the start.
    void UseTables(std::vector<HordeRewardDataSO> rewardRows, std::vector<HordeBuffData> buffRows);

    // ---- the record (horde_dungeon_save.cpp)
    engine::Task<> LoadDungeonProgressAsync();
    HordeDungeonSaveDataType GetSaveData() const;
    engine::Task<> SaveDungeonProgressAsync();
    void SaveDungeonProgress();
    void MigrateOldRewardData(const HordeDungeonSaveDataType& record);
    HordeDungeonProgress GetDungeonProgress(int32_t stageId);

    // ---- themes and stages (horde_dungeon_themes.cpp)
    int32_t GetTodaysThemeNumber() const;
    int32_t TodaysThemeNumber() const { return GetTodaysThemeNumber(); }
    bool IsThemePlayableToday(int32_t theme) const { return theme == GetTodaysThemeNumber(); }
    // Stage id / 100 equals today's theme number.
    bool IsStagePlayableToday(int32_t stageId) const;
    engine::TimeSpan GetTimeUntilThemeAvailable(int32_t theme) const;
    static int32_t GetThemeNumberFromStageID(int32_t stageId) { return stageId / kStagesPerTheme; }
    // May advance the theme by one stage and save: a cleared stage whose clear reward is claimed
    // gives way to the next.
    int32_t GetThemeHighestStage(int32_t theme);
    int32_t GetTodaysHighestStage() { return GetThemeHighestStage(GetTodaysThemeNumber()); }
    std::vector<HordeThemeInfo> GetAllThemeInfos();
    int32_t GetLowestUnclaimedClearedStageID(int32_t theme);
    // Takes the correction made at load and not yet shown; false with 0, 0 when there is none.
    bool TryGetPendingStageDowngrade(int32_t theme, int32_t& from, int32_t& to);
    static int32_t GetNextStageID(int32_t stageId) { return stageId + 1; }
    bool HasStageData(int32_t stageId) const { return _hordeRewardDataMap.contains(stageId); }
    void UpdateThemeProgress(int32_t stageId);
    void UpdateStageMaxReachedLevel(int32_t stageId, int32_t level);
    int32_t GetStageMaxReachedLevel(int32_t stageId) const;
    static std::string GetThemeName(int32_t theme);
    int32_t CurrentStageID() const { return _currentStageID; }
    int32_t CurrentReachedLevel() const { return _currentReachedLevel; }
    bool IsCurrentStageCompleted() const { return _isCurrentStageCompleted; }
    int32_t CurrentThemeNumber() const { return _currentStageID / kStagesPerTheme; }
    int32_t GetCurrentThemeNumber() const { return CurrentThemeNumber(); }
    // The stage the lobby shows and starts.
    void SelectStage(int32_t stageId);

    // ---- wave rewards (horde_dungeon_themes.cpp)
    const HordeRewardDataSO* GetRewardData(int32_t stageId) const;
    static int32_t GetRequiredLevelForReward(int32_t index);
    static std::pair<ECurrencyType, int32_t> GetRewardByIndex(const HordeRewardDataSO* row, int32_t index);
    bool IsRewardClaimed(int32_t stageId, int32_t index) const;
    bool CanClaimReward(int32_t stageId, int32_t index);
    std::vector<int32_t> GetClaimableRewardIndices(int32_t stageId);
    RewardMap ClaimRewards(int32_t stageId);

    // ---- challenges, visits and weeks (horde_dungeon_days.cpp)
    int32_t CurrentChallenges() const { return _dailyChallenges.currentChallenges; }
    int32_t MaxChallenges() const { return _dailyChallenges.maxChallenges; }
    int32_t UsedChallenges() const { return _dailyChallenges.usedChallenges; }
    bool ConsumeChallenge();
    int32_t GetPurchasePrice() const;
    bool CanPurchaseAdditionalChallenge(int32_t& requiredGems);
    bool CanPurchaseAdditionalChallenge();
    bool PurchaseAdditionalChallenge();
    // The lobby was visited on today's server date (or there is no server clock).
    bool IsLobbyVisitedToday() const;
    bool TryMarkLobbyVisitedToday();
    // Whole seconds to the next Friday 00:00 UTC on the server clock; 0 without one.
    int32_t GetSecondsUntilNextFriday() const;
    bool HasPlayedThisWeek() const { return _weeklyStatus.hasPlayedThisWeek; }
    void MarkPlayedThisWeek();
    engine::Task<> ProcessDailyChallengeResetAsync();
    engine::Task<> ProcessWeeklyRewardResetAsync();
    // Asks the server to enter the horde dungeon and opens its lobby, or a maintenance notice.
    engine::Task<> TryEnterHordeLobbyAsync();

    // ---- scores and tiers (horde_dungeon_scores.cpp)
    bool UpdateStageScore(int32_t stageId, int32_t score);
    int32_t GetStageHighScore(int32_t stageId) const;
    int32_t GetThemeBestScore(int32_t theme) const;
    // True only when a high score of the stage exists and is lower than the score.
    bool CheckIfNewScoreRecord(int32_t stageId, int32_t score) const;
    ETierType HighestAchievedTier() const { return _highestAchievedTier; }
    ETierType GetHighestAchievedTier() const { return _highestAchievedTier; }
    engine::Task<> UpdateHighestAchievedTierAsync(ETierType tier);
    HordeRankingService& RankingService();
    const HordeTierRewardDataSO* GetRankRewardData(ETierType tier, int32_t grade);
    std::map<ECurrencyType, int32_t> GetRankRewards(ETierType tier, int32_t grade);
    const HordeRankRewardDataSO* GetRankRewardData(int32_t rank);
    std::map<ECurrencyType, int32_t> GetRankRewards(int32_t rank);
    int32_t GetRewardIconId(ETierType tier);
    int32_t GetMinClearPoint(ETierType tier, int32_t grade);

    // ---- daily buffs (horde_dungeon_buffs.cpp)
    // The list in force: the cheat list while cheat mode is on, else the day's buffs.
    const std::vector<HordeDailyBuff>& CurrentDailyBuffs() const;
    bool IsBuffSystemInitialized() const { return _isBuffSystemInitialized; }
    std::optional<HordeDailyBuff> GetActiveBuffByEffectType(HordeBuffEffectType type) const;
    bool IsBuffActive(HordeBuffEffectType type) const { return GetActiveBuffByEffectType(type).has_value(); }
    bool IsBuffActive(int32_t buffId) const;
    int32_t GetBuffValueByEffectType(HordeBuffEffectType type) const;
    void UpdateDailyBuffsFromServer(const std::vector<int32_t>& buffIds);
    engine::Task<> RefreshDailyBuffsFromServerAsync();
    bool CanRefreshPersonalBuffs();
    bool RefreshPersonalBuffs();
    bool IsPersonalBuffValidForToday() const;
    bool ShouldShowBuffPopupForCurrentStage() const;
    bool CanShowBuffPopupToday() const;
    void MarkBuffPopupShownToday();
    void LoadDailyBuffSaveData() { UpdateCurrentDailyBuffsList(); }
    engine::OrderedMap<int32_t, HordeBuffData> GetAllBuffData() const;
    const HordeBuffData* GetBuffData(int32_t buffId) const;
    // The debug tools' own list, which replaces the day's buffs while on.
    void EnableCheatBuffMode() { _cheatBuffModeEnabled = true; }
    void DisableCheatBuffMode() { _cheatBuffModeEnabled = false; }
    bool IsCheatBuffModeEnabled() const { return _cheatBuffModeEnabled; }
    bool AddCheatBuff(int32_t buffId, HordeBuffLevel level);
    bool RemoveCheatBuff(int32_t buffId);
    void ClearCheatBuffs() { _cheatBuffs.clear(); }
    std::vector<HordeDailyBuff> GetCheatBuffs() const { return _cheatBuffs; }

    // ---- the buffs in battle (horde_dungeon_battle.cpp)
    bool IsHordeDungeonContext() const;
    void OnUnitAttack(EUnitType unitType);
    void OnEnemyKilled();
    void OnCriticalHit(EUnitType unitType);
    int32_t GetAttackCountDamageBonus(EUnitType unitType) const;
    int32_t GetKillCountDamageBonus() const;
    int32_t GetLevelUpDamageBonus() const;
    bool IsHealthMaintainBuffActivated() const;
    int32_t GetHealthMaintainDamageBonus() const;
    int32_t GetCriticalHitDamageBonus(EUnitType unitType) const;
    // Takes every critical stack of the unit type: a hit asks once.
    int32_t ConsumeCriticalHitStacks(EUnitType unitType);
    int32_t GetUnitPromotionCount(EUnitType unitType) const;
    int32_t GetPromotionCooldownReduction(EUnitType unitType) const;
    std::vector<EUnitType> GetOverlappingRaceUnits() const;
    bool IsUnitInOverlappingRace(EUnitType unitType) const;
    std::vector<EUnitType> GetNonOverlappingRaceUnits() const;
    bool IsUnitInMiddleSlots(EUnitType unitType) const;
    std::vector<EUnitType> GetMiddleSlotUnits() const;
    int32_t GetOtherUnitsCardSelectionTotal(EUnitType excludeUnitType) const;
    void ApplyNonOverlapTypeCooldownBuff();
    void ResetAttackCounts();
    void ResetKillCounts();
    void ResetLevelUpCounts();
    void ResetHealthMaintainTracking();
    void ResetCriticalHitStacks();

private:
    void OnDestroy() override;
    void LoadRewardTable();
    void InitializeThemeSystem();
    void ApplyThemeProgresses(const std::vector<HordeThemeProgressSaveData>& saved);
    bool StageExistsForProgress(int32_t stageId) const;
    void MarkRewardClaimed(int32_t stageId, int32_t index);
    std::optional<engine::DateTime> Now() const;
    std::optional<engine::DateTime> Today() const;
    void InitializeBuffSystem();
    void UpdateCurrentDailyBuffsList();
    std::vector<int32_t> GeneratePersonalBuffs();
    int32_t SelectRandomBuffByLevel(HordeBuffLevel level, const std::vector<int32_t>& excluded);
    void StoreBuffRows(std::vector<HordeBuffData> rows);
    void ResetBattleCounters();
    void OnLevelUpForHealthMaintain(int32_t level);
    void Subscribe();
    void Unsubscribe();

    void OnStageStarted(const StageEventData& data);
    void OnLevelUp(const LevelUpEventData& data);
    void OnStageCompleted(const StageEventData& data);
    void OnGameOver(const GameOverEventData& data);
    void OnBaseDamaged(const BaseDamageEventData& data);
    void OnUnitSpawned(const UnitEventData& data);
    void OnDailyReset(const TimeEventData& data);
    void OnWeeklyReset(const TimeEventData& data);

    engine::Ref<HordeRankingService> _rankingService;
    engine::Ref<ServerTimeManager> _serverTimeManager;
    bool _tablesGiven = false;

    // The record's parts.
    std::map<int32_t, HordeRewardDataSO> _hordeRewardDataMap;
    std::map<int32_t, int32_t> _themeProgressMap;
    std::map<int32_t, std::pair<int32_t, int32_t>> _pendingStageDowngrades;
    HordeDailyChallengesSaveData _dailyChallenges;
    HordeWeeklyStatusSaveData _weeklyStatus;
    std::vector<HordeRewardStatusSaveData> _rewardStatusList;
    std::map<int32_t, int32_t> _stageHighScores;
    std::map<int32_t, int32_t> _stageMaxReachedLevels;
    engine::DateTime _themeRotationBaseDate;
    engine::DateTime _lastBuffPopupShowDate = engine::DateTime::MinValue();
    ETierType _highestAchievedTier = ETierType::None;
    int32_t _currentStageID = kInitialStageId;
    int32_t _currentReachedLevel = 0;
    bool _isCurrentStageCompleted = false;

    // The buffs.
    // In the table's order, which the draws walk; a repeated id keeps its first place.
    engine::OrderedMap<int32_t, HordeBuffData> _buffDataMap;
    HordeDailyBuffSaveData _dailyBuffSaveData;
    std::vector<HordeDailyBuff> _currentDailyBuffs;
    bool _isBuffSystemInitialized = false;
    bool _cheatBuffModeEnabled = false;
    std::vector<HordeDailyBuff> _cheatBuffs;

    // One battle's counters.
    std::map<EUnitType, int32_t> _unitAttackCounts;
    std::map<EUnitType, int32_t> _unitAttackBonusStacks;
    int32_t _totalKillCount = 0;
    int32_t _killCountBonusStacks = 0;
    int32_t _totalLevelUpCount = 0;
    int32_t _levelUpBonusStacks = 0;
    bool _healthMaintainConditionMet = true;
    bool _healthMaintainBuffActivated = false;
    int32_t _criticalHitStacks = 0;
    std::map<EUnitType, int32_t> _unitCriticalStacks;
};

}  // namespace cb
