#include "shop/purchase/iap_manager.h"

#include "core/data/remote_config_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "core/text/localization_manager.h"
#include "engine/device/outside_world.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"
#include "server/server_manager.h"
#include "shop/purchase/screens/store_purchase_sheet_ui.h"
#include "shop/purchase/store_price_list.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace cb {

namespace {

const ManagerRegistration<IAPManager> kIAPManagerRow("IAPManager");

constexpr const char* kPurchaseLoading = "purchase_loading";
constexpr const char* kPurchaseFailed = "iap_purchase_failed";
constexpr const char* kPurchaseSuccess = "iap_purchase_success";
constexpr const char* kCriticalConfirmLog = "[CRITICAL_IAP] RewardClaimed but ConfirmPurchase failed: ";

const char* FailureTextKey(engine::StoreFailureReason reason) {
    switch (reason) {
        case engine::StoreFailureReason::UserCancelled:
            return "iap_purchase_cancelled";
        case engine::StoreFailureReason::PaymentDeclined:
            return "iap_purchase_declined";
        default:
            return kPurchaseFailed;
    }
}

void ShowWaiting() { ServerLoadingPopupUI::Show(LocalizationManager::GetLocalizedText(kPurchaseLoading)); }

std::string FirstProduct(const engine::StoreOrder& order) {
    return order.productIds.empty() ? std::string() : order.productIds.front();
}

}  // namespace

// ---------------------------------------------------------------- start-up

engine::Task<> IAPManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    co_await LoadPurchaseHistoryAsync();
    co_await InitializeIAPAsync();
}

engine::Task<> IAPManager::LoadPurchaseHistoryAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    try {
        auto stored = co_await saves->LoadDataAsync<IAPHistorySaveDataType>(ESaveDataType::IAPHistory);
        _purchaseHistory.Replace(stored, !saves->IsDataLoaded);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the purchase history did not load: {}", error.what());
        _purchaseHistory.Replace(nullptr, true);
    }
}

// The history again, once the saved state has loaded; an order is not weighed without it.
engine::Task<> IAPManager::ReloadPurchaseHistoryAsync() {
    engine::Ref<SaveDataManager> saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    co_await engine::Until([saves] { return !saves || saves->IsDataLoaded; }, DestroyToken());
    co_await LoadPurchaseHistoryAsync();
    if (_purchaseHistory.LoadFailed()) throw std::runtime_error("the purchase history did not load");
}

engine::Task<> IAPManager::InitializeIAPAsync() {
    if (_isInitialized || _isInitializing) co_return;
    _isInitializing = true;
    try {
        engine::StoreClient* store = &engine::OutsideWorld::Store();
        if (store != _connectedStore) {
            ConnectStoreCallbacks(*store);
            // A device's store draws its own sheet; the desktop's is drawn by the game.
            if (auto* desktop = dynamic_cast<engine::DesktopStoreClient*>(store))
                StorePurchaseSheetUI::FollowDesktopStore(*desktop, this);
        }
        _connectedStore = store;
        _store = store;
        _store->SetAutoProcessPendingOrders(false);
        HandPriceListToDesktopStore(*_store);
        _initTcs.Renew();
        if (!co_await _store->ConnectAsync()) throw std::runtime_error("the store could not be reached");
        std::vector<ProductDefinition> definitions = CreateProductDefinitions();
        if (definitions.empty()) {
            _isInitializing = false;
            co_return;
        }
        std::vector<std::string> ids;
        for (const ProductDefinition& definition : definitions) ids.push_back(definition.id);
        _store->FetchProducts(std::move(ids));
        co_await _initTcs->GetTask();
    } catch (const std::exception& error) {
        engine::Log::Warn("the store did not start: {}", error.what());
        _isInitializing = false;
        EventManager::Dispatch(GameEventType::IAPInitializeFailed);
    }
}

