// The duel mode's idle income: patrol time piles up from the last claim to a cap (8 hours, more
// with a patrol module) and pays the hourly rows for every whole hour, rising with the tier; up to
// four fast patrols, one regained every six hours, pay the fast rows at once. Both clocks start
// with the season.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/date_time.h"
#include "engine/values/time_span.h"
#include "meta/patrol/patrol_records.h"
#include "player/currency/currency_type.h"
#include "server/services/vanguard_tier.h"

namespace cb {

class CurrencyManager;
class ServerTimeManager;
struct VanguardSaveData;

struct VanguardPatrolDataSO {
    int32_t patrolRewardID = 0;
    ECurrencyType currencyType = ECurrencyType::None;
    EPatrolType patrolType = EPatrolType::Normal;
    int32_t baseAmount = 0;
    int32_t increaseAmount = 0;
    int32_t tierIncreaseInterval = 0;
    FIELDS(patrolRewardID, currencyType, patrolType, baseAmount, increaseAmount, tierIncreaseInterval)
};

class VanguardPatrolService {
public:
    static constexpr int32_t DefaultMaxAccumulationHours = 8;
    static constexpr int32_t RewardIntervalHours = 1;
    static constexpr int32_t MaxFastPatrolChargesValue = 4;
    static constexpr int32_t FastPatrolChargeHours = 6;
    static constexpr std::string_view RowFolder = "ScriptableObjects/VanguardPatrolData";

    using Rewards = std::map<ECurrencyType, int32_t>;

    VanguardPatrolService(std::function<VanguardSaveData*()> getSaveData, std::function<void()> save,
                          std::function<ServerTimeManager*()> getServerTimeManager,
                          std::function<CurrencyManager*()> getCurrencyManager,
                          std::function<EVanguardTier()> getTier, std::function<int32_t()> getMaxAccumHours,
                          std::vector<VanguardPatrolDataSO> rows);

    int32_t MaxFastCharges() const { return MaxFastPatrolChargesValue; }
    int32_t MaxAccumHours() const;
    void InitializePatrolTimer(engine::DateTime seasonStart);
    void UpdateFastPatrolCharges();
    int32_t GetRemainingFastPatrolCharges();
    engine::TimeSpan GetTimeUntilNextCharge() const;
    engine::TimeSpan GetAccumulatedTime() const;
    Rewards CalculateHourlyRewards() const;
    // Whole hours of patrol times each patrol row's amount per hour; empty before the first hour.
    Rewards CalculateAccumulatedRewards() const;
    Rewards ClaimAccumulatedRewards();
    Rewards ExecuteFastPatrol();
    // Tier steps above Silver 1 in the ladder, 0 for Bronze and Silver.
    static int32_t TierStepsAboveSilver1(EVanguardTier tier);
    static int32_t GetTierBonus(const VanguardPatrolDataSO& row, EVanguardTier tier);

private:
    engine::DateTime Now() const;
    bool Recharge(engine::DateTime now, VanguardSaveData& save, bool saveOnChange);
    Rewards RowsFor(EPatrolType type, int32_t times) const;
    void Pay(const Rewards& rewards);

    std::function<VanguardSaveData*()> _getSaveData;
    std::function<void()> _save;
    std::function<ServerTimeManager*()> _getServerTimeManager;
    std::function<CurrencyManager*()> _getCurrencyManager;
    std::function<EVanguardTier()> _getTier;
    std::function<int32_t()> _getMaxAccumHours;
    std::vector<VanguardPatrolDataSO> _patrolRewardData;
};

}  // namespace cb
