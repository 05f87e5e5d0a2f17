// A row of the gold shop table: one item sold for a currency, given free or for an advert, with a
// daily limit and an optional discount.
#pragma once
#include <cstdint>
#include <string>

#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

struct GoldShopDataSO {
    int32_t itemID = 0;
    std::string itemName;  // a text key
    ECurrencyType rewardType = ECurrencyType::None;
    int32_t rewardAmount = 0;
    ECurrencyType costType = ECurrencyType::None;
    std::string iconPath;
    int32_t costAmount = 0;    // before the discount
    int32_t discountRate = 0;  // percent; below 1 is none
    int32_t dailyLimit = 0;    // -1 is unlimited
    bool isActive = false;
    bool isFree = false;
    bool isAd = false;
    FIELDS(itemID, itemName, rewardType, rewardAmount, costType, iconPath, costAmount, discountRate,
           dailyLimit, isActive, isFree, isAd)
};

}  // namespace cb
