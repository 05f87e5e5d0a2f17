// The LuckyMinion event's save record ("luckyminion"). Its field names, in this order, are the
// stored document's keys.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/records/fields.h"
#include "events/event_shop/shop_purchase_entry.h"
#include "events/kit/event_pass.h"
#include "events/kit/event_quests.h"

namespace cb {

struct LuckyMinionSaveData {
    // A quest condition's counter.
    using LMConditionProgressEntry = EventQuestConditionEntry;
    // What of one pass level was claimed.
    using LMPassRewardEntry = EventPassRewardEntry;
    // In the daily lists `stamp` is the day's date stamp, in the season lists the season number.
    using LMShopPurchaseEntry = ShopPurchaseEntry;

    static constexpr int32_t kNoPieceType = -1;

    int32_t seasonNumber = 0;  // 0: never prepared
    int64_t lastSeasonResetTimestamp = 0;
    int32_t lmSeasonTotalSpins = 0;
    int32_t lmGuaranteedProgress = 0;
    int32_t lmLifetimeTotalPulls = 0;
    int32_t lmSpinsSinceLastJackpot = 0;
    std::vector<int32_t> lmClaimedProgressRewards;
    bool lmSkipAnimationEnabled = false;  // carried; the setting lives on the device
    int32_t lmGuaranteedMinionPieceType = kNoPieceType;
    bool lmGuaranteedRewardPending = false;
    std::vector<LMConditionProgressEntry> lmConditionProgressList;
    std::vector<int32_t> lmClaimedQuestIds;
    int64_t lmDailyLastResetDate = 0;  // a date stamp
    int32_t lmPassCurrentXP = 0;
    int32_t lmPassCurrentLevel = 0;
    bool lmPassPremiumUnlocked = false;
    std::vector<LMPassRewardEntry> lmPassClaimedRewards;
    std::vector<LMShopPurchaseEntry> lmPackageDailyPurchases;
    std::vector<LMShopPurchaseEntry> lmPackageSeasonPurchases;
    int64_t lmPackageLastDailyResetDate = 0;
    std::vector<LMShopPurchaseEntry> lmShopDailyPurchases;
    std::vector<LMShopPurchaseEntry> lmShopSeasonPurchases;
    int64_t lmShopLastDailyResetDate = 0;
    bool lmEventShopTabNew = false;
    int32_t lmTutorialSeenSeason = 0;
    int32_t lmShowcaseSeenSeason = 0;
    FIELDS(seasonNumber, lastSeasonResetTimestamp, lmSeasonTotalSpins, lmGuaranteedProgress,
           lmLifetimeTotalPulls, lmSpinsSinceLastJackpot, lmClaimedProgressRewards, lmSkipAnimationEnabled,
           lmGuaranteedMinionPieceType, lmGuaranteedRewardPending, lmConditionProgressList, lmClaimedQuestIds,
           lmDailyLastResetDate, lmPassCurrentXP, lmPassCurrentLevel, lmPassPremiumUnlocked,
           lmPassClaimedRewards, lmPackageDailyPurchases, lmPackageSeasonPurchases,
           lmPackageLastDailyResetDate, lmShopDailyPurchases, lmShopSeasonPurchases, lmShopLastDailyResetDate,
           lmEventShopTabNew, lmTutorialSeenSeason, lmShowcaseSeenSeason)
};

}  // namespace cb
