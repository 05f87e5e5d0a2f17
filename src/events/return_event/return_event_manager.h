// The returning-player event: for a player whom the game server reports as back after an absence,
// seven days of attendance rewards, missions grouped by event day that earn event points, and point
// milestones. The server decides who returns and until when; the device counts the missions,
// performs every claim and keeps the record, which it saves at once after every change.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "engine/values/time_span.h"
#include "events/return_event/return_event_records.h"

namespace cb {

class Chip;
class ServerTimeManager;
class SkinManager;
class UnitSkinManager;
class SkinDataSO;
struct BattlePassProgressSaveData;
struct DailyQuestConditionEventData;
struct EmptyEventData;
struct GameOverEventData;
struct StageEventData;
struct UnitSkinDataSO;

class ReturnEventManager : public BaseManager {
public:
    using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;
    using Chips = std::vector<std::shared_ptr<Chip>>;
    static constexpr int32_t CurrentSchemaVersion = 1;
    static constexpr int32_t kEventDays = 7;
    static constexpr const char* kQuestTable = "ReturnMissionQuestData";
    static constexpr const char* kQuestTablePath = "JsonFiles/ReturnMissionQuestData";
    static constexpr const char* kRewardTable = "ReturnMissionRewardData";
    static constexpr const char* kRewardTablePath = "JsonFiles/ReturnMissionRewardData";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ---- the frame
    // True once per server day while the event runs: the attendance screen is due.
    bool TryConsumeDailyAttendancePopup();
    // Starts the event for a player whom the server marked as returning.
    void TryActivateForReturningUser();
    bool IsActivated() const { return _saveData->activatedDate != 0; }
    // False before activation; afterwards whether the server's expiry has been reached.
    bool IsExpired() const;
    // Marks and logs the event's first opening; later calls do nothing.
    void TryLogFirstEventOpen();
    int32_t GetCurrentEventDay() const;
    engine::TimeSpan GetRemainingTime() const;
    engine::DateTime GetEventEndDate() const;
    int32_t GetDaysSinceActivation() const;
    bool AreAllAttendanceRewardsClaimed() const;
    BattlePassProgressSaveData GetBattlePassProgressData() const;

    const std::vector<ReturnMissionRewardDataData>& AllMilestones() const { return _allMilestones; }
    const std::vector<ReturnMissionRewardDataData>& AttendanceRewards() const { return _attendanceRewards; }
    int32_t TotalPassExp() const { return _saveData->totalPassExp; }
    bool IsPremiumUnlocked() const { return false; }
    const ReturnEventSaveData& SaveData() const { return *_saveData; }

    // ---- progress
    std::vector<ReturnMissionQuestDataData> GetQuestsByDay(int32_t day) const;
    const ReturnEventQuestProgress* GetQuestProgress(int32_t questId) const;
    std::vector<int32_t> GetAvailableDays() const;
    const ReturnMissionRewardDataData* GetAttendanceReward(int32_t day) const;
    bool IsAttendanceClaimed(int32_t day) const;
    bool CanClaimAttendance(int32_t day) const;
    bool IsMilestoneClaimed(int32_t index, int32_t trackIndex) const;
    bool HasClaimableQuestRewardForDay(int32_t day) const;
    bool HasClaimableQuestReward() const;
    bool HasClaimableMilestone() const;
    bool HasClaimableAttendance() const;
    bool HasClaimableMissionTab() const { return HasClaimableQuestReward() || HasClaimableMilestone(); }
    // A quest, milestone or attendance reward can be claimed.
    bool HasAnyClaimableReward() const;

    // ---- claims; each is true when it granted something
    bool ClaimQuestReward(int32_t questId);
    bool ClaimMilestoneReward(int32_t milestoneIndex, int32_t trackIndex,
                              std::optional<Rewards>& obtainedRewards, Chips& generatedChips);
    bool ClaimAttendanceReward(int32_t day, std::optional<Rewards>& obtainedRewards, Chips& generatedChips);
    bool ClaimAllAttendanceRewards(std::optional<Rewards>& obtainedRewards, Chips& generatedChips);

    engine::Signal<> OnProgressChanged;

    // For tests: the tables as rows.
    void UseTablesForTest(std::vector<ReturnMissionQuestDataData> quests,
                          std::vector<ReturnMissionRewardDataData> rewards);

private:
    // ---- the frame
    void LoadData();
    engine::Task<> LoadSaveDataAsync();
    engine::Task<> SaveDataAsync();
    void SubscribeToEvents();
    void UnsubscribeFromEvents();
    bool IsNewbieInProgress() const;
    void AddMissingProgressEntries();
    void TakeRows(std::vector<ReturnMissionQuestDataData> quests,
                  std::vector<ReturnMissionRewardDataData> rewards);
    engine::DateTime Now() const;
    int64_t TodayEncoded() const;
    void NotifyProgress();
    void NotifyAndSave();
    void OnGameOver(const GameOverEventData&);

    // ---- progress and claims
    ReturnEventQuestProgress* ProgressOf(int32_t questId);
    bool AdvanceMission(const ReturnMissionQuestDataData& row, int32_t amount);
    void AdvanceConditionMissions(EDailyQuestCondition condition, int32_t amount);
    void SetReachMissionProgress(EDailyQuestCondition condition, int32_t reachedValue);
    void OnDailyConditionUpdated(const DailyQuestConditionEventData& data);
    void OnPunchKingChallengeUsed();
    void OnRaceTowerEntered();
    void OnGuildRaidEntered();
    void OnVanguardTierChanged(const EmptyEventData&);
    void OnArkStageCompleted(const StageEventData& data);
    void TryCountDailyLogin();
    void SyncVanguardTierProgress();
    bool Grant(const ReturnMissionRewardDataData& row, Rewards& granted, Chips& chips) const;
    void RecordClaim(const std::string& kind, int32_t id, int32_t rewardType, int32_t rewardAmount,
                     bool grantSucceeded);
    void TryLogFirstRewardClaim(const std::string& rewardKind);
    void TryAutoEquipFirstAttendanceSkin(int32_t day, const Rewards& obtainedRewards);
    static engine::Task<> AutoEquipSkinsAsync(Rewards obtainedRewards);
    static engine::Task<> TryUnlockAndEquipHeroWeaponSkinAsync(engine::Ref<SkinManager> skinManager,
                                                               std::vector<const SkinDataSO*> group);
    static engine::Task<> TryUnlockAndEquipUnitSkinAsync(engine::Ref<UnitSkinManager> unitSkinManager,
                                                         std::vector<const UnitSkinDataSO*> group);

    // The conditions counted from their own sources, whose daily-quest reports are ignored.
    static const std::set<EDailyQuestCondition> _dedicatedConditions;
    std::vector<ReturnMissionQuestDataData> _allQuests;
    std::vector<ReturnMissionRewardDataData> _allMilestones, _attendanceRewards;
    std::shared_ptr<ReturnEventSaveData> _saveData = std::make_shared<ReturnEventSaveData>();
    engine::Ref<ServerTimeManager> _serverTimeManager;
    bool _hasPendingChanges = false;
    bool _subscribed = false;
    bool _tablesForTest = false;
};

}  // namespace cb
