// The LuckyRoll event's save record, one per edition ("luckyroll", "luckyroll2"). Its field names
// are the stored document's keys.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/records/fields.h"
#include "events/event_shop/shop_purchase_entry.h"
#include "events/kit/event_pass.h"
#include "events/kit/event_quests.h"

namespace cb {

// Plain data with a default for each member. A new member must also be named in FIELDS below, and
// renaming one changes its stored key, so values saved under the old name are no longer found.
struct LuckyRollSaveData {
    // A quest condition's counter.
    using LRConditionProgressEntry = EventQuestConditionEntry;
    // What of one pass level was claimed.
    using LRPassRewardEntry = EventPassRewardEntry;
    using LRShopPurchaseEntry = ShopPurchaseEntry;

    int32_t seasonNumber = 0;  // 0: never prepared
    int64_t lastSeasonResetTimestamp = 0;
    // Kept apart from the lifetime count below, so a season's total can start again without losing
    // the other.
    int32_t lrSeasonTotalSpins = 0;
    int32_t lrGuaranteedProgress = 0;
    int32_t lrLifetimeTotalPulls = 0;
    int32_t lrSpinsSinceLastJackpot = 0;
    std::vector<int32_t> lrClaimedProgressRewards;
    bool lrSkipAnimationEnabled = false;  // carried; the setting lives on the device
    // Stored as a number, so renumbering the currency enum would change the meaning of choices
    // already saved.
    int32_t lrGuaranteedSkinType = 0;     // an ECurrencyType; 0 (None): no choice
    bool lrGuaranteedRewardPending = false;
    // LuckyRollQuestService hands out pointers to this list, the claimed ids and the daily reset
    // date together.
    std::vector<LRConditionProgressEntry> lrConditionProgressList;
    std::vector<int32_t> lrClaimedQuestIds;
    int64_t lrDailyLastResetDate = 0;  // a binary date
    int32_t lrPassCurrentXP = 0;
    int32_t lrPassCurrentLevel = 0;
    bool lrPassPremiumUnlocked = false;
    std::vector<LRPassRewardEntry> lrPassClaimedRewards;
    // Packages and the shop each keep a daily list, a season list and a daily reset date of their
    // own, so resetting one need not touch the other.
    std::vector<LRShopPurchaseEntry> lrPackageDailyPurchases;
    std::vector<LRShopPurchaseEntry> lrPackageSeasonPurchases;
    int64_t lrPackageLastDailyResetDate = 0;
    std::vector<LRShopPurchaseEntry> lrShopDailyPurchases;
    std::vector<LRShopPurchaseEntry> lrShopSeasonPurchases;
    int64_t lrShopLastDailyResetDate = 0;
    bool lrEventShopTabNew = false;
    bool lrPrevSeasonRewardAvailable = false;
    bool lrPrevSeasonRewardClaimed = false;
    int32_t lrPrevSeasonRewardSeasonId = 0;
    // The season in which it was last seen, not a flag: a new season number differs from it
    // without any reset, and 0 matches no prepared season.
    int32_t lrTutorialSeenSeason = 0;
    int32_t lrShowcaseSeenSeason = 0;
    FIELDS(seasonNumber, lastSeasonResetTimestamp, lrSeasonTotalSpins, lrGuaranteedProgress,
           lrLifetimeTotalPulls, lrSpinsSinceLastJackpot, lrClaimedProgressRewards, lrSkipAnimationEnabled,
           lrGuaranteedSkinType, lrGuaranteedRewardPending, lrConditionProgressList, lrClaimedQuestIds,
           lrDailyLastResetDate, lrPassCurrentXP, lrPassCurrentLevel, lrPassPremiumUnlocked,
           lrPassClaimedRewards, lrPackageDailyPurchases, lrPackageSeasonPurchases,
           lrPackageLastDailyResetDate, lrShopDailyPurchases, lrShopSeasonPurchases, lrShopLastDailyResetDate,
           lrEventShopTabNew, lrPrevSeasonRewardAvailable, lrPrevSeasonRewardClaimed,
           lrPrevSeasonRewardSeasonId, lrTutorialSeenSeason, lrShowcaseSeenSeason)
};

}  // namespace cb