void IAPManager::ConnectStoreCallbacks(engine::StoreClient& store) {
    store.onPurchasePending.Connect(this, &IAPManager::OnPurchasePending);
    store.onPurchaseDeferred.Connect(this, &IAPManager::OnPurchaseDeferred);
    store.onProductsFetched.Connect(this, &IAPManager::OnProductsFetched);
    store.onPurchasesFetched.Connect(this, &IAPManager::OnPurchasesFetched);
    store.onProductsFetchFailed.Connect(this, &IAPManager::OnProductsFetchFailed);
    store.onPurchaseConfirmed.Connect(this, &IAPManager::OnPurchaseConfirmed);
    store.onPurchaseFailed.Connect(this, &IAPManager::OnPurchaseFailed);
    store.onDisconnected.Connect(this, &IAPManager::OnInitializeFailed);
}

void IAPManager::Cleanup() {
    // The store's callbacks end with this manager; the store itself may already be gone.
    _store = nullptr;
    _pendingPurchaseCallbacks.clear();
    _processingPurchases.clear();
    _processingTransactions.clear();
    _products.clear();
    _isInitialized = false;
    _isInitializing = false;
    BaseManager::Cleanup();
}

void IAPManager::OnProductsFetched(const std::vector<engine::StoreProduct>& products) {
    _products = products;
    _isInitialized = true;
    _isInitializing = false;
    EventManager::Dispatch(GameEventType::IAPInitialized);
    // This is how orders that an earlier run left unconfirmed come back.
    if (_store) _store->FetchPurchases();
    _initTcs->TrySetResult(true);
}

void IAPManager::OnProductsFetchFailed(const std::string& reason) {
    engine::OutsideWorld::CrashReports().Log("store product fetch failed: " + reason);
    _initTcs->TrySetException(std::make_exception_ptr(std::runtime_error(reason)));
}

void IAPManager::OnInitializeFailed(const std::string& description) {
    _initTcs->TrySetException(std::make_exception_ptr(std::runtime_error(description)));
}

// ---------------------------------------------------------------- queries

const engine::StoreProduct* IAPManager::GetProduct(const std::string& productId) const {
    if (!_isInitialized || !_store) return nullptr;
    return _store->GetProduct(productId);
}

std::string IAPManager::GetProductPrice(const std::string& productId) const {
    const engine::StoreProduct* product = GetProduct(productId);
    if (!product || !product->availableToPurchase) return std::string(kNoPriceText);
    return FormatStorePrice(product->localizedPrice, product->isoCurrencyCode);
}

IAPProductType IAPManager::ProductTypeOf(const std::string& productId) const {
    auto found = _productTypeMap.find(productId);
    return found == _productTypeMap.end() ? IAPProductType::Gem : found->second;
}

void IAPManager::RestorePurchases(RestoreCallback callback) {
    if (!callback) return;
    if (IsStoreInitialized())
        callback(true, "iap_restore_android_auto");
    else
        callback(false, "iap_error_not_initialized");
}

void IAPManager::ProcessPendingPurchases() {
    if (IsStoreInitialized()) _store->FetchPurchases();
}

int32_t IAPManager::GetCurrentPlayerLevel() const {
    auto player = Managers::Find<PlayerDataManager>();
    return player ? player->CurrentLevel : 0;
}

// ---------------------------------------------------------------- starting a purchase

void IAPManager::PurchaseProduct(const std::string& productId, PurchaseCallback callback) {
    PurchaseProductAsync(productId, std::move(callback)).Forget();
}

std::string IAPManager::FailureText(const std::string& message) {
    std::string text = LocalizationManager::FindLocalizedText(message).value_or(message);
    return text.empty() ? LocalizationManager::GetLocalizedText(kPurchaseFailed) : text;
}

void IAPManager::Reject(const PurchaseCallback& callback, const std::string& messageKey) const {
    ServerLoadingPopupUI::Hide();
    if (callback) callback(false, messageKey);
}

