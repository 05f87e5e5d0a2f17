/*
 * Keeps the shop's purchase counts and advert stocks as operations on a list of records passed in
 * by the caller; the class itself holds no state. Limited items compare the record's period key
 * with the current one, so a new cycle needs no reset pass. Recharging adverts use a stock and a
 * clock instead: GetOrCreateAdEntry sets them up, TryRecharge credits the time passed, and Consume
 * takes a unit.
 */
#include "modes/vanguard/vanguard_shop.h"

#include <algorithm>

#include "engine/values/composite_format.h"
#include "engine/values/time_span.h"
#include "modes/vanguard/vanguard_save_data.h"

namespace cb {

// Keys are compared for equality only; 7 March 2026 gives "20260307" for the day and "202603" for
// the month.
std::string VanguardShopLedger::PeriodKey(EShopCycleType cycle, engine::DateTime now,
                                          const std::string& seasonId) {
    switch (cycle) {
        case EShopCycleType::Daily:
            return engine::Compose("{0:D4}{1:D2}{2:D2}", now.Year(), now.Month(), now.Day());
        case EShopCycleType::Weekly: {
            // The week's own year is used, since it can differ from the calendar's: 1 January 2027
            // falls in "2026W53".
            const engine::IsoWeek week = now.GetIsoWeek();
            return engine::Compose("{0}W{1:D2}", week.year, week.week);
        }
        case EShopCycleType::Monthly:
            return engine::Compose("{0:D4}{1:D2}", now.Year(), now.Month());
        case EShopCycleType::Seasonal:
            return seasonId.empty() ? "season" : seasonId;
    }
    return {};
}

const VanguardShopPurchaseEntry* VanguardShopLedger::Find(const Entries& entries, int32_t key) {
    const auto found =
        std::find_if(entries.begin(), entries.end(), [key](const auto& e) { return e.productId == key; });
    return found != entries.end() ? &*found : nullptr;
}

VanguardShopPurchaseEntry* VanguardShopLedger::Find(Entries& entries, int32_t key) {
    // The cast is sound because the list passed in is not const. The pointer is lost once the
    // vector grows.
    return const_cast<VanguardShopPurchaseEntry*>(Find(static_cast<const Entries&>(entries), key));
}

int32_t VanguardShopLedger::PurchaseCount(const Entries& entries, int32_t key, const std::string& periodKey) {
    const VanguardShopPurchaseEntry* entry = Find(entries, key);
    // A record from an earlier cycle reads as 0 and stays untouched until the next Increment.
    return entry && entry->periodKey == periodKey ? entry->count : 0;
}

void VanguardShopLedger::Increment(Entries& entries, int32_t key, const std::string& periodKey) {
    VanguardShopPurchaseEntry* entry = Find(entries, key);
    if (!entry) {
        // Starts at 0 with the current key, so the code below raises it to 1 like any other
        // purchase.
        entries.push_back({key, 0, periodKey});
        entry = &entries.back();
    }
    // The first purchase of a new cycle restarts the count: 3 under "20260307" becomes 1 under
    // "20260308".
    if (entry->periodKey != periodKey) {
        entry->periodKey = periodKey;
        entry->count = 1;
    } else {
        ++entry->count;
    }
}

// An advert without a prepared record shows 0, so a recharging one counts as used up until
// GetOrCreateAdEntry and TryRecharge have run.
int32_t VanguardShopLedger::Stock(const Entries& entries, const VanguardShopDataSO& row) {
    if (const VanguardShopPurchaseEntry* entry = Find(entries, row.index); entry && entry->stockInitialized)
        return entry->currentStock;
    return row.isAd ? 0 : row.maxCount;
}

bool VanguardShopLedger::IsLimitReached(const Entries& entries, const VanguardShopDataSO& row,
                                        const std::string& periodKey) {
    if (row.IsRechargingAd()) return Stock(entries, row) < 1;
    if (row.maxCount <= 0) return false;
    return PurchaseCount(entries, row.index, periodKey) >= row.maxCount;
}

int64_t VanguardShopLedger::IntervalTicks(const VanguardShopDataSO& row) {
    // Widened before the multiplication, as a few hours in ticks exceed 32 bits.
    return static_cast<int64_t>(row.adCoolTime) * engine::TimeSpan::kTicksPerHour;
}

int64_t VanguardShopLedger::FloorToInterval(int64_t ticks, int64_t interval) {
    // With an interval of 10, 37 becomes 30. An interval below 1 returns the ticks unchanged and
    // avoids a division by zero.
    return interval < 1 ? ticks : ticks / interval * interval;
}

VanguardShopPurchaseEntry& VanguardShopLedger::GetOrCreateAdEntry(Entries& entries,
                                                                  const VanguardShopDataSO& row,
                                                                  int64_t nowTicks,
                                                                  const std::string& periodKey,
                                                                  std::optional<int64_t> seasonStartTicks) {
    VanguardShopPurchaseEntry* entry = Find(entries, row.index);
    if (!entry) {
        entries.push_back({row.index, 0, periodKey});
        entry = &entries.back();
    }
    // A prepared record is returned as it is, so repeated calls do not restart its clock. The
    // reference is valid until the list grows.
    if (entry->stockInitialized) return *entry;
    entry->currentStock = 0;
    // Duel tokens have gathered since the season began; any other advert item fills from now.
    const int64_t anchor = row.productType == ECurrencyType::VanguardDuelToken && seasonStartTicks
                               ? *seasonStartTicks
                               : nowTicks;
    // The stock starts at 0 and the units due since the anchor come from the next TryRecharge.
    entry->lastChargeTime = FloorToInterval(anchor, IntervalTicks(row));
    entry->stockInitialized = true;
    return *entry;
}

bool VanguardShopLedger::TryRecharge(VanguardShopPurchaseEntry& entry, const VanguardShopDataSO& row,
                                     int64_t nowTicks) {
    const int64_t interval = IntervalTicks(row);
    if (interval < 1) return false;
    const int64_t elapsed = nowTicks - entry.lastChargeTime;
    if (elapsed < interval) return false;
    // Capped before narrowing, so a very long absence cannot overflow the count.
    const auto intervals = static_cast<int32_t>(std::min<int64_t>(elapsed / interval, INT32_MAX));
    bool grew = false;
    if (entry.currentStock < row.maxCount) {
        entry.currentStock += std::min(intervals, row.maxCount - entry.currentStock);
        grew = true;
    }
    // Advances by whole intervals to keep the remainder: with an interval of 10, a clock at 20 and
    // now at 47, two units are due, the clock moves to 40 and 7 ticks carry over.
    entry.lastChargeTime += static_cast<int64_t>(intervals) * interval;
    // A full stock gathers no further time, so the clock jumps to the latest boundary.
    if (entry.currentStock >= row.maxCount) entry.lastChargeTime = FloorToInterval(nowTicks, interval);
    return grew;
}

// Call TryRecharge first: the clock is overwritten here, and whole intervals not yet credited
// would be lost. With an interval of 10 and now at 47, a full stock sets it to 47, any other to
// 40.
void VanguardShopLedger::Consume(VanguardShopPurchaseEntry& entry, const VanguardShopDataSO& row,
                                 int64_t nowTicks) {
    if (entry.currentStock < 1) return;
    // Read before the decrement, which would make a full stock look partly used.
    const bool wasFull = entry.currentStock >= row.maxCount;
    --entry.currentStock;
    // A full stock ran no refill clock: the next unit is a whole interval away.
    entry.lastChargeTime = wasFull ? nowTicks : FloorToInterval(nowTicks, IntervalTicks(row));
}

int64_t VanguardShopLedger::RemainingTicks(const Entries& entries, const VanguardShopDataSO& row,
                                           int64_t nowTicks) {
    // Past this test the interval is at least one hour, which gives clamp valid bounds.
    if (!row.IsRechargingAd()) return 0;
    const VanguardShopPurchaseEntry* entry = Find(entries, row.index);
    if (!entry) return 0;
    const int64_t interval = IntervalTicks(row);
    // A clock at 40 with an interval of 10 leaves 3 ticks at 47. An overdue unit gives 0, and a
    // device clock set back shows at most one interval.
    return std::clamp<int64_t>(entry->lastChargeTime + interval - nowTicks, 0, interval);
}

}  // namespace cb
