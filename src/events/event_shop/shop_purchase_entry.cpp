/*
 * Keeps purchase counts in a plain vector that the caller owns and that each call searches through
 * Find. The two readers clamp a negative count to 0 without storing that; the two writers change
 * the found entry in place or append a new one.
 */
#include "events/event_shop/shop_purchase_entry.h"

#include <algorithm>

namespace cb::shop_purchases {

ShopPurchaseEntry* Find(std::vector<ShopPurchaseEntry>& list, int32_t itemId) {
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const ShopPurchaseEntry& e) { return e.itemId == itemId; });
    // Points into the vector, so a push_back on the same list can leave it dangling.
    return found == list.end() ? nullptr : &*found;
}

int32_t CountAt(std::vector<ShopPurchaseEntry>& list, int32_t itemId, int64_t stamp) {
    const ShopPurchaseEntry* entry = Find(list, itemId);
    return entry && entry->stamp == stamp ? std::max(0, entry->count) : 0;
}

int32_t CountIgnoringStamp(std::vector<ShopPurchaseEntry>& list, int32_t itemId) {
    const ShopPurchaseEntry* entry = Find(list, itemId);
    return entry ? std::max(0, entry->count) : 0;
}

void CountOne(std::vector<ShopPurchaseEntry>& list, int32_t itemId, int64_t stamp, Raise raise) {
    ShopPurchaseEntry* entry = Find(list, itemId);
    if (!entry) {
        list.push_back({itemId, 1, stamp});
    } else if (entry->stamp != stamp) {
        // Reusing the stale entry keeps the list at one per item.
        entry->stamp = stamp;
        entry->count = 1;
    } else {
        // A stored -2 becomes -1 with AsStored and 1 otherwise.
        entry->count = (raise == Raise::AsStored ? entry->count : std::max(0, entry->count)) + 1;
    }
}

void CountOneIgnoringStamp(std::vector<ShopPurchaseEntry>& list, int32_t itemId) {
    if (ShopPurchaseEntry* entry = Find(list, itemId))
        entry->count = std::max(0, entry->count) + 1;
    else
        list.push_back({itemId, 1, 0});
}

}  // namespace cb::shop_purchases