engine::Task<> IAPManager::PurchaseProductAsync(std::string productId, PurchaseCallback callback) {
    ShowWaiting();
    if (!IsStoreInitialized()) co_return Reject(callback, "iap_error_not_initialized");
    if (productId.empty()) co_return Reject(callback, "iap_error_invalid_product_id");
    if (_processingPurchases.contains(productId)) co_return Reject(callback, "iap_error_already_processing");
    try {
        _store->FetchPurchases();
        co_await engine::RealDelayMs(kPreStartFetchWaitMs);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
    }
    // An unconfirmed order of this product surfaced and is still being completed.
    if (_processingPurchases.contains(productId)) co_return Reject(callback, "iap_error_default");
    try {
        if (auto server = Managers::Find<ServerManager>()) {
            auto session = co_await server->SessionCheckAsync();
            if (!session || session->hasError) co_return Reject(callback, "iap_error_session_invalid");
        }
        if (!_store->GetProduct(productId)) co_return Reject(callback, "iap_error_product_not_found");
        _processingPurchases.insert(productId);
        _pendingPurchaseCallbacks[productId] = callback;
        _store->Purchase(productId);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("purchase of {} did not start: {}", productId, error.what());
        _processingPurchases.erase(productId);
        _pendingPurchaseCallbacks.erase(productId);
        Reject(callback, "iap_error_purchase_start_failed");
    }
}

// ---------------------------------------------------------------- store callbacks

void IAPManager::OnPurchasePending(const engine::StoreOrder& order) {
    if (!order.productIds.empty()) CompletePurchaseAsync(order).Forget();
}

// The store keeps the order until the payment is approved, which may take days. The product stays
// in progress and its screen's callback waits for the order to come back as pending or failed, but
// the waiting popup closes: held behind it, the player could touch nothing in the meantime.
void IAPManager::OnPurchaseDeferred(const engine::StoreOrder& order) {
    for (const std::string& id : order.productIds)
        if (_pendingPurchaseCallbacks.contains(id)) ServerLoadingPopupUI::Hide();
}

void IAPManager::OnPurchasesFetched(const engine::StorePurchases& purchases) {
    for (const engine::StoreOrder& order : purchases.pending) ProcessPendingOrder(order);
}

void IAPManager::ProcessPendingOrder(const engine::StoreOrder& order) {
    if (order.productIds.empty() || !_store) return;
    const std::string id = FirstProduct(order);
    // Every kind takes the one completion: record, grant, mark, confirm. An order confirmed here
    // unrecorded and ungranted would be paid for and lost.
    if (!_processingPurchases.insert(id).second) return;
    CompletePurchaseAsync(order).Forget();
}

void IAPManager::OnPurchaseConfirmed(const engine::StoreOrder& order, bool failed,
                                     const std::string& details) {
    if (failed) return OnPurchaseConfirmationFailed(order, details);
    for (const std::string& id : order.productIds) {
        _processingPurchases.erase(id);
        _pendingPurchaseCallbacks.erase(id);
    }
}

void IAPManager::OnPurchaseConfirmationFailed(const engine::StoreOrder& order, const std::string& details) {
    if (!order.transactionId.empty() &&
        _purchaseHistory.IsTransactionRewardAlreadyClaimed(order.transactionId))
        engine::OutsideWorld::CrashReports().Log(kCriticalConfirmLog + order.transactionId);
    for (const std::string& id : order.productIds) {
        _processingPurchases.erase(id);
        FailWaitingCallback(id, "iap_error_confirmation_failed");
        DispatchFailure(id, order.transactionId, details);
    }
}

void IAPManager::OnPurchaseFailed(const engine::StoreOrder& order, const engine::StoreFailure& failure) {
    ServerLoadingPopupUI::Hide();
    // The player is told why: a cancel, a declined payment, or a failure of the store.
    const std::string failedText = LocalizationManager::GetLocalizedText(FailureTextKey(failure.reason));
    for (const std::string& id : order.productIds) {
        _processingPurchases.erase(id);
        FailWaitingCallback(id, failedText);
        DispatchFailure(id, order.transactionId, failure.details);
    }
}

void IAPManager::FailWaitingCallback(const std::string& productId, const std::string& message) {
    auto waiting = _pendingPurchaseCallbacks.find(productId);
    if (waiting == _pendingPurchaseCallbacks.end()) return;
    PurchaseCallback callback = std::move(waiting->second);
    _pendingPurchaseCallbacks.erase(waiting);
    if (callback) callback(false, message);
}

