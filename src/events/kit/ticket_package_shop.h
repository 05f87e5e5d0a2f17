// The ticket packages of a live event: free, after a rewarded advert, for an in-game currency or
// as a store product, each with a limit counted per server day or per season. The counts live in
// the owner's record, reached through the host; stale counts read 0 by their stamps.
#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "events/event_shop/shop_purchase_entry.h"
#include "player/currency/currency_type.h"
#include "shop/gold/gold_shop_manager.h"
#include "shop/time_limited/time_limited_shop_data.h"

namespace cb {

class ServerTimeManager;

struct TicketPackageRow {
    int32_t id = 0;
    EPurchaseType purchaseType = EPurchaseType::Purchase;
    int32_t rewardAmount = 0;  // tickets; below 1 grants nothing
    bool isAd = false;         // keeps a free package out of the free-package badge
    ECurrencyType costType = ECurrencyType::None;
    int32_t costAmount = 0;
    std::string iapProductId;
    int32_t purchaseLimit = 0;  // negative: unlimited; 0 reads as sold out
    EShopCycleType shopCycleType = EShopCycleType::Daily;
    FIELDS(id, purchaseType, rewardAmount, isAd, costType, costAmount, iapProductId, purchaseLimit,
           shopCycleType)
};

// What the shop asks of the event that owns it.
class TicketPackageHost {
public:
    virtual ~TicketPackageHost() = default;
    // The record's lists and day marker; none without a record.
    virtual std::vector<ShopPurchaseEntry>* DailyPurchases() = 0;
    virtual std::vector<ShopPurchaseEntry>* SeasonPurchases() = 0;
    virtual int64_t* LastDailyResetDate() = 0;
    virtual int32_t SeasonNumber() const = 0;
    virtual void RequestSave() = 0;
    virtual void SaveImmediately() = 0;
    virtual void RefreshBadges() = 0;
};

struct TicketPackageSettings {
    std::string folder;
    ECurrencyType ticketCurrency = ECurrencyType::None;
    // A sold-out refusal falls back to the built-in words where its key has no text.
    bool soldOutFallback = true;
};

class TicketPackageShop {
public:
    static constexpr int32_t kUnlimited = INT_MAX;
    static constexpr float kToastSeconds = 0.1f;
    static constexpr const char* kSoldOutKey = "daily_purchase_limit_reached";
    static constexpr const char* kSoldOutFallback = "구매 제한을 모두 사용했습니다.";

    using EventActive = std::function<bool()>;
    using IapCallback = std::function<void(bool success, const std::string& message)>;

    virtual ~TicketPackageShop() = default;

    void Dispose();
    const std::vector<TicketPackageRow>& GetPackages() const { return _packages; }
    const TicketPackageRow* TryGetPackage(int32_t packageId) const;
    const TicketPackageRow* TryGetPackageByProductId(const std::string& productId) const;
    bool IsSoldOut(int32_t packageId) const;
    bool IsSoldOut(const TicketPackageRow& row) const;
    int32_t GetRemainingPurchaseCount(int32_t packageId) const;
    bool HasFreePackageAvailable() const;
    bool CanPurchase(const TicketPackageRow& row) const;
    // On a new server day empties the daily counts, saves and refreshes the badges.
    void EnsureDailyResetIfNeeded();

    bool ClaimFreePackage(int32_t packageId);
    bool CompleteAdPurchase(int32_t packageId);
    engine::Task<bool> PurchasePackageWithCurrencyAsync(int32_t packageId);
    bool TryStartIapPurchase(int32_t packageId, IapCallback callback);
    // The grant of a paid order; whether its tickets were granted (an order not granted stays
    // with the store).
    bool OnIapProductPurchased(const std::string& productId);

    void OnDailyReset(bool saveAfter);
    void OnSeasonChanged(int32_t newSeason);

    void UseRowsForTest(std::vector<TicketPackageRow> rows);

protected:
    void Initialize(TicketPackageHost* host, EventActive isEventActive, TicketPackageSettings settings);

private:
    void LoadPackageData(std::vector<TicketPackageRow> rows);
    bool IsEventActive() const { return _isEventActive && _isEventActive(); }
    engine::DateTime GetToday() const;
    int32_t GetPurchasedCount(const TicketPackageRow& row) const;
    static bool HasUnlimitedPurchaseLimit(const TicketPackageRow& row) { return row.purchaseLimit < 0; }
    bool PurchasePackageWithCurrencyInternal(int32_t packageId);
    // The shared refusals of the free and advert ways; the row when it may be granted.
    const TicketPackageRow* CheckClaim(int32_t packageId, EPurchaseType type) const;
    bool GrantPackageReward(const TicketPackageRow* row);
    void IncrementPurchaseCount(const TicketPackageRow& row);
    static void ShowToast(const char* key);
    void ShowSoldOutToast() const;

    TicketPackageHost* _host = nullptr;
    EventActive _isEventActive;
    engine::Ref<ServerTimeManager> _serverTimeManager;
    TicketPackageSettings _settings;
    std::vector<TicketPackageRow> _packages;
    std::map<int32_t, size_t> _packageById;
    std::map<std::string, int32_t> _packageByProductId;
    std::set<int32_t> _packageIds;
};

}  // namespace cb
