// The race tower's save document (kind RaceTower, "racetower"): per race the highest cleared floor
// and the day's counters, the exchange shop's purchases, claimed achievements and server prizes, the
// rank buffs and the weekly cycle handled last. The manager and its services share one document;
// whoever changes it hands the whole of it to the save service. Dates are packed dates.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

struct RaceTowerProgressSaveData {
    int32_t raceType = 0;
    int32_t maxClearedStage = 0;  // a stage id; 0 for none
    FIELDS(raceType, maxClearedStage)
};

struct RaceTowerDailySaveData {
    int32_t raceType = 0;
    int32_t usedChallengeCount = 0;
    int32_t usedRewardCount = 0;
    int64_t lastResetTime = 0;
    int32_t additionalPurchaseCount = 0;
    FIELDS(raceType, usedChallengeCount, usedRewardCount, lastResetTime, additionalPurchaseCount)
};

struct RaceTowerPurchaseSaveData {
    int32_t itemID = 0;
    int32_t purchaseCount = 0;
    int64_t lastPurchaseTime = 0;
    FIELDS(itemID, purchaseCount, lastPurchaseTime)
};

struct RaceTowerClaimedServerPrices {
    int32_t raceType = 0;
    int32_t prizeId = 0;
    FIELDS(raceType, prizeId)
};

struct RaceTowerRankBuffSaveData {
    int32_t raceType = 0;
    int32_t buffId = 0;  // 0: none
    int64_t buffExpireTime = 0;
    int32_t rank = 0;
    FIELDS(raceType, buffId, buffExpireTime, rank)
};

struct RaceTowerSaveData {
    std::vector<RaceTowerProgressSaveData> progressList;
    std::vector<RaceTowerDailySaveData> dailyDataList;
    std::vector<RaceTowerPurchaseSaveData> purchaseList;
    std::vector<int32_t> claimedAchievementIds;
    std::vector<RaceTowerRankBuffSaveData> rankBuffList;
    std::vector<RaceTowerClaimedServerPrices> claimedServerPriceIds;
    int64_t lastWeeklyRankCheckTime = 0;
    int64_t shopLastDailyResetTime = 0;
    int64_t shopLastWeeklyResetTime = 0;
    bool needShowRankRewardPopup = false;
    FIELDS(progressList, dailyDataList, purchaseList, claimedAchievementIds, rankBuffList,
           claimedServerPriceIds, lastWeeklyRankCheckTime, shopLastDailyResetTime, shopLastWeeklyResetTime,
           needShowRankRewardPopup)
};

}  // namespace cb