void IAPManager::DispatchFailure(const std::string& productId, const std::string& transactionId,
                                 const std::string& details) const {
    IAPPurchaseEventData data;
    data.ProductID = productId;
    data.Success = false;
    data.TransactionID = transactionId;
    data.ErrorMessage = LocalizationManager::GetLocalizedText(kPurchaseFailed) + ": " + details;
    data.PlayerLevel = GetCurrentPlayerLevel();
    EventManager::Dispatch(GameEventType::IAPPurchaseFailed, data);
}

// ---------------------------------------------------------------- completing an order

engine::Task<> IAPManager::CompletePurchaseAsync(engine::StoreOrder pendingOrder) {
    const std::string id = FirstProduct(pendingOrder);
    const std::string transaction = pendingOrder.transactionId;
    if (!_processingTransactions.insert(transaction).second) co_return;
    // Only a purchase that a screen waits for shows the waiting popup: an order of an earlier run
    // is completed behind whatever is shown, the title screen included, which must stay usable.
    const bool screenWaits = _pendingPurchaseCallbacks.contains(id);
    try {
        if (screenWaits) ShowWaiting();
        // Weighed against the empty history of a load that failed at start-up, an order granted in
        // an earlier run would be granted again.
        if (_purchaseHistory.LoadFailed()) co_await ReloadPurchaseHistoryAsync();
        _purchaseHistory.AddPurchaseRecord(transaction, id, static_cast<int32_t>(ProductTypeOf(id)));
        if (_purchaseHistory.IsTransactionRewardAlreadyClaimed(transaction)) {
            _pendingPurchaseCallbacks.erase(id);
            if (screenWaits) ServerLoadingPopupUI::Hide();
            co_await ConfirmOnceStoredAsync(pendingOrder);
            co_return;
        }
        // The server is the judge of a receipt: an order it refuses is neither granted nor
        // confirmed, and one it cannot be asked about waits for a later run.
        const bool verified = co_await VerifyWithServerAsync(pendingOrder);
        // A game that quit while the server weighed the receipt grants nothing into the managers
        // that are going away: the order stays with the store, and the next run grants it.
        if (!_store) throw std::runtime_error("the store service stopped while the order was verified");
        if (!verified) {
            if (screenWaits) ServerLoadingPopupUI::Hide();
            _processingPurchases.erase(id);
            FailWaitingCallback(id, "iap_error_verification_failed");
            DispatchFailure(id, transaction, "the game server refused the receipt");
            co_return;
        }
        bool granted = false;
        {
            // The goods and the mark go up in one upload. The wallet uploads a change of its own
            // at once, which would carry the goods before the mark is made: a game killed between
            // the two uploads would find the order unmarked at its next run and grant it again.
            SaveDataManager::UploadHold together(Managers::Find<SaveDataManager>().Get());
            granted = GrantVerifiedOrder(id, transaction);
        }
        if (!granted) {
            // Its owner is not ready (a store order found before the event's first preparation):
            // the order stays with the store, unconfirmed, and the owner asks for it again.
            if (screenWaits) ServerLoadingPopupUI::Hide();
            _processingPurchases.erase(id);
            _processingTransactions.erase(transaction);
            co_return;
        }
        co_await ConfirmOnceStoredAsync(pendingOrder);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the order {} of {} did not complete: {}", transaction, id, error.what());
        if (screenWaits) ServerLoadingPopupUI::Hide();
        for (const std::string& product : pendingOrder.productIds) {
            _processingPurchases.erase(product);
            FailWaitingCallback(product, "iap_error_exception");
        }
    }
}

// The store keeps an order until its grant and mark are stored on the server: a game that ends
// before finds the order again at its next run, where the stored history tells whether it was
// granted. Confirmed at once, an order would be paid for and lost with an upload that failed.
engine::Task<> IAPManager::ConfirmOnceStoredAsync(engine::StoreOrder order) {
    const std::string id = FirstProduct(order);
    if (!co_await GrantStoredAsync()) {
        // A later fetch takes the order up again, in this run or the next, and confirms it then.
        engine::Log::Warn("the order {} of {} waits for its grant to be stored", order.transactionId, id);
        _processingPurchases.erase(id);
        _processingTransactions.erase(order.transactionId);
        co_return;
    }
    if (!_store) throw std::runtime_error("the store service stopped while the grant was stored");
    _processingPurchases.erase(id);
    _store->ConfirmPendingOrder(order);
}

