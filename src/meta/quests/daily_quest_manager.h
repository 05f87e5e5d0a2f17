// Daily quests with their reset on server time, and the lifetime counter of every quest condition.
// Every feature reports what the player did through UpdateQuestProgress: it advances today's
// quests, the lifetime counters, and is republished as DailyQuestConditionUpdated for the other
// quest lists (beginner training, returning players) that read the same vocabulary.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/events/event_payloads.h"
#include "core/managers/base_manager.h"
#include "engine/records/fields.h"
#include "engine/values/date_time.h"
#include "engine/values/enum_names.h"

namespace cb {

enum class ECurrencyType : int32_t;
class ServerTimeManager;
struct TreasureBoxRewardClaimedEventData;

// The condition vocabulary of every quest list of the game. Stored in tables and saves; values never
// change. 2009 has two names.
// clang-format off
CB_ENUM(EDailyQuestCondition, int32_t, None = 0,
        ConsumeStamina = 1001, EarnGold = 1002, SpendGold = 1003, EarnGem = 1004, EarnExp = 1005, SpendGem = 1006,
        KillEnemies = 2001, KillElites = 2002, KillBosses = 2003, CompleteWaves = 2004, CompleteStages = 2005,
        ChallengeEliteStage = 2006, ChallengeLuckyStage = 2007, ChallengeNormalStage = 2008,
        ChallengeSwarmStage = 2009, ChallengeHorde = ChallengeSwarmStage, ChallengeSimul = 2010,
        ChallengeArk = 2011, ClearArkStage = 2012, ChallengeRaceTower = 2013,
        PlayerLevelUp = 3001, UnitUpgrade = 3002, HeroUpgrade = 3003, ChipSynthesis = 3004,
        EquipmentEnhance = 3005, RefineEquipment = 3006, BunkerUpgrade = 3007, ChipRefine = 3008,
        ClaimTreasureBox = 4001, DrawGacha = 4002, SelectCard = 4003, DrawEpicGacha = 4004,
        ObtainEpicChip = 4005, QuickPatrol = 4006,
        WatchAds = 5001, LoginDaily = 5002, ClaimSupplyStamina = 5003, ClaimDoubleReward = 5004,
        PerfectClear = 6001, SurviveMinutes = 6002, RaceTowerGetReward = 6003, VanguardRank = 6004,
        CurtainCallEventCount = 7001, LuckyRollEventCount = 7002, LuckyMinionEventCount = 7003,
        BurgerPyramidEventCount = 7004, EliteStageClear = 8003, LuckyStageClear = 8004,
        LuckyDungeonEnemySlain = 8101, LuckyDungeonEquipmentGet = 8102,
        ClanChat = 9001, ClanContribution = 9002, ClanShopPurchase = 9003, GuildRaidEnter = 9004)
// clang-format on

// One quest row of the packed table DailyQuestData.
struct DailyQuestDataSO {
    int32_t questID = 0;
    std::string questDescription;  // a text key
    EDailyQuestCondition questCondition = EDailyQuestCondition::None;
    int32_t targetValue = 0;
    ECurrencyType rewardType{};
    int32_t rewardAmount = 0;
    bool isActive = false;
    FIELDS(questID, questDescription, questCondition, targetValue, rewardType, rewardAmount, isActive)
};
using DailyQuestData = DailyQuestDataSO;

// The saved progress of one quest today.
struct DailyQuestProgress {
    int32_t questID = 0;
    int32_t currentProgress = 0;  // may pass the target by the last report
    int32_t targetValue = 1;
    bool isCompleted = false;
    bool isRewardClaimed = false;
    int64_t startTime = 0;       // binary date value
    int64_t completionTime = 0;  // binary date value, 0 while open
    FIELDS(questID, currentProgress, targetValue, isCompleted, isRewardClaimed, startTime, completionTime)

    void InitializeStartTime();
    // Adds the amount, saturating; completes the entry once the target is reached.
    void UpdateProgress(int32_t amount);
    bool CanClaimReward() const { return isCompleted && !isRewardClaimed; }
    void ClaimReward();
    void Reset();
};

struct CumulativeCountEntry {
    int32_t conditionType = 0;
    int32_t totalCount = 0;
    FIELDS(conditionType, totalCount)
};

// The lifetime count of every reported condition, one entry per condition in first-report order.
struct CumulativeTrackingData {
    std::vector<CumulativeCountEntry> counts;
    FIELDS(counts)

    int32_t GetCount(EDailyQuestCondition condition) const;
    // Adds the amount to the condition's entry (made at 0 when missing), saturating at the 32-bit
    // limits so that a lifetime of gold cannot wrap round.
    void AddCount(EDailyQuestCondition condition, int32_t amount);
    void InvalidateCache() { _countCache.reset(); }
    void Reset();

private:
    CumulativeCountEntry* Find(EDailyQuestCondition condition) const;
    mutable std::optional<std::unordered_map<int32_t, size_t>> _countCache;  // condition to position
};

// Today's state in memory.
struct DailyQuestSaveData {
    std::vector<DailyQuestProgress> questProgress;
    int64_t lastResetDate = 0;  // binary date value of the day of the last reset; 0 = never
    bool hasDailyLogin = false;

