// One purchase count of an exchange or ticket shop row in an event's save record: how many of the
// row were bought, and the stamp of the day or season they were counted in. A count whose stamp is
// not current reads as 0, so stale counts renew without any reset.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

struct ShopPurchaseEntry {
    int32_t itemId = 0;
    int32_t count = 0;
    int64_t stamp = 0;
    FIELDS(itemId, count, stamp)
};

// A list holds at most one entry per item; the first with the id is the one read and raised.
namespace shop_purchases {

ShopPurchaseEntry* Find(std::vector<ShopPurchaseEntry>& list, int32_t itemId);
// The count under the current stamp, never below 0.
int32_t CountAt(std::vector<ShopPurchaseEntry>& list, int32_t itemId, int64_t stamp);
// The count whatever its stamp, never below 0 (counts that only a season's end empties).
int32_t CountIgnoringStamp(std::vector<ShopPurchaseEntry>& list, int32_t itemId);
// How a purchase is added to an entry counted in the current stamp: most owners first raise a
// stored negative count to 0, one adds to it as it stands.
enum class Raise { FromZeroAtLeast, AsStored };
// One purchase under the current stamp: an entry of an older stamp starts again at 1.
void CountOne(std::vector<ShopPurchaseEntry>& list, int32_t itemId, int64_t stamp,
              Raise raise = Raise::FromZeroAtLeast);
// One purchase whatever the stamp (a new entry gets stamp 0).
void CountOneIgnoringStamp(std::vector<ShopPurchaseEntry>& list, int32_t itemId);

}  // namespace shop_purchases

}  // namespace cb
