// The beginner training: a 14-day event that every account runs once, from the UTC date of its
// first start. Its quests open day by day (days 1 to 7) and read their progress from the daily
// quests' lifetime values; claimed quests give pass EXP that climbs a track of free and premium
// milestone rewards, the premium ones after the track is bought once.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/records/fields.h"
#include "engine/values/date_time.h"
#include "engine/values/enum_names.h"
#include "engine/values/ordered_map.h"
#include "engine/values/time_span.h"

namespace cb {

enum class ECurrencyType : int32_t;
enum class EDailyQuestCondition : int32_t;
class Chip;
class Equipment;
class DailyQuestManager;
class ServerTimeManager;
struct BattlePassProgressSaveData;
struct DailyQuestConditionEventData;
struct GameOverEventData;

// clang-format off
CB_ENUM(ENewbieTrainingCondition, int32_t, None = 0, LoginDaily = 1, PlayerLevel = 2, NormalStageClear = 3,
        EliteStageClear = 4, GreedDungeonClear = 5, CorruptedZoneEnter = 6, EquipmentEnhance = 7,
        EquipmentOptionChange = 8, SkillUpgrade = 9, HeroUpgrade = 10, BunkerUpgrade = 11, ChipSynthesize = 12,
        EpicChipObtain = 13, PrecisionCapsuleOpen = 14, DiamondSpend = 15, StaminaSupplyClaim = 16,
        QuickPatrol = 17, DoubleRewardClaim = 18)
// clang-format on

CB_ENUM(ENewbieRewardType, int32_t, None = 0, Normal = 1, Premium = 2)

// One quest of the packed table NewbieTrainingData.
struct NewbieTrainingDataSO {
    int32_t index = 0;
    int32_t dayIndex = 0;
    std::string missionName;  // a text key with {0} for requiredValue
    ENewbieTrainingCondition condition = ENewbieTrainingCondition::None;
    int32_t requiredValue = 0;
    bool isCumulative = false;
    int32_t passExp = 0;
    FIELDS(index, dayIndex, missionName, condition, requiredValue, isCumulative, passExp)
};

// One milestone of the packed table NewbieTrainingRewardData; Normal rows are the free track.
struct NewbieTrainingRewardDataSO {
    int32_t index = 0;
    ENewbieRewardType newbieRewardType = ENewbieRewardType::None;
    int32_t requiredPoints = 0;
    ECurrencyType rewardType{};
    int32_t rewardAmount = 0;
    FIELDS(index, newbieRewardType, requiredPoints, rewardType, rewardAmount)
};

struct NewbieTrainingQuestProgress {
    int32_t questId = 0;
    int32_t current = 0;
    bool isCompleted = false;
    bool isRewardClaimed = false;
    FIELDS(questId, current, isCompleted, isRewardClaimed)
};

// The "newbietraining" save document.
struct NewbieTrainingSaveData {
    int64_t eventStartDate = 0;  // binary date value of the first day, 0 = not started
    int32_t totalPassExp = 0;
    std::vector<NewbieTrainingQuestProgress> questProgress;
    std::vector<int32_t> claimedMilestoneIndices;
    bool isPremiumUnlocked = false;
    std::vector<int32_t> claimedPremiumMilestoneIndices;
    int64_t lastUpdateTime = 0;
    FIELDS(eventStartDate, totalPassExp, questProgress, claimedMilestoneIndices, isPremiumUnlocked,
           claimedPremiumMilestoneIndices, lastUpdateTime)
};

class NewbieTrainingManager : public BaseManager {
public:
    using CurrencyMap = engine::OrderedMap<ECurrencyType, int32_t>;

    static constexpr int32_t EventDurationDays = 14;
    static constexpr int32_t kLastQuestDay = 7;
    static constexpr int32_t kFreeTrack = 0, kPremiumTrack = 1;
    static constexpr std::string_view kQuestTablePath = "NewbieTrainingData";
    static constexpr std::string_view kRewardTablePath = "NewbieTrainingRewardData";
    static constexpr std::string_view kPassTypeId = "NewbieTraining";

    NewbieTrainingManager();

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    const std::vector<NewbieTrainingRewardDataSO>& AllMilestones() const { return _allMilestones; }
    // The first milestone of that index; null without one.
    const NewbieTrainingRewardDataSO* FindMilestone(int32_t index) const;
    // Reached, not yet claimed on that track, and for the premium track, the premium bought.
    bool CanClaimMilestone(const NewbieTrainingRewardDataSO& row, int32_t trackIndex) const;
    const std::vector<NewbieTrainingDataSO>& AllQuests() const { return _allQuests; }
    std::vector<const NewbieTrainingDataSO*> GetQuestsByDay(int32_t day) const;
    std::vector<int32_t> GetAvailableDays() const;
    NewbieTrainingQuestProgress* GetQuestProgress(int32_t questId);
    const NewbieTrainingQuestProgress* GetQuestProgress(int32_t questId) const;
    std::shared_ptr<NewbieTrainingSaveData> GetSaveData() const { return _saveData; }
    int32_t TotalPassExp() const { return _saveData->totalPassExp; }
    bool IsPremiumUnlocked() const { return _saveData->isPremiumUnlocked; }

    // The open day, 1 to 7.
    int32_t GetCurrentEventDay() const;
    engine::DateTime GetEventEndDate() const;
    bool IsExpired() const;
    engine::TimeSpan GetRemainingTime() const;

    bool IsMilestoneClaimed(int32_t index, int32_t trackIndex) const;
    bool IsAllRewardsClaimed() const;
    BattlePassProgressSaveData GetBattlePassProgressData() const;

    void UpdateQuestProgress(ENewbieTrainingCondition condition, int32_t amount);
    void UpdateLoginQuest();
    void SyncAllQuests();
    bool ClaimQuestReward(int32_t questId);
    // The grant comes first: a refused grant records nothing and returns false.
    bool ClaimMilestoneReward(int32_t milestoneIndex, int32_t trackIndex,
                              std::optional<CurrencyMap>& obtainedRewards,
                              std::vector<std::shared_ptr<Chip>>& generatedChips);
    void UnlockPremium();

    static EDailyQuestCondition MapToDailyCondition(ENewbieTrainingCondition condition);
    static ENewbieTrainingCondition MapToNewbieCondition(EDailyQuestCondition condition);
    static bool IsInternalCounterCondition(ENewbieTrainingCondition condition);

    // For tests: rows in place of the packed tables.
    void SetTables(std::vector<NewbieTrainingDataSO> quests,
                   std::vector<NewbieTrainingRewardDataSO> milestones);

private:
    void LoadTables();
    engine::Task<> LoadSaveAsync();
    void EnsureQuestEntries();
    engine::Task<> SaveDataAsync();
    void StartSave();
    engine::DateTime Now() const;
    engine::DateTime StartDate() const;

    // Re-reads one quest from the lifetime value of its condition; true when it changed.
    bool RefreshQuest(const NewbieTrainingDataSO& row);
    void RefreshQuestProgress(ENewbieTrainingCondition condition);
    void FinishRefresh(bool changed);
    void OnDailyConditionUpdated(const DailyQuestConditionEventData& data);
    void OnGameOver(const GameOverEventData& data);

    std::vector<NewbieTrainingDataSO> _allQuests;
    std::vector<NewbieTrainingRewardDataSO> _allMilestones;
    std::shared_ptr<NewbieTrainingSaveData> _saveData;
    engine::Ref<ServerTimeManager> _serverTimeManager;
    engine::Ref<DailyQuestManager> _dailyQuestManager;
    bool _hasPendingChanges = false;
};

}  // namespace cb
