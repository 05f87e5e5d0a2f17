// The platform's in-app purchase store: fetches products, buys them and holds each paid order
// until the game confirms it, reporting everything through its signals on the main loop. Every
// product is a consumable. The desktop form takes no money: a purchase waits on a confirmation
// sheet that the player (or a script) tells to succeed, cancel, fail or defer, and its unconfirmed
// orders are kept in the data folder, so they survive a restart as a device store's do.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/fields.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"

namespace engine {

struct StoreProduct {
    std::string id;
    bool availableToPurchase = false;
    double localizedPrice = 0;
    std::string isoCurrencyCode;
    std::string localizedTitle;
};

// One paid order. The cart has one item per product bought; the desktop store sells one at a time.
struct StoreOrder {
    std::string transactionId;
    std::vector<std::string> productIds;
    std::string receipt;  // what the game server checks the order against
    FIELDS(transactionId, productIds, receipt)
};

struct StorePurchases {
    std::vector<StoreOrder> pending;
    std::vector<StoreOrder> confirmed;
    std::vector<StoreOrder> deferred;
};

enum class StoreFailureReason {
    UserCancelled,
    PaymentDeclined,
    ProductUnavailable,
    ExistingPurchasePending,
    Unknown
};

struct StoreFailure {
    StoreFailureReason reason = StoreFailureReason::Unknown;
    std::string details;
};

class StoreClient {
public:
    virtual ~StoreClient() = default;

    // Finishes with false when the store cannot be reached.
    virtual Task<bool> ConnectAsync() = 0;
    virtual void FetchProducts(std::vector<std::string> productIds) = 0;
    virtual void FetchPurchases() = 0;
    // Null when the store does not know the product or has not fetched it.
    virtual const StoreProduct* GetProduct(std::string_view productId) const = 0;
    virtual void Purchase(std::string_view productId) = 0;
    virtual void ConfirmPendingOrder(const StoreOrder& order) = 0;
    // Off: a purchases fetch hands pending orders to the game instead of confirming them itself.
    virtual void SetAutoProcessPendingOrders(bool on) = 0;

    Signal<const std::vector<StoreProduct>&> onProductsFetched;
    Signal<const std::string&> onProductsFetchFailed;
    Signal<const StorePurchases&> onPurchasesFetched;
    Signal<const StoreOrder&> onPurchasePending;
    Signal<const StoreOrder&> onPurchaseDeferred;
    // The order and whether its confirmation failed (with the store's details).
    Signal<const StoreOrder&, bool, const std::string&> onPurchaseConfirmed;
    Signal<const StoreOrder&, const StoreFailure&> onPurchaseFailed;
    Signal<const std::string&> onDisconnected;
};

class DesktopStoreClient : public StoreClient {
public:
    static constexpr std::string_view kOrdersFile = "store/desktop_orders.json";

    struct PriceEntry {
        double price = 0;
        std::string currencyCode;
        std::string title;
    };
    enum class Decision { Succeed, Cancel, Fail, Defer };

    DesktopStoreClient();
    ~DesktopStoreClient() override;

    // Adds products to those this store sells, by id; the game hands over its price list before
    // connecting. A product listed again keeps its first price.
    void AddPrices(std::map<std::string, PriceEntry, std::less<>> prices) { prices_.merge(prices); }

    Task<bool> ConnectAsync() override;
    void FetchProducts(std::vector<std::string> productIds) override;
    void FetchPurchases() override;
    const StoreProduct* GetProduct(std::string_view productId) const override;
    void Purchase(std::string_view productId) override;
    void ConfirmPendingOrder(const StoreOrder& order) override;
    void SetAutoProcessPendingOrders(bool on) override { autoProcess_ = on; }

    // The confirmation sheet: which product waits for an answer (empty when none does).
    const std::string& AwaitingProduct() const { return awaitingProduct_; }
    const StoreProduct* AwaitingProductInfo() const { return GetProduct(awaitingProduct_); }
    // The player's (or a script's) answer to the sheet.
    void Decide(Decision decision);
    // Settles the oldest deferred order: paid (it becomes pending) or refused.
    bool SettleDeferred(bool paid);
    Signal<const std::string&> onSheetWanted;  // the product that waits on the sheet
    Signal<> onSheetDone;

    // Scripted faults and answers, for tests and scenarios.
    void FailNextConnect() { failConnect_ = true; }
    void FailNextConfirmation() { failNextConfirmation_ = true; }
    // The next purchase is answered at once, without the sheet.
    void AnswerNextPurchase(Decision decision) { scripted_.push_back(decision); }
    // Nothing the store answers reaches the game until released: a game killed meanwhile never
    // hears of the order it paid for.
    void HoldDeliveries(bool hold) { holdDeliveries_ = hold; }
    // Confirmations are taken and forgotten, so the order stays pending as if the game had died
    // between granting it and confirming it.
    void HoldConfirmations(bool hold) { holdConfirmations_ = hold; }

    size_t PendingOrderCount() const { return pending_.size(); }

    // Delivers what the store answers one frame later; the frame loop calls it.
    void Advance();

private:
    struct SavedOrders {
        std::vector<StoreOrder> pending;
        std::vector<StoreOrder> deferred;
        int64_t nextOrder = 1;
        FIELDS(pending, deferred, nextOrder)
    };
    StoreOrder NewOrder(const std::string& productId);
    void LoadOrders();
    void SaveOrders() const;
    void Later(std::function<void()> delivery) { deliveries_.push_back(std::move(delivery)); }

    int phaseStep_ = 0;
    bool connected_ = false;
    bool failConnect_ = false;
    bool failNextConfirmation_ = false;
    bool holdDeliveries_ = false;
    bool holdConfirmations_ = false;
    bool autoProcess_ = true;
    bool loaded_ = false;
    std::map<std::string, PriceEntry, std::less<>> prices_;
    std::map<std::string, StoreProduct, std::less<>> fetched_;
    std::vector<StoreOrder> pending_;
    std::vector<StoreOrder> deferred_;
    int64_t nextOrder_ = 1;
    std::string awaitingProduct_;
    std::vector<Decision> scripted_;
    std::vector<std::function<void()>> deliveries_;
};

}  // namespace engine
