// A membership row: a VIP or VVIP product, time-limited or permanent, with its lasting benefits
// and its daily reward. One packed file per row under "ScriptableObjects/MembershipData".
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

struct MembershipDataSO {
    int32_t index = 0;  // 1 VIP time-limited, 2 VVIP time-limited, 3 VIP permanent, 4 VVIP permanent
    std::string productId;
    std::string discountProductId;
    int32_t linkedLifeTimeIndex = 0;
    int32_t linkedTimeLimitedIndex = 0;
    int32_t durationDays = 0;
    std::string productName;
    int32_t staminaLimitIncreaseFixed = 0;
    bool unlimitedQuickPatrol = false;
    int32_t patrolRewardIncreaseRate = 0;
    int32_t patrolMaxRewardTimeIncrease = 0;
    bool unlockSpeed = false;
    bool removeAds = false;
    ECurrencyType currencyType1 = ECurrencyType::None;
    ECurrencyType currencyType2 = ECurrencyType::None;
    ECurrencyType currencyType3 = ECurrencyType::None;
    ECurrencyType currencyType4 = ECurrencyType::None;
    ECurrencyType currencyType5 = ECurrencyType::None;
    int32_t currencyAmount1 = 0;
    int32_t currencyAmount2 = 0;
    int32_t currencyAmount3 = 0;
    int32_t currencyAmount4 = 0;
    int32_t currencyAmount5 = 0;
    FIELDS(index, productId, discountProductId, linkedLifeTimeIndex, linkedTimeLimitedIndex, durationDays,
           productName, staminaLimitIncreaseFixed, unlimitedQuickPatrol, patrolRewardIncreaseRate,
           patrolMaxRewardTimeIncrease, unlockSpeed, removeAds, currencyType1, currencyType2, currencyType3,
           currencyType4, currencyType5, currencyAmount1, currencyAmount2, currencyAmount3, currencyAmount4,
           currencyAmount5)

    // The five reward pairs in order, empty ones included.
    std::vector<std::pair<ECurrencyType, int32_t>> RewardPairs() const {
        return {{currencyType1, currencyAmount1},
                {currencyType2, currencyAmount2},
                {currencyType3, currencyAmount3},
                {currencyType4, currencyAmount4},
                {currencyType5, currencyAmount5}};
    }
};

// Helpers over a row; a missing row counts as no row.
struct MembershipDataSOParser {
    static constexpr int32_t kPermanentDays = 36500;
    static bool IsPermanent(const MembershipDataSO* row) {
        return row && row->durationDays >= kPermanentDays;
    }
    static bool HasTripleSpeedUnlock(const MembershipDataSO* row) {
        return IsPermanent(row) && row->unlockSpeed;
    }
    static int32_t GetLinkedTimeLimitedIndex(const MembershipDataSO* row) {
        return row ? row->linkedTimeLimitedIndex : 0;
    }
    static std::string GetDiscountProductId(const MembershipDataSO* row) {
        return row ? row->discountProductId : std::string();
    }
    static bool HasDiscountProduct(const MembershipDataSO* row) { return !GetDiscountProductId(row).empty(); }
};

}  // namespace cb
