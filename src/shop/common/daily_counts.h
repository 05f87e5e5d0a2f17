// Purchase counts of one day per item, cleared when the UTC date passes the date of the last
// reset; the gold and material shops keep theirs so, in records of the same shape.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"

namespace cb {

struct ShopPurchaseCountSaveData {
    int32_t itemID = 0;
    int32_t purchaseCount = 0;
    FIELDS(itemID, purchaseCount)
};

struct DailyShopCountsSaveData {
    std::vector<ShopPurchaseCountSaveData> dailyPurchaseCounts;
    int64_t lastResetTime = 0;  // the binary date form
    FIELDS(dailyPurchaseCounts, lastResetTime)
};

class DailyPurchaseCounts {
public:
    // The date of the last reset.
    engine::DateTime LastResetTime;

    int32_t Count(int32_t itemID) const { return _counts.GetOr(itemID, 0); }
    void Add(int32_t itemID, int32_t amount) { _counts[itemID] = Count(itemID) + amount; }
    void Clear() { _counts.Clear(); }
    const engine::OrderedMap<int32_t, int32_t>& All() const { return _counts; }

    // Clears the counts when the date of `now` is later than the last reset; true when it did.
    bool ResetIfNewDay(engine::DateTime now);
    DailyShopCountsSaveData ToSaved() const;
    // A later entry of the same item wins.
    void FromSaved(const DailyShopCountsSaveData& record);

private:
    engine::OrderedMap<int32_t, int32_t> _counts;
};

}  // namespace cb
