// The BurgerPyramid event's save record ("burgerpyramid") and its bus payloads; its shared draws
// are the server's draw records. The record's field names, in this order, are the stored document's
// keys.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/records/fields.h"
#include "events/event_shop/shop_purchase_entry.h"
#include "events/kit/event_pass.h"
#include "events/kit/event_quests.h"
#include "player/currency/currency_type.h"
#include "server/services/draw_records.h"

namespace cb {

struct BurgerPyramidSaveData {
    static constexpr int32_t kFloors = 5;

    using BPConditionProgressEntry = EventQuestConditionEntry;
    using BPPassRewardEntry = EventPassRewardEntry;
    // In the daily lists `stamp` is the day's date stamp, in the season lists the season number.
    using BPShopPurchaseEntry = ShopPurchaseEntry;

    int32_t seasonNumber = 0;
    int64_t lastSeasonResetTimestamp = 0;
    int32_t bpCurrentFloor = 1;
    std::vector<int32_t> bpFloorSpinCounts = std::vector<int32_t>(kFloors, 0);
    bool bpTargetItemClaimed = false;  // nothing sets it; a record that has it blocks the season
    int32_t bpFieldResetCount = 0;
    std::vector<int32_t> bpCycleJackpotAdvanceCounts = std::vector<int32_t>(kFloors, 0);
    std::vector<int32_t> bpCycleFloorPityAdvanceCounts = std::vector<int32_t>(kFloors, 0);
    int32_t bpCycleGlobalPityTriggered = 0;
    int32_t bpTotalSpins = 0;  // the cycle's, with the credited pity remainders
    int32_t bpSeasonTotalSpins = 0;
    int32_t bpSpinsSinceLastJackpot = 0;
    std::vector<int32_t> bpClaimedProgressRewards;
    bool bpSkipAnimationEnabled = false;
    bool bpIsTargetPending = false;
    int32_t bpPassCurrentXP = 0;
    int32_t bpPassCurrentLevel = 0;
    bool bpPassPremiumUnlocked = false;
    std::vector<BPPassRewardEntry> bpPassClaimedRewards;
    std::vector<BPConditionProgressEntry> bpConditionProgressList;
    std::vector<int32_t> bpClaimedQuestIds;
    int64_t bpDailyLastResetDate = 0;  // a date stamp
    std::vector<BPShopPurchaseEntry> bpPackageDailyPurchases;
    std::vector<BPShopPurchaseEntry> bpPackageSeasonPurchases;
    int64_t bpPackageLastDailyResetDate = 0;
    std::vector<BPShopPurchaseEntry> bpShopDailyPurchases;
    std::vector<BPShopPurchaseEntry> bpShopSeasonPurchases;
    int64_t bpShopLastDailyResetDate = 0;
    bool bpEventShopTabNew = false;
    int32_t bpTutorialSeenSeason = 0;
    int32_t bpShowcaseSeenSeason = 0;
    FIELDS(seasonNumber, lastSeasonResetTimestamp, bpCurrentFloor, bpFloorSpinCounts, bpTargetItemClaimed,
           bpFieldResetCount, bpCycleJackpotAdvanceCounts, bpCycleFloorPityAdvanceCounts,
           bpCycleGlobalPityTriggered, bpTotalSpins, bpSeasonTotalSpins, bpSpinsSinceLastJackpot,
           bpClaimedProgressRewards, bpSkipAnimationEnabled, bpIsTargetPending, bpPassCurrentXP,
           bpPassCurrentLevel, bpPassPremiumUnlocked, bpPassClaimedRewards, bpConditionProgressList,
           bpClaimedQuestIds, bpDailyLastResetDate, bpPackageDailyPurchases, bpPackageSeasonPurchases,
           bpPackageLastDailyResetDate, bpShopDailyPurchases, bpShopSeasonPurchases, bpShopLastDailyResetDate,
           bpEventShopTabNew, bpTutorialSeenSeason, bpShowcaseSeenSeason)
};

struct BurgerPyramidSpinPerformedEventData {
    int32_t SpinCount = 1;
    int32_t CurrentFloor = 1;
    bool IsTarget = false;
};
struct BurgerPyramidFloorAdvancedEventData {
    int32_t FromFloor = 1;
    int32_t ToFloor = 2;
};
struct BurgerPyramidTargetGrantedEventData {
    ECurrencyType RewardType = ECurrencyType::None;
    int32_t RewardAmount = 0;
    int32_t TotalSpinsToTarget = 0;
};

}  // namespace cb
