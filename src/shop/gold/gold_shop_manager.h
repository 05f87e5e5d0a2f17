// The gold shop: gold for gems, adverts or nothing, with daily limits.
#pragma once
#include <cstdint>
#include <vector>

#include "core/events/event_payloads.h"
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/values/enum_names.h"

namespace cb {

// How a shop row is taken.
CB_ENUM(EPurchaseType, int32_t, Purchase = 0, Free = 1, Ad = 2, IAP = 3)

struct GoldShopDataSO {
    int32_t itemID = 0;
    bool isFree = false;
};

// The payload of a gold shop purchase; its fields come with the shop.
struct GoldShopPurchaseEventData : Stamped {};

class GoldShopManager : public BaseManager {
public:
    // The active items in display order.
    std::vector<GoldShopDataSO> GetAllItems() const {
        UNBUILT("gold shop");
        return {};
    }
    // After the daily limit reset: the item exists, has some of today's limit left (-1 is
    // unlimited) and can be taken that way.
    bool CanPurchaseItem(int32_t /*itemID*/, EPurchaseType /*purchaseType*/) {
        UNBUILT("gold shop");
        return false;
    }
};

}  // namespace cb
