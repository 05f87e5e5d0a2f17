// The CurtainCall event's save record ("curtaincall"): the season's points, mini game, quests,
// pass, packages and exchange-shop counts, the previous season's reward and the season last
// entered on the server. Its field names are the stored document's keys.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/records/fields.h"
#include "events/event_shop/shop_purchase_entry.h"
#include "events/kit/event_quests.h"
#include "player/currency/currency_type.h"

namespace cb {

// What of one pass level was claimed, per track.
struct CCPassRewardEntry {
    int32_t level = 0;
    bool freeClaimed = false;
    bool premiumClaimed = false;  // the track bought with gems
    bool iapClaimed = false;      // the track bought in the store
    FIELDS(level, freeClaimed, premiumClaimed, iapClaimed)
};

// A mini-game reward as stored; the record carries one that nothing fills.
struct CurtainCallStoredReward {
    std::map<ECurrencyType, int32_t> CurrencyRewards;
    int32_t PointReward = 0;
    bool IsBonus = false;
    bool IsRoulette = false;
    bool IsRandom = false;
    FIELDS(CurrencyRewards, PointReward, IsBonus, IsRoulette, IsRandom)
};

struct CurtainCallSaveData {
    using ShopPurchaseEntry = cb::ShopPurchaseEntry;
    using CCPassRewardEntry = cb::CCPassRewardEntry;
    using CurtainCallConditionProgressEntry = EventQuestConditionEntry;

    int32_t seasonNumber = 0;
    std::vector<CurtainCallConditionProgressEntry> ccConditionProgressList;
    std::vector<int32_t> ccClaimedQuestIds;
    int64_t ccDailyLastResetDate = 0;  // binary dates, 0: never
    int32_t ccPassCurrentXP = 0;
    int32_t ccPassCurrentLevel = 0;
    bool ccPassPremiumUnlocked = false;
    bool ccPassIapUnlocked = false;
    std::vector<CCPassRewardEntry> ccPassClaimedRewards;
    int32_t ccCurrentPoint = 0;
    bool ccPrevSeasonRewardAvailable = false;
    bool ccPrevSeasonRewardClaimed = false;
    int32_t ccPrevSeasonRewardSeasonId = 0;
    int32_t ccSeasonLastEntered = 0;
    bool ccMiniGameInProgress = false;
    int32_t ccMiniGameWinStreak = 0;
    int32_t ccMiniGameMaxWinStreak = 0;
    int32_t ccMiniGameMultiplierIndex = 0;
    CurtainCallStoredReward ccPendingReward;
    int32_t ccPendingSyncPoint = 0;
    int32_t ccPendingSyncSeasonId = 0;
    std::vector<ShopPurchaseEntry> ccShopDailyPurchases;
    std::vector<ShopPurchaseEntry> ccShopSeasonPurchases;
    int64_t ccShopLastDailyResetDate = 0;
    bool ccEventShopTabNew = false;
    std::vector<ShopPurchaseEntry> ccPackageDailyPurchases;
    std::vector<ShopPurchaseEntry> ccPackageSeasonPurchases;
    int64_t ccPackageLastDailyResetDate = 0;
    std::vector<bool> ccProgressRewardAccepted;  // by reward index; 0 is never used
    FIELDS(seasonNumber, ccConditionProgressList, ccClaimedQuestIds, ccDailyLastResetDate, ccPassCurrentXP,
           ccPassCurrentLevel, ccPassPremiumUnlocked, ccPassIapUnlocked, ccPassClaimedRewards, ccCurrentPoint,
           ccPrevSeasonRewardAvailable, ccPrevSeasonRewardClaimed, ccPrevSeasonRewardSeasonId,
           ccSeasonLastEntered, ccMiniGameInProgress, ccMiniGameWinStreak, ccMiniGameMaxWinStreak,
           ccMiniGameMultiplierIndex, ccPendingReward, ccPendingSyncPoint, ccPendingSyncSeasonId,
           ccShopDailyPurchases, ccShopSeasonPurchases, ccShopLastDailyResetDate, ccEventShopTabNew,
           ccPackageDailyPurchases, ccPackageSeasonPurchases, ccPackageLastDailyResetDate,
           ccProgressRewardAccepted)
};

}  // namespace cb
