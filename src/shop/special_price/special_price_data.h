// The special-price shop's tables, its run-time items and its saved record. Schedules give each
// season its window, theme and required level; the theme's items are sold in that window, the free
// ones a day each; the theme's rewards are reached with points earned by the matching draws.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "player/currency/currency_type.h"
#include "shop/special_price/special_price_theme.h"

namespace cb {

// A theme's row as the server delivers it: reward types as member names or decimal numbers.
struct SpecialPriceShopThemeRawData {
    int32_t itemID = 0;
    std::string itemName;
    std::vector<std::string> rewardTypes;
    std::vector<int32_t> rewardAmounts;
    std::string productID;
    int32_t dailyLimit = 0;
    int32_t label = 0;
    bool isFree = false;
    FIELDS(itemID, itemName, rewardTypes, rewardAmounts, productID, dailyLimit, label, isFree)
};
struct SpecialPriceShopThemeRawWrapper {
    std::vector<SpecialPriceShopThemeRawData> datas;
    FIELDS(datas)
};

// The packed rows of the three themes.
struct SpecialPriceShopThemeDataSO {
    int32_t itemID = 0;
    std::string itemName;
    std::vector<ECurrencyType> rewardTypes;
    std::vector<int32_t> rewardAmounts;
    std::string productID;
    int32_t dailyLimit = 0;
    int32_t label = 0;
    bool isFree = false;
    FIELDS(itemID, itemName, rewardTypes, rewardAmounts, productID, dailyLimit, label, isFree)
};
using SpecialPriceShopMinionDataSO = SpecialPriceShopThemeDataSO;
using SpecialPriceShopKeyDataSO = SpecialPriceShopThemeDataSO;
using SpecialPriceShopRelicDataSO = SpecialPriceShopThemeDataSO;

struct SpecialPriceShopScheduleDataData {
    int32_t scheduleID = 0;
    int32_t season = 0;
    ESpecialPriceTheme theme = ESpecialPriceTheme::Minion;
    int64_t startTimestamp = 0;  // Unix seconds, inclusive
    int64_t endTimestamp = 0;    // Unix seconds, exclusive
    int32_t requiredLevel = 0;
    FIELDS(scheduleID, season, theme, startTimestamp, endTimestamp, requiredLevel)
};
using SpecialPriceShopScheduleDataSO = SpecialPriceShopScheduleDataData;
struct SpecialPriceShopScheduleWrapper {
    std::vector<SpecialPriceShopScheduleDataData> datas;
    FIELDS(datas)
};

struct SpecialPriceShopRewardDataData {
    int32_t index = 0;  // the reward's identity; claims are remembered by it
    ESpecialPriceTheme theme = ESpecialPriceTheme::Minion;
    int32_t requiredPoints = 0;
    ECurrencyType rewardType = ECurrencyType::None;
    int32_t rewardAmount = 0;
    FIELDS(index, theme, requiredPoints, rewardType, rewardAmount)
};
using SpecialPriceShopRewardDataSO = SpecialPriceShopRewardDataData;
struct SpecialPriceShopRewardWrapper {
    std::vector<SpecialPriceShopRewardDataData> datas;
    FIELDS(datas)
};

// One item; the theme's lists leave the season, level and window unset, the built list fills them.
struct SpecialPriceShopDataData {
    int32_t itemID = 0;
    int32_t season = 0;
    int32_t requiredLevel = 0;
    std::string itemName;
    std::vector<ECurrencyType> rewardTypes;
    std::vector<int32_t> rewardAmounts;
    std::string productID;
    int32_t dailyLimit = 0;
    int32_t label = 0;
    bool isFree = false;
    int64_t startTimestamp = 0;
    int64_t endTimestamp = 0;
};

struct SpecialPriceShopPurchaseSaveData {
    int32_t itemID = 0;
    int32_t season = 0;
    int32_t purchaseCount = 0;
    FIELDS(itemID, season, purchaseCount)
};

struct SpecialPriceShopSaveDataType {
    std::vector<SpecialPriceShopPurchaseSaveData> purchases;
    int32_t shownUnlockPopupSeason = -1;
    int32_t lockedSeason = -1;
    int32_t lockedScheduleID = -1;
    int32_t progressPoints = 0;
    std::vector<int32_t> claimedProgressRewards;
    int32_t progressSeason = -1;
    FIELDS(purchases, shownUnlockPopupSeason, lockedSeason, lockedScheduleID, progressPoints,
           claimedProgressRewards, progressSeason)
};

}  // namespace cb
