// The rows of the patrol's tables and its saved record.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"

namespace cb {

// Hourly idle rewards, or the rewards of a fast patrol.
CB_ENUM(EPatrolType, int32_t, Normal = 0, Fast = 1)

// One row of the patrol reward table. Several rows may pay one currency; their amounts add up.
struct PatrolRewardDataSO {
    int32_t patrolRewardID = 0;
    ECurrencyType currencyType = ECurrencyType::None;
    EPatrolType patrolType = EPatrolType::Normal;
    int32_t baseAmount = 0;             // per hour, or per fast patrol
    int32_t increaseAmount = 0;         // extra per completed step of cleared stages
    int32_t stageIncreaseInterval = 0;  // cleared stages per step
    FIELDS(patrolRewardID, currencyType, patrolType, baseAmount, increaseAmount, stageIncreaseInterval)
};

// How many chips and equipment items one fast patrol pays, drawn by weight.
struct FastPatrolRewardDataSO {
    struct RewardWeightEntry {
        int32_t count = 0;
        int32_t weight = 0;
        FIELDS(count, weight)
    };

    std::vector<RewardWeightEntry> _chipRewardWeights{{0, 5}, {1, 40}, {2, 30}, {3, 20}, {4, 5}};
    std::vector<RewardWeightEntry> _equipmentRewardWeights{{1, 100}};
    FIELDS(_chipRewardWeights, _equipmentRewardWeights)

    const std::vector<RewardWeightEntry>& ChipRewardWeights() const { return _chipRewardWeights; }
    const std::vector<RewardWeightEntry>& EquipmentRewardWeights() const { return _equipmentRewardWeights; }
    float AverageChipCount() const { return Average(_chipRewardWeights); }
    float AverageEquipmentCount() const { return Average(_equipmentRewardWeights); }

    int32_t GetRandomChipCount() const { return GetWeightedRandomCount(_chipRewardWeights); }
    int32_t GetRandomEquipmentCount() const { return GetWeightedRandomCount(_equipmentRewardWeights); }

    // An empty list gives 1; weights that sum below 1 give the first entry's count.
    static int32_t GetWeightedRandomCount(const std::vector<RewardWeightEntry>& entries);
    static float Average(const std::vector<RewardWeightEntry>& entries);
};

// The "patrol" save document. Dates are 64-bit binary date values; 0 means unset.
struct PatrolSaveDataType {
    int64_t lastPatrolCheckTime = 0;
    int32_t todayFastPatrolCount = 0;
    int32_t todayAdFastPatrolCount = 0;
    int64_t lastDailyResetDate = 0;
    int32_t totalPatrolRewardClaimCount = 0;
    int32_t patrolChipRewardClaimCount = 0;
    int32_t membershipActivationAccumulatedMinutes = 0;
    FIELDS(lastPatrolCheckTime, todayFastPatrolCount, todayAdFastPatrolCount, lastDailyResetDate,
           totalPatrolRewardClaimCount, patrolChipRewardClaimCount, membershipActivationAccumulatedMinutes)
};

}  // namespace cb
