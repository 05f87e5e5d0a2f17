// The punch king's save document (kind PunchKing, "punchking") and its two packed tables: rewards
// by damage and rewards by the previous season's rank. Dates are packed dates.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

struct PunchKingShopPurchaseEntry {
    int32_t itemId = 0;
    int32_t count = 0;
    FIELDS(itemId, count)
};

struct PunchKingSaveDataType {
    int32_t currentChallenges = 1;  // left today
    int32_t purchasedChallenges = 0;
    int64_t lastDailyResetDate = 0;
    int64_t todayBestDamage = 0;
    int64_t weeklyBestDamage = 0;     // as this device knows it
    int64_t lastWeeklyResetDate = 0;  // the Friday 00:00 that began the week
    std::vector<PunchKingShopPurchaseEntry> dailyShopPurchases;
    std::vector<PunchKingShopPurchaseEntry> seasonalShopPurchases;
    int32_t lastBossID = 0;  // kept as stored, never used
    int64_t lastBossDate = 0;
    bool weeklyRankRewardClaimed = false;
    int64_t lastLobbyVisitDate = 0;
    FIELDS(currentChallenges, purchasedChallenges, lastDailyResetDate, todayBestDamage, weeklyBestDamage,
           lastWeeklyResetDate, dailyShopPurchases, seasonalShopPurchases, lastBossID, lastBossDate,
           weeklyRankRewardClaimed, lastLobbyVisitDate)
};

// Damage from minDamage up to maxDamage (no upper bound when negative) pays the reward; rows overlap.
struct PunchKingRewardData {
    int32_t id = 0;
    int64_t minDamage = 0;
    int64_t maxDamage = -1;
    ECurrencyType rewardType = ECurrencyType::None;
    int32_t rewardAmount = 0;
    FIELDS(id, minDamage, maxDamage, rewardType, rewardAmount)

    bool IsInRange(int64_t damage) const {
        return damage >= minDamage && (maxDamage < 0 || damage <= maxDamage);
    }
};

// The reward of the ranks from this cut-line down to the next.
struct PunchKingRankingData {
    int32_t rankingCutline = 0;
    ECurrencyType currency1Type = ECurrencyType::None;
    int32_t rank1Count = 0;
    ECurrencyType currency2Type = ECurrencyType::None;
    int32_t rank2Count = 0;
    ECurrencyType currency3Type = ECurrencyType::None;
    int32_t rank3Count = 0;
    FIELDS(rankingCutline, currency1Type, rank1Count, currency2Type, rank2Count, currency3Type, rank3Count)
};

}  // namespace cb
