// The daily shop's tables and its saved counts: items given free, for an advert or for a currency,
// a number of times a day, with the day starting at a set UTC hour.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

struct DailyShopDataSO {
    int32_t itemID = 0;
    std::string itemName;
    std::string itemDescription;
    std::string iconPath;
    ECurrencyType rewardType = ECurrencyType::None;
    int32_t rewardAmount = 0;
    std::string costType;  // "Free", "Ad" or a currency's member name, spelt exactly
    int32_t costAmount = 0;
    int32_t dailyLimit = 0;  // -1 is unlimited
    bool isActive = false;
    FIELDS(itemID, itemName, itemDescription, iconPath, rewardType, rewardAmount, costType, costAmount,
           dailyLimit, isActive)
};

struct DailyShopSettingsDataSO {
    std::string settingID;
    std::string settingDescription;
    int32_t value = 0;
    FIELDS(settingID, settingDescription, value)
};

struct DailyShopPurchaseSaveData {
    int32_t itemID = 0;
    int32_t purchaseCount = 0;
    FIELDS(itemID, purchaseCount)
};

struct DailyShopSaveDataType {
    std::vector<DailyShopPurchaseSaveData> dailyShopPurchases;
    int64_t lastDailyShopResetTime = 0;  // the binary date form; 0 reads as today
    FIELDS(dailyShopPurchases, lastDailyShopResetTime)
};

}  // namespace cb
