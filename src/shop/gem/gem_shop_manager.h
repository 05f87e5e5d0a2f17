// The gem shop: packs of gems sold in the store. Only what the store asks is declared so
// far.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

struct GemShopDataSO {
    int32_t itemID = 0;
    std::string itemName;  // text key
    std::string storeProductID;
    ECurrencyType itemType = ECurrencyType::Gem;
    int32_t itemAmount = 0;
    FIELDS(itemID, itemName, storeProductID, itemType, itemAmount)
};

class GemShopManager : public BaseManager {
public:
    // Every row, ordered by item id.
    std::vector<GemShopDataSO> GetAllItems() const {
        UNBUILT("gem shop");
        return {};
    }
    // The grant of a paid order of a gem pack, or of a product the catalogue never typed; it
    // finishes on its own.
    void OnPurchaseCompleted(const std::string& /*productID*/, const std::string& /*transactionID*/) {
        UNBUILT("gem shop");
    }
};

}  // namespace cb