    DailyQuestProgress* GetQuestProgress(int32_t questID);
    void SetQuestProgress(const DailyQuestProgress& progress);
    void ResetAllProgress();
    void InitializeWithServerTime();
};

// The "dailyquest" save document.
struct DailyQuestSaveDataType {
    std::vector<DailyQuestProgress> dailyQuestProgress;
    int64_t dailyQuestLastResetDate = 0;
    bool dailyQuestHasDailyLogin = false;
    CumulativeTrackingData cumulativeTrackingData;
    FIELDS(dailyQuestProgress, dailyQuestLastResetDate, dailyQuestHasDailyLogin, cumulativeTrackingData)
};

class DailyQuestManager : public BaseManager {
public:
    static constexpr std::string_view kTablePath = "DailyQuestData";
    static constexpr std::string_view kDailyPassId = "DailyBattlePass";

    DailyQuestManager();

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // The one way in which progress enters the daily quests, the lifetime counters and the feed.
    void UpdateQuestProgress(EDailyQuestCondition condition, int32_t amount);
    // Grants the reward of a completed, unclaimed quest; true when granted.
    bool ClaimQuestReward(int32_t questID);

    // The rows to show: without hero upgrade rows while the hero is at maximum, without unit upgrade
    // rows while every unit is.
    std::vector<const DailyQuestData*> ActiveQuests() const;
    DailyQuestProgress* GetQuestProgress(int32_t questID) const;
    // The counted row with this id, or null.
    const DailyQuestData* GetQuestData(int32_t questID) const;
    // The live entry list, which the badge service scans.
    const std::vector<DailyQuestProgress>& GetAllQuestProgress() const;
    engine::DateTime LastResetDate() const;
    bool HasDailyLogin() const;

    // Today's progress of the first active row with the condition, or the lifetime value.
    int32_t GetConditionProgress(EDailyQuestCondition condition, bool cumulative) const;

    engine::Task<> LoadFromSaveData(std::vector<DailyQuestProgress> questProgress, int64_t lastResetDate,
                                    bool hasDailyLogin,
                                    std::shared_ptr<CumulativeTrackingData> cumulativeData);
    engine::Task<> LoadSaveData(std::shared_ptr<DailyQuestSaveData> saveData);
    engine::Task<> ResetToDefaultValues();
    engine::Task<> SavePendingChangesAsync();
    const DailyQuestSaveData& GetSaveData() const { return *_saveData; }
    void LoadCumulativeData(std::shared_ptr<CumulativeTrackingData> data);
    const CumulativeTrackingData& GetCumulativeTrackingData() const { return *_cumulativeData; }
    // The record of the "dailyquest" kind, holding the live lists.
    std::shared_ptr<DailyQuestSaveDataType> BuildSaveRecord() const;

    // Debug facilities.
    void ManualDailyReset();
    void TestStaminaConsumption(int32_t amount);
    void PrintAllQuestProgress() const;

    // For tests: rows in place of the packed table.
    void SetQuestTable(std::vector<DailyQuestData> rows);

    static bool IsFrequentInGameCondition(EDailyQuestCondition condition);
    static bool IsExternalCumulativeCondition(EDailyQuestCondition condition);

private:
    void Update() override;

    void LoadDailyQuestData();
    void RebuildActiveQuests();
    bool IsQuestValid(const DailyQuestData& row) const;
    void UpdateSingleQuestProgress(const DailyQuestData& row, int32_t amount, bool frequent);
    int32_t GetCumulativeProgress(EDailyQuestCondition condition) const;
    int32_t GetDailyProgress(EDailyQuestCondition condition) const;
    void UpdateLoginQuest();
    engine::Task<> InitializeQuestProgress();
    engine::Task<> WaitForSaveDataManagerLoadAsync();
    engine::Task<> PerformDailyReset();
    void CheckAndProcessOfflineDailyReset();
    void CheckDailyReset();
    bool CheckInitializationStatus();
    engine::Task<> SaveQuestProgressAsync();
    void RequestSave();
    engine::Task<engine::Ref<ServerTimeManager>> WaitForServerTimeManagerAsync();
    engine::DateTime ServerNow() const;

    template <bool Add>
    void ForEachListener();
    void SubscribeListeners();
    void UnsubscribeListeners();
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnEnemyDied(const EnemyEventData& data);
    void OnWaveCompleted();
    void OnStageStarted(const StageEventData& data);
    void OnStageCompleted(const StageEventData& data);
    void OnPlayerLevelChanged(const PlayerLevelChangedData& data);
    void OnUnitUpgradeCompleted(const UnitUpgradeCompletedEventData& data);
    void OnHeroUpgradeCompleted(const HeroUpgradeEventData& data);
    void OnEquipmentRefinementCompleted();
    void OnBunkerUpgradeCompleted();
    void OnTreasureBoxRewardClaimed(const TreasureBoxRewardClaimedEventData& data);
    void OnPatrolRewardClaimed(const PatrolRewardEventData& data);
    void OnChipObtainedEpicOrHigher();
    void OnAdWatched(const AdWatchedEventData& data);
    void OnSupplyStaminaClaimed();
    void OnDoubleRewardClaimed();
    void OnSurviveMinutes(const SurviveMinutesEventData& data);
    void OnGameOver(const GameOverEventData& data);

    std::vector<DailyQuestData> _allQuests;
    std::vector<const DailyQuestData*> _activeQuests;
    std::shared_ptr<DailyQuestSaveData> _saveData;
    engine::DateTime _lastResetCheck;
    engine::Ref<ServerTimeManager> _serverTimeManager;
    bool _hasPendingChanges = false;
    bool _offlineResetChecked = false;
    std::shared_ptr<CumulativeTrackingData> _cumulativeData;
};

}  // namespace cb
