// The four membership rows of the tests: VIP and VVIP, time-limited and permanent.
#pragma once
#include "shop/membership/membership_data.h"

namespace cb::testing {

inline MembershipDataSO MembershipRow(int32_t index, int32_t days, int32_t stamina, bool removeAds,
                                      int32_t linked) {
    MembershipDataSO row;
    row.index = index;
    row.productId = "cb_membership_" + std::to_string(index);
    row.durationDays = days;
    row.staminaLimitIncreaseFixed = stamina;
    row.unlimitedQuickPatrol = !removeAds;
    row.unlockSpeed = true;
    row.removeAds = removeAds;
    row.linkedTimeLimitedIndex = linked;
    row.currencyType1 = ECurrencyType::Gem;
    row.currencyAmount1 = 50;
    row.currencyType2 = ECurrencyType::Gold;
    row.currencyAmount2 = 1000;
    return row;
}

inline std::vector<MembershipDataSO> MembershipRows() {
    std::vector<MembershipDataSO> rows = {
        MembershipRow(1, 30, 10, false, 0), MembershipRow(2, 30, 20, true, 0),
        MembershipRow(3, 36500, 15, false, 1), MembershipRow(4, 36500, 30, true, 2)};
    // Each time-limited row names its permanent counterpart, as the shipped rows do.
    rows[0].linkedLifeTimeIndex = 3;
    rows[1].linkedLifeTimeIndex = 4;
    return rows;
}

}  // namespace cb::testing