// Uploads what the grant queued, its history's mark among it: whether the mark reached the server.
// Without a save service (a test's) there is nothing to wait for.
engine::Task<bool> IAPManager::GrantStoredAsync() {
    engine::Ref<SaveDataManager> saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return true;
    if (!saves->IsQueued(ESaveDataType::IAPHistory) && !saves->IsUploading()) co_return true;
    co_await saves->SaveImmediateAsync();
    co_return saves && !saves->IsQueued(ESaveDataType::IAPHistory);
}

// A verified order's reward is granted and marked claimed, the screen that waits for it told, and
// the completion announced.
bool IAPManager::GrantVerifiedOrder(const std::string& id, const std::string& transaction) {
    if (!ProcessPurchaseByType(id, transaction)) return false;
    LogPurchaseAnalytics(id, transaction);
    _purchaseHistory.UpdatePurchaseRecordRewardClaimed(transaction);
    if (auto waiting = _pendingPurchaseCallbacks.find(id); waiting != _pendingPurchaseCallbacks.end()) {
        PurchaseCallback callback = std::move(waiting->second);
        _pendingPurchaseCallbacks.erase(waiting);
        if (callback) callback(true, kPurchaseSuccess);
    }
    IAPPurchaseEventData data;
    data.ProductID = id;
    data.TransactionID = transaction;
    data.Success = true;
    data.PlayerLevel = GetCurrentPlayerLevel();
    EventManager::Dispatch(GameEventType::IAPPurchaseCompleted, data);
    return true;
}

engine::Task<bool> IAPManager::VerifyWithServerAsync(engine::StoreOrder order) {
    ServerReply<> reply;
    if (_verifierForTesting) {
        reply = co_await _verifierForTesting(order);
    } else {
        engine::Ref<ServerManager> server = Managers::Find<ServerManager>();
        if (!server) throw std::runtime_error("no game server to verify the order with");
        // An order found at start-up waits for the sign-in; asking before it would hold the title
        // screen behind the server client's waiting popup.
        co_await engine::Until([server] { return !server || server->IsLoggedIn(); }, DestroyToken());
        if (!server) throw std::runtime_error("the game server went away");
        reply = co_await server->VerifyPurchaseAsync(FirstProduct(order), order.transactionId, order.receipt);
    }
    if (!reply) throw std::runtime_error("the game server did not answer the verification");
    if (reply->hasError && reply->code == 0) throw std::runtime_error(reply->message);
    co_return !reply->hasError;
}

void IAPManager::LogPurchaseAnalytics(const std::string& productId, const std::string& transactionId) const {
    auto remote = Managers::Find<RemoteConfigManager>();
    if (!remote) return;
    const engine::StoreProduct* product = _store ? _store->GetProduct(productId) : nullptr;
    const double price = product ? product->localizedPrice : 0;
    const std::string currency =
        product && !product->isoCurrencyCode.empty() ? product->isoCurrencyCode : "USD";
    try {
        if (remote->GetBool(RemoteConfigManager::KEY_SEND_IAP_LOG_FOR_FIREBASE, false)) {
            const std::string name =
                product && !product->localizedTitle.empty() ? product->localizedTitle : productId;
            engine::OutsideWorld::Analytics().LogEvent("purchase", {{"item_id", productId},
                                                                    {"item_name", name},
                                                                    {"value", price},
                                                                    {"currency", currency},
                                                                    {"transaction_id", transactionId}});
        }
    } catch (const std::exception&) {
    }
    try {
        if (remote->GetBool(RemoteConfigManager::KEY_SEND_IAP_LOG_FOR_META, false))
            engine::OutsideWorld::Analytics().LogEvent("fb_mobile_purchase", {{"amount", price},
                                                                              {"currency", currency},
                                                                              {"fb_content_id", productId},
                                                                              {"fb_content_type", "product"},
                                                                              {"fb_num_items", 1.0}});
    } catch (const std::exception&) {
    }
}

}  // namespace cb
