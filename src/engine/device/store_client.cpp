/*
 * Plays a purchase store on the desktop, with orders that outlive the game in a file of the
 * device's folder. ConnectAsync loads those orders, FetchProducts puts products on sale, Purchase
 * opens the sheet, and Decide turns the answer into a pending order, a deferred order or a
 * failure. A paid order stays pending until ConfirmPendingOrder removes it. Results are queued and
 * reach listeners from Advance on the Update phase, while the sheet signals are emitted at once.
 * Changes to the order lists are saved before their result is queued.
 */
#include "engine/device/store_client.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/app/frame_phase.h"
#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/date_time.h"

namespace engine {

namespace {

// Reads the transaction id and the first product, so both must be set on the order before this is
// called.
std::string ReceiptFor(const StoreOrder& order) {
    Json receipt = Json::MakeObject();
    receipt["store"] = "desktop";
    receipt["transactionId"] = order.transactionId;
    receipt["productId"] = order.productIds.empty() ? std::string() : order.productIds.front();
    receipt["purchasedAt"] = DateTime::SystemUtcNow().ToIsoString();
    return receipt.Dump();
}

}  // namespace

DesktopStoreClient::DesktopStoreClient() {
    phaseStep_ = FramePhases::Add(Phase::Update, "desktop store", [this] { Advance(); });
}

DesktopStoreClient::~DesktopStoreClient() { FramePhases::Remove(phaseStep_); }

Task<bool> DesktopStoreClient::ConnectAsync() {
    // The scripted failure is used up by one call, so the next attempt connects.
    if (failConnect_) {
        failConnect_ = false;
        return Task<bool>::FromResult(false);
    }
    LoadOrders();
    connected_ = true;
    return Task<bool>::FromResult(true);
}

void DesktopStoreClient::FetchProducts(std::vector<std::string> productIds) {
    if (!connected_) {
        Later([this] { onProductsFetchFailed.Emit("the store is not connected"); });
        return;
    }
    std::vector<StoreProduct> products;
    for (const std::string& id : productIds) {
        auto price = prices_.find(id);
        // An id without a price is left out of the answer; no failure is reported for it.
        if (price == prices_.end()) continue;
        StoreProduct product{id, true, price->second.price, price->second.currencyCode, price->second.title};
        const bool listedTwice = fetched_.contains(id);
        fetched_[id] = product;
        // One entry for each id in an answer: "a", "b", "a" gives "a" and "b". A product known
        // from an earlier fetch is still listed, because the second test looks only at this
        // answer.
        if (!listedTwice ||
            std::none_of(products.begin(), products.end(), [&](const StoreProduct& p) { return p.id == id; }))
            products.push_back(std::move(product));
    }
    Later([this, products = std::move(products)] { onProductsFetched.Emit(products); });
}

void DesktopStoreClient::FetchPurchases() {
    if (!connected_) return;
    // The lists are read at delivery, not at the call, so an order paid in between is included.
    Later([this] {
        StorePurchases purchases;
        purchases.pending = pending_;
        purchases.deferred = deferred_;
        if (autoProcess_) {
            // Walks the copy, since ConfirmPendingOrder erases from pending_.
            for (const StoreOrder& order : purchases.pending) ConfirmPendingOrder(order);
            purchases.confirmed = std::move(purchases.pending);
            purchases.pending.clear();
        }
        onPurchasesFetched.Emit(purchases);
    });
}

const StoreProduct* DesktopStoreClient::GetProduct(std::string_view productId) const {
    auto found = fetched_.find(productId);
    return found == fetched_.end() ? nullptr : &found->second;
}

void DesktopStoreClient::Purchase(std::string_view productId) {
    const std::string id(productId);
    StoreOrder attempt;
    attempt.productIds = {id};
    // Having a price is not enough: the product must have been fetched first, because GetProduct
    // looks only at fetched products.
    if (!connected_ || !GetProduct(id)) {
        Later([this, attempt] {
            onPurchaseFailed.Emit(attempt,
                                  {StoreFailureReason::ProductUnavailable, "the product is not for sale"});
        });
        return;
    }
    if (!awaitingProduct_.empty()) {
        Later([this, attempt] {
            onPurchaseFailed.Emit(
                attempt, {StoreFailureReason::ExistingPurchasePending, "another purchase is on the sheet"});
        });
        return;
    }
    // Marks the sheet as taken until Decide, also while a scripted answer waits in the queue, so a
    // second Purchase meanwhile fails with ExistingPurchasePending.
    awaitingProduct_ = id;
    if (!scripted_.empty()) {
        Decision answer = scripted_.front();
        scripted_.erase(scripted_.begin());
        Later([this, answer] { Decide(answer); });
        return;
    }
    onSheetWanted.Emit(awaitingProduct_);
}

void DesktopStoreClient::Decide(Decision decision) {
    if (awaitingProduct_.empty()) return;
    // Emptied before onSheetDone, so a listener may start another purchase from that signal.
    const std::string id = std::exchange(awaitingProduct_, std::string());
    onSheetDone.Emit();
    switch (decision) {
        case Decision::Succeed: {
            StoreOrder order = NewOrder(id);
            pending_.push_back(order);
            SaveOrders();  // paid: the order is the store's now, whatever happens to the game
            Later([this, order] { onPurchasePending.Emit(order); });
            return;
        }
        case Decision::Defer: {
            StoreOrder order = NewOrder(id);
            // Not paid yet: the order waits here until SettleDeferred moves it to the pending ones
            // or drops it.
            deferred_.push_back(order);
            SaveOrders();
            Later([this, order] { onPurchaseDeferred.Emit(order); });
            return;
        }
        case Decision::Cancel:
        case Decision::Fail: {
            // No order is made, so the attempt carries the product but no transaction id, and
            // nothing is saved.
            StoreOrder attempt;
            attempt.productIds = {id};
            StoreFailure failure =
                decision == Decision::Cancel
                    ? StoreFailure{StoreFailureReason::UserCancelled, "the purchase was cancelled"}
                    : StoreFailure{StoreFailureReason::PaymentDeclined, "the payment was declined"};
            Later([this, attempt, failure] { onPurchaseFailed.Emit(attempt, failure); });
            return;
        }
    }
}

bool DesktopStoreClient::SettleDeferred(bool paid) {
    if (deferred_.empty()) return false;
    // The oldest deferred order is settled first. Both lists change before the one save, so the
    // file does not hold a paid order twice or lose it between them.
    StoreOrder order = deferred_.front();
    deferred_.erase(deferred_.begin());
    if (paid) pending_.push_back(order);
    SaveOrders();
    if (paid)
        Later([this, order] { onPurchasePending.Emit(order); });
    else
        Later([this, order] {
            onPurchaseFailed.Emit(order,
                                  {StoreFailureReason::PaymentDeclined, "the deferred payment was refused"});
        });
    return true;
}

void DesktopStoreClient::ConfirmPendingOrder(const StoreOrder& order) {
    if (holdConfirmations_) return;
    // The order stays pending after this failure, so it can be confirmed again and FetchPurchases
    // still finds it.
    if (failNextConfirmation_) {
        failNextConfirmation_ = false;
        Later([this, order] { onPurchaseConfirmed.Emit(order, true, "the store could not be reached"); });
        return;
    }
    auto same = [&](const StoreOrder& held) { return held.transactionId == order.transactionId; };
    // Matched by transaction id. An order that is no longer held is still reported as confirmed,
    // but the file is not written again.
    const bool held = std::any_of(pending_.begin(), pending_.end(), same);
    std::erase_if(pending_, same);
    if (held) SaveOrders();
    Later([this, order] { onPurchaseConfirmed.Emit(order, false, std::string()); });
}

void DesktopStoreClient::Advance() {
    // Held deliveries stay queued in their order and go out on the first frame after the hold
    // ends.
    if (holdDeliveries_) return;
    // Deliveries made while delivering wait for the next frame, as a device store's callbacks do.
    std::vector<std::function<void()>> now = std::move(deliveries_);
    deliveries_.clear();
    for (auto& delivery : now) delivery();
}

StoreOrder DesktopStoreClient::NewOrder(const std::string& productId) {
    StoreOrder order;
    const Device* device = Device::Current();
    // The counter is padded to six digits: 7 ends the id in "-000007", and a longer number is
    // printed whole. It is raised here, before the caller saves, so the file already holds the
    // next number and an id is not used again after a restart.
    order.transactionId =
        fmt::format("desktop-{}-{:06}", device ? device->Id() : std::string("nodevice"), nextOrder_++);
    order.productIds = {productId};
    order.receipt = ReceiptFor(order);
    return order;
}

void DesktopStoreClient::LoadOrders() {
    // Read once for each client: a later connect keeps the lists in memory instead of replacing
    // them with the file's.
    if (loaded_) return;
    loaded_ = true;
    const Device* device = Device::Current();
    if (!device) return;
    std::optional<std::string> text = device->Folder().ReadFile(kOrdersFile);
    if (!text) return;
    try {
        // Parsed in full before a member changes, so text that does not read leaves the lists and
        // the counter as they were.
        SavedOrders saved = ReadJsonText<SavedOrders>(*text);
        pending_ = std::move(saved.pending);
        deferred_ = std::move(saved.deferred);
        // Order numbers start at 1 or above: a saved 0 becomes 1, and a saved 42 stays 42.
        nextOrder_ = std::max<int64_t>(saved.nextOrder, 1);
    } catch (const std::exception& error) {
        Log::Warn("desktop store: the saved orders do not read ({}); keeping the file aside", error.what());
        // The copy is needed because the next SaveOrders overwrites the orders file.
        device->Folder().WriteFile(std::string(kOrdersFile) + ".unreadable", *text);
    }
}

void DesktopStoreClient::SaveOrders() const {
    const Device* device = Device::Current();
    if (!device) return;
    // Both lists and the counter are written whole each time. Without a device the orders live
    // only in memory, and a failed write is logged while the purchase goes on.
    SavedOrders saved{pending_, deferred_, nextOrder_};
    if (!device->Folder().WriteFile(kOrdersFile, WriteJsonText(saved)))
        Log::Warn("desktop store: the orders could not be written");
}

}  // namespace engine
