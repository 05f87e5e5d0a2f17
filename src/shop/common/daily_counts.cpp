/*
 * Keeps the per-item counts tied to a date and converts them to and from their saved record.
 */
#include "shop/common/daily_counts.h"

namespace cb {

bool DailyPurchaseCounts::ResetIfNewDay(engine::DateTime now) {
    const engine::DateTime today = now.Date();
    // Only a later date clears: after a reset on the 10th, the 11th at 00:01 does, while a clock
    // set back to the 9th changes nothing.
    if (today.Ticks() <= LastResetTime.Date().Ticks()) return false;
    _counts.Clear();
    LastResetTime = today;
    return true;
}

DailyShopCountsSaveData DailyPurchaseCounts::ToSaved() const {
    DailyShopCountsSaveData record;
    for (const auto& [item, count] : _counts) record.dailyPurchaseCounts.push_back({item, count});
    record.lastResetTime = LastResetTime.ToBinary();
    return record;
}

void DailyPurchaseCounts::FromSaved(const DailyShopCountsSaveData& record) {
    // Loading replaces the counts in memory instead of merging with them.
    _counts.Clear();
    for (const ShopPurchaseCountSaveData& entry : record.dailyPurchaseCounts)
        _counts[entry.itemID] = entry.purchaseCount;
    LastResetTime = engine::DateTime::FromBinary(record.lastResetTime);
}

}  // namespace cb
