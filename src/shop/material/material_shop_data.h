// A row of the material shop table: an amount of one currency sold for an amount of another, a
// number of times a day.
#pragma once
#include <cstdint>
#include <string>

#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

struct MaterialShopDataSO {
    int32_t itemID = 0;
    std::string itemName;  // a text key
    ECurrencyType rewardType = ECurrencyType::None;
    int32_t rewardAmount = 0;  // per unit
    ECurrencyType costType = ECurrencyType::None;
    int32_t costAmount = 0;  // per unit
    int32_t dailyLimit = 0;
    bool isActive = true;
    FIELDS(itemID, itemName, rewardType, rewardAmount, costType, costAmount, dailyLimit, isActive)
};

}  // namespace cb
