// The duel mode's shop rows and the ledger of what was bought: each item (and each exchange row,
// under its id plus a million) counts its purchases per daily, weekly, monthly or seasonal cycle,
// and an advert item with a cool time keeps a stock that refills one unit an interval. The
// manager's shop operations hold the wallet and the clock; the rules on the records are here.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/date_time.h"
#include "player/currency/currency_type.h"
#include "shop/time_limited/time_limited_shop_data.h"

namespace cb {

struct VanguardShopPurchaseEntry;

// A row of the Vanguard shop; one with a product id and no advert is sold in the store.
struct VanguardShopDataSO {
    int32_t index = 0;
    std::string productId;
    ECurrencyType productType = ECurrencyType::None;
    EShopCycleType shopCycleType = EShopCycleType::Daily;
    int32_t rewardAmount = 0;
    int32_t maxCount = 0;  // per cycle; a recharging advert item's stock; 0 or less: no limit
    bool isAd = false;
    int32_t adCoolTime = 0;  // hours a stock unit
    FIELDS(index, productId, productType, shopCycleType, rewardAmount, maxCount, isAd, adCoolTime)

    bool IsRechargingAd() const { return isAd && adCoolTime > 0; }
};

class VanguardShopLedger {
public:
    using Entries = std::vector<VanguardShopPurchaseEntry>;

    // "yyyyMMdd", the ISO week "2026W08", "yyyyMM", or the season's id ("season" without one).
    static std::string PeriodKey(EShopCycleType cycle, engine::DateTime now, const std::string& seasonId);
    // The first record of a key; none when it has none.
    static const VanguardShopPurchaseEntry* Find(const Entries& entries, int32_t key);
    static VanguardShopPurchaseEntry* Find(Entries& entries, int32_t key);
    // Purchases of the key in the cycle whose key is given; an older cycle's count is 0.
    static int32_t PurchaseCount(const Entries& entries, int32_t key, const std::string& periodKey);
    static void Increment(Entries& entries, int32_t key, const std::string& periodKey);
    // An advert item's stock, or the limit of any other.
    static int32_t Stock(const Entries& entries, const VanguardShopDataSO& row);
    static bool IsLimitReached(const Entries& entries, const VanguardShopDataSO& row,
                               const std::string& periodKey);
    static int64_t IntervalTicks(const VanguardShopDataSO& row);
    static int64_t FloorToInterval(int64_t ticks, int64_t interval);
    // The advert item's record, made with no stock and its clock on the anchor's interval boundary
    // (the season's start for duel tokens, now for the others) when it had none.
    static VanguardShopPurchaseEntry& GetOrCreateAdEntry(Entries& entries, const VanguardShopDataSO& row,
                                                         int64_t nowTicks, const std::string& periodKey,
                                                         std::optional<int64_t> seasonStartTicks);
    // Adds the whole intervals since the last charge, up to the stock's size; true when it grew.
    static bool TryRecharge(VanguardShopPurchaseEntry& entry, const VanguardShopDataSO& row,
                            int64_t nowTicks);
    // Takes one unit; from a full stock the next unit comes one whole interval after now.
    static void Consume(VanguardShopPurchaseEntry& entry, const VanguardShopDataSO& row, int64_t nowTicks);
    static int64_t RemainingTicks(const Entries& entries, const VanguardShopDataSO& row, int64_t nowTicks);
};

}  // namespace cb
