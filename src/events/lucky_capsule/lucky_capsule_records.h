// The LuckyCapsule event's save record ("luckycapsule"). Its field names are the stored
// document's keys.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/records/fields.h"
#include "events/event_shop/shop_purchase_entry.h"

namespace cb {

// Plain stored state with no logic of its own. Renaming a member changes its key, so a value saved
// under the old name would no longer be found.
struct LuckyCapsuleSaveData {
    using LCShopPurchaseEntry = ShopPurchaseEntry;

    int32_t seasonNumber = 0;  // 0: never prepared
    int64_t lastSeasonResetTimestamp = 0;
    int32_t lcSeasonTotalSpins = 0;
    // Counts toward the guaranteed skin, which the manager holds claimable at 200.
    int32_t lcGuaranteedProgress = 0;
    int32_t lcLifetimeTotalPulls = 0;
    int32_t lcSpinsSinceLastJackpot = 0;
    std::vector<int32_t> lcClaimedProgressRewards;
    bool lcSkipAnimationEnabled = false;
    // Packages and the shop keep separate books: each has a daily list, a season list and a daily
    // reset date of its own.
    std::vector<LCShopPurchaseEntry> lcPackageDailyPurchases;
    std::vector<LCShopPurchaseEntry> lcPackageSeasonPurchases;
    int64_t lcPackageLastDailyResetDate = 0;
    std::vector<LCShopPurchaseEntry> lcShopDailyPurchases;
    std::vector<LCShopPurchaseEntry> lcShopSeasonPurchases;
    int64_t lcShopLastDailyResetDate = 0;  // a binary date: the manager's last daily reset
    bool lcEventShopTabNew = false;
    int32_t lcTutorialSeenSeason = 0;
    int32_t lcShowcaseSeenSeason = 0;  // carried
    // Repeats every member above by name; a new member has to be added here as well to be part of
    // the record.
    FIELDS(seasonNumber, lastSeasonResetTimestamp, lcSeasonTotalSpins, lcGuaranteedProgress,
           lcLifetimeTotalPulls, lcSpinsSinceLastJackpot, lcClaimedProgressRewards, lcSkipAnimationEnabled,
           lcPackageDailyPurchases, lcPackageSeasonPurchases, lcPackageLastDailyResetDate,
           lcShopDailyPurchases, lcShopSeasonPurchases, lcShopLastDailyResetDate, lcEventShopTabNew,
           lcTutorialSeenSeason, lcShowcaseSeenSeason)
};

}  // namespace cb
