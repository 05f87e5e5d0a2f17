// The idle patrol: rewards that pile up by the hour on the server clock while the player is away,
// up to a cap, collected all at once with a claim; and the fast patrols, instant runs paid with
// stamina, a few a day plus a few more for watching an advert. The reward rules live here; the
// patrol screen only shows and triggers them.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/features/patrol_fill.h"
#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "engine/values/time_span.h"
#include "meta/patrol/patrol_records.h"

namespace cb {

class Chip;
class CurrencyManager;
class Equipment;
class ServerTimeManager;
class TimeManager;
enum class EUnitType : int32_t;
struct TimeEventData;

class PatrolManager : public BaseManager, public PatrolFill {
public:
    using RewardMap = engine::OrderedMap<ECurrencyType, int32_t>;
    using ChipList = std::vector<std::shared_ptr<Chip>>;
    using EquipmentList = std::vector<std::shared_ptr<Equipment>>;

    // A fast patrol's outcome; a refused run is false with everything empty.
    struct FastPatrolResult {
        bool success = false;
        RewardMap rewards;
        ChipList chips;
        EquipmentList equipment;
    };

    static constexpr std::string_view kRewardTablePath = "PatrolRewardData";
    static constexpr std::string_view kFastTablePath = "FastPatrolRewardData";
    static constexpr int32_t kUnlimited = 2147483647;
    static constexpr int32_t kMinutesPerHour = 60;
    static constexpr int32_t kHoursPerChipRoll = 4;
    static constexpr int32_t kNormalStageMin = 2000, kNormalStageMax = 3000;
    static constexpr int32_t kEliteStageMin = 3000, kEliteStageMax = 4000;
    // The patrol guide's head start, one hour and ten minutes: the description names it.
    static constexpr int32_t kTutorialPatrolSeconds = 4200;

    PatrolManager();

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ---- Settings (fixed at construction)
    int32_t BaseMaxAccumulationHours = 8;
    int32_t BaseDailyFastPatrols = 3;
    int32_t MaxDailyAdFastPatrols = 5;
    int32_t FastPatrolStaminaCost = 5;

    // ---- Persistent state
    engine::DateTime LastPatrolCheckTime;
    int32_t TodayFastPatrolCount = 0;
    int32_t TodayAdFastPatrolCount = 0;
    engine::DateTime LastDailyResetDate;
    int32_t TotalPatrolRewardClaimCount = 0;
    int32_t PatrolChipRewardClaimCount = 0;  // paid hours not yet used up by a chip roll, 0..3
    int32_t MembershipActivationAccumulatedMinutes = 0;

    // ---- Derived values
    int32_t MaxAccumulationHours() const override;
    int32_t MaxDailyFastPatrols() const;

    // ---- Queries (patrol_rewards.cpp)
    // Server time now minus the check time, within 0 .. the cap.
    engine::TimeSpan GetAccumulatedTime() const override;
    // What a claim would pay now; empty while closed or below one hour.
    RewardMap CalculateAccumulatedRewards();
    // One hour of Normal rewards with the membership bonus, for display.
    RewardMap CalculateHourlyRewards();
    int32_t GetMaxClearedNormalStage() const;
    int32_t GetMaxClearedEliteStage() const;
    static int32_t GetMaxClearedStageInRange(int32_t min, int32_t max, int32_t defaultValue);
    int32_t GetTotalClearedPatrolStages() const;
    int32_t GetBaseHourlyRewardAmount(const PatrolRewardDataSO& rewardData, bool applyMembershipBonus) const;
    int32_t GetStageHourlyRewardAmount(const PatrolRewardDataSO& rewardData, int32_t currentStage,
                                       bool applyMembershipBonus) const;
    int32_t CalculateTotalHourlyReward(const PatrolRewardDataSO& rewardData, int32_t currentStage,
                                       bool applyMembershipBonus) const;
    static bool IsMembershipApplicableCurrency(ECurrencyType currencyType);
    // (paid left, by advert left).
    std::pair<int32_t, int32_t> GetRemainingFastPatrolCounts() const;

    // ---- Commands
    RewardMap ClaimAccumulatedRewards(ChipList& rewardedChips, EquipmentList& rewardedEquipments);
    void AddPatrolTimeForTutorial(int32_t seconds);
    // A new membership with a patrol time benefit began during the current accrual.
    void OnMembershipActivated();

    // ---- Fast patrols (fast_patrol.cpp)
    engine::Task<FastPatrolResult> ExecuteFastPatrol(bool useAd);
    engine::Task<FastPatrolResult> ExecuteFastPatrolBulk(int32_t count, bool useAd);
    RewardMap CalculateFastPatrolRewards();
    RewardMap SplitRandomKitIntoTwoTypes(int32_t amount) const;
    std::vector<ECurrencyType> GetUnlockedUnitKitsForPatrol() const;
    static bool IsHeroUnitForPatrol(EUnitType unitType);

    // ---- Saved state
    void LoadFromSaveData(const PatrolSaveDataType& patrolData);
    void InitializeForFirstTime();
    void ResetToDefaultValues() { InitializeForFirstTime(); }
    PatrolSaveDataType GetPatrolDataForSave() const;
    // Starts a save of the record, as every change does.
    void SaveRecord() const;

    // ---- Reward maps
    static void AddRewardAmount(RewardMap& target, ECurrencyType currency, int32_t amount);
    static void MergeRewardDictionary(RewardMap& target, const RewardMap& source);
    // Amounts are worked out in 64 bits and stop at the 32-bit limits.
    static int32_t ClampToInt(int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    }

    // For tests and tools: rows in place of the packed tables.
    void UseTables(std::vector<PatrolRewardDataSO> rows, std::optional<FastPatrolRewardDataSO> fast);

private:
    void Update() override;

    // Rewards.
    void LoadRewardTables();
    void EnsureTables();
    static bool IsPatrolOpen();
    int32_t MembershipRewardRate() const;
    int32_t MembershipMaxTimeIncrease() const;
    int32_t WholeMinutesAccrued(engine::DateTime now) const;
    int32_t CappedMinutesAccrued(engine::DateTime now) const;
    RewardMap HourRewards(bool bonus, int32_t clearedStages) const;
    void GiveChipReward(RewardMap& rewards, int32_t rolls) const;
    static bool NeedsDetailedRewardHandling(ECurrencyType currency);
    void TryGrantSpecialReward(CurrencyManager& wallet, ECurrencyType currency, int32_t amount,
                               RewardMap& granted, ChipList& chips, EquipmentList& equipment) const;
    void GrantAll(CurrencyManager& wallet, const RewardMap& rewards, RewardMap& granted, ChipList& chips,
                  EquipmentList& equipment) const;
    void DispatchClaimed(EPatrolType type, const RewardMap& granted, bool usedAd, int32_t count) const;

    // Days.
    void OnDailyReset(const TimeEventData& data);
    void CheckMissedDailyReset();
    void ResetDailyCounts(engine::DateTime day);

    // Saving.
    void SavePatrolData() const;
    static void SaveRewardedItemsData(const ChipList& chips, const EquipmentList& equipment);
    void SaveAfterRun(const ChipList& chips, const EquipmentList& equipment) const;

    static engine::DateTime Now();

    std::vector<PatrolRewardDataSO> _rewardRows;
    std::optional<FastPatrolRewardDataSO> _fastTable;
    bool _fullPatrolAnnounced = false;
    bool _subscribed = false;
    engine::Ref<ServerTimeManager> _serverTimeManager;
    engine::Ref<TimeManager> _timeManager;
};

}  // namespace cb
