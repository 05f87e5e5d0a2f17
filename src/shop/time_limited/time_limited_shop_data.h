// A row of the time-limited shop table and the shop's saved counts: an item comes back each day,
// week or month, free, for an advert or for a currency, or as a selection box.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"

namespace cb {

// The shop counts the first three; a seasonal row is never counted.
CB_ENUM(EShopCycleType, int32_t, Daily = 0, Weekly = 1, Monthly = 2, Seasonal = 3)
CB_ENUM(EProductType, int32_t, Currency = 0, SelectionBox = 1)

struct TimeLimitedShopDataSO {
    int32_t itemID = 0;
    std::string itemName;  // a text key
    std::string storeProductID;
    EProductType productType = EProductType::Currency;
    ECurrencyType rewardType = ECurrencyType::None;
    int32_t rewardAmount = 0;
    ECurrencyType costType = ECurrencyType::None;
    EShopCycleType shopCycleType = EShopCycleType::Daily;
    int32_t costAmount = 0;
    int32_t discountRate = 0;  // percent; below 1 is none
    int32_t dailyLimit = 0;    // purchases per cycle; below 1 is unlimited
    bool isActive = false;
    bool isFree = false;
    bool isAd = false;
    int32_t rewardBoxId = 0;  // the selection box of a SelectionBox item
    FIELDS(itemID, itemName, storeProductID, productType, rewardType, rewardAmount, costType, shopCycleType,
           costAmount, discountRate, dailyLimit, isActive, isFree, isAd, rewardBoxId)
};

struct TimeLimitedShopPurchaseSaveData {
    int32_t itemID = 0;
    int32_t dailyPurchaseCount = 0;
    int32_t weeklyPurchaseCount = 0;
    int32_t monthlyPurchaseCount = 0;
    FIELDS(itemID, dailyPurchaseCount, weeklyPurchaseCount, monthlyPurchaseCount)
};

// The reset moments in the binary date form; 0 is not set.
struct TimeLimitedShopSaveDataType {
    std::vector<TimeLimitedShopPurchaseSaveData> timeLimitedShopPurchases;
    int64_t lastDailyResetTime = 0;
    int64_t lastWeeklyResetTime = 0;
    int64_t lastMonthlyResetTime = 0;
    FIELDS(timeLimitedShopPurchases, lastDailyResetTime, lastWeeklyResetTime, lastMonthlyResetTime)
};

}  // namespace cb
