// The watering event's save record ("vuzivazizedodade") and its table rows. The record's field
// names are the stored document's keys; the whole event lives in it and in the wallet.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/records/fields.h"
#include "events/event_shop/shop_purchase_entry.h"
#include "events/kit/event_pass.h"
#include "events/kit/event_quests.h"
#include "events/kit/ticket_package_shop.h"

namespace cb {

// A quest pays water; a water package sells it; a pass level pays on two tracks.
using VuzivazizEdodadeQuestDataSO = EventQuestRow;
using VuzivazizEdodadeEventPackageDataSO = TicketPackageRow;
using VuzivazizEdodadePassDataSO = EventPassRow;
using WREventQuestProgress = EventQuestProgress;
using VuzivazizEdodadePassProgress = EventPassProgress;

// A quest condition's counter.
using WRConditionProgressEntry = EventQuestConditionEntry;

struct VuzivazizEdodadeSaveData {
    using ShopPurchaseEntry = cb::ShopPurchaseEntry;
    // What of one pass level was claimed.
    using WRPassRewardEntry = EventPassRewardEntry;
    static constexpr size_t kMilestoneCount = 3;

    int32_t seasonNumber = 0;
    int32_t wateredCountInCycle = 0;                                                 // 0 to 100
    std::vector<bool> milestoneClaimed = std::vector<bool>(kMilestoneCount, false);  // steps 25, 50, 75
    int64_t lastSeasonResetTimestamp = 0;  // device UTC, Unix seconds
    bool pendingCycleReset = false;        // the cycle is full and waits for its play-out to end
    std::vector<WRConditionProgressEntry> wrConditionProgressList;
    std::vector<int32_t> wrClaimedQuestIds;
    int64_t wrDailyLastResetDate = 0;  // a binary date; 0: never
    int32_t wrPassCurrentXP = 0;
    int32_t wrPassCurrentLevel = 0;
    bool wrPassPremiumUnlocked = false;
    std::vector<WRPassRewardEntry> wrPassClaimedRewards;
    std::vector<ShopPurchaseEntry> wrShopDailyPurchases;
    std::vector<ShopPurchaseEntry> wrShopSeasonPurchases;
    bool wrEventShopTabNew = false;
    std::vector<ShopPurchaseEntry> wrPackageDailyPurchases;
    std::vector<ShopPurchaseEntry> wrPackageSeasonPurchases;
    int64_t wrPackageLastDailyResetDate = 0;  // binary dates; 0: never
    int64_t wrShopLastDailyResetDate = 0;
    FIELDS(seasonNumber, wateredCountInCycle, milestoneClaimed, lastSeasonResetTimestamp, pendingCycleReset,
           wrConditionProgressList, wrClaimedQuestIds, wrDailyLastResetDate, wrPassCurrentXP,
           wrPassCurrentLevel, wrPassPremiumUnlocked, wrPassClaimedRewards, wrShopDailyPurchases,
           wrShopSeasonPurchases, wrEventShopTabNew, wrPackageDailyPurchases, wrPackageSeasonPurchases,
           wrPackageLastDailyResetDate, wrShopLastDailyResetDate)
};

}  // namespace cb
