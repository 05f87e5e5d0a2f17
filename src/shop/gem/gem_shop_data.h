// A row of the gem shop table, one store product each, and the mileage a pack carries into the
// half-anniversary event.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

struct GemShopDataSO {
    int32_t itemID = 0;
    std::string itemName;  // text key
    std::string storeProductID;
    ECurrencyType itemType = ECurrencyType::Gem;
    int32_t itemAmount = 0;  // also the first-purchase bonus
    FIELDS(itemID, itemName, storeProductID, itemType, itemAmount)
};

struct GemShopDataMileageData {
    int32_t itemID = 0;
    int32_t mileageAmount = 0;
    FIELDS(itemID, mileageAmount)
};

// A new instance for every purchase.
struct GemShopPurchaseEventData {
    int32_t ItemID = 0;
    std::string ItemName;
    ECurrencyType CurrencyType{};
    int32_t Amount = 0;  // the bonus included
};

}  // namespace cb
