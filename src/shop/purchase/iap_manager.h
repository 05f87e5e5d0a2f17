// The single path between the game and the platform's purchase store for every paid product. It
// builds the catalogue from the features that sell, answers prices, starts purchases for screens,
// and completes each paid order exactly once: record it, have the game server verify it, grant it
// through the feature that sold it, mark it granted, answer the screen, and only once the grant and
// its mark are stored on the server confirm it to the store. Orders that an earlier run left
// unconfirmed are picked up on every purchases fetch.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/features/player_standing.h"
#include "core/managers/base_manager.h"
#include "engine/device/store_client.h"
#include "engine/object/fresh.h"
#include "engine/tasks/completion_source.h"
#include "server/server_response.h"
#include "shop/purchase/iap_history.h"
#include "shop/purchase/iap_product_type.h"

namespace cb {

struct HalfAnniversaryShopDataData;
struct JackpotPriceDataData;
struct RevoruzeDazerTableDataData;
struct RevoruzeDazerTableDataListWrapper;

struct IAPPurchaseEventData {
    std::string ProductID;
    bool Success = false;
    std::string TransactionID;
    std::string ErrorMessage;
    int32_t PlayerLevel = 0;
};

class IAPManager : public BaseManager, public PurchaseCount {
public:
    // A failure's message is a text key, or the store's own words already in the player's language.
    using PurchaseCallback = std::function<void(bool success, const std::string& message)>;
    using RestoreCallback = std::function<void(bool success, const std::string& messageKey)>;
    // One product the catalogue registers with the store; every product is a consumable.
    struct ProductDefinition {
        std::string id;
    };

    static constexpr int32_t kArkVvipAdRemovalDays = 30;
    static constexpr int32_t kArkVvipGems = 600;
    static constexpr int kPreStartFetchWaitMs = 500;
    static constexpr std::string_view kPassIdListPath = "JsonFiles/PassIDList";
    static constexpr std::string_view kMembershipFolder = "ScriptableObjects/MembershipData";
    static constexpr std::string_view kArkVvipPackageId = "cb_ark_vvip_package";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // The store is connected and its products are fetched.
    bool IsStoreInitialized() const { return _isInitialized; }
    void PurchaseProduct(const std::string& productId, PurchaseCallback callback);
    std::string GetProductPrice(const std::string& productId) const;
    const engine::StoreProduct* GetProduct(const std::string& productId) const;
    int32_t GetTotalPurchaseCount() const override { return _purchaseHistory.GetTotalPurchaseCount(); }
    void RestorePurchases(RestoreCallback callback);
    void ProcessPendingPurchases();

    // The kind the catalogue gave a product; Gem for one it never typed.
    IAPProductType ProductTypeOf(const std::string& productId) const;
    const IAPPurchaseHistory& History() const { return _purchaseHistory; }
    bool IsProcessing(const std::string& productId) const { return _processingPurchases.contains(productId); }

    // The catalogue (iap_catalogue.cpp).
    std::vector<ProductDefinition> CreateProductDefinitions();
    static std::pair<std::string, int32_t> GetBattlePassInfoFromIndex(int32_t index);
    // A failed purchase's message in words: its key's text, the store's words as they stand, or
    // the general failure for none.
    static std::string FailureText(const std::string& message);

    // Tests answer the server's receipt check themselves.
    using Verifier = std::function<engine::Task<ServerReply<>>(const engine::StoreOrder&)>;
    static void VerifyWithForTesting(Verifier verifier) { _verifierForTesting = std::move(verifier); }

private:
    engine::Task<> LoadPurchaseHistoryAsync();
    engine::Task<> ReloadPurchaseHistoryAsync();
    engine::Task<> InitializeIAPAsync();
    engine::Task<> PurchaseProductAsync(std::string productId, PurchaseCallback callback);
    void Reject(const PurchaseCallback& callback, const std::string& messageKey) const;
    void ConnectStoreCallbacks(engine::StoreClient& store);

    void OnProductsFetched(const std::vector<engine::StoreProduct>& products);
    void OnProductsFetchFailed(const std::string& reason);
    void OnInitializeFailed(const std::string& description);
    void OnPurchasesFetched(const engine::StorePurchases& purchases);
    void ProcessPendingOrder(const engine::StoreOrder& order);
    void OnPurchasePending(const engine::StoreOrder& order);
    void OnPurchaseDeferred(const engine::StoreOrder& order);
    void OnPurchaseConfirmed(const engine::StoreOrder& order, bool failed, const std::string& details);
    void OnPurchaseConfirmationFailed(const engine::StoreOrder& order, const std::string& details);
    void OnPurchaseFailed(const engine::StoreOrder& order, const engine::StoreFailure& failure);

    engine::Task<> CompletePurchaseAsync(engine::StoreOrder pendingOrder);
    bool GrantVerifiedOrder(const std::string& productId, const std::string& transactionId);
    engine::Task<> ConfirmOnceStoredAsync(engine::StoreOrder order);
    engine::Task<bool> GrantStoredAsync();
    engine::Task<bool> VerifyWithServerAsync(engine::StoreOrder order);
    void LogPurchaseAnalytics(const std::string& productId, const std::string& transactionId) const;
    void FailWaitingCallback(const std::string& productId, const std::string& messageKey);
    void DispatchFailure(const std::string& productId, const std::string& transactionId,
                         const std::string& details) const;
    int32_t GetCurrentPlayerLevel() const;

    // The grant routing (iap_grant_routing.cpp).
    // Whether the order's goods were granted; an order that was not stays unconfirmed.
    bool ProcessPurchaseByType(const std::string& productId, const std::string& transactionID);
    bool GrantEventProduct(const std::string& productId);
    void GrantArkVvipPackage(const std::string& productId, const std::string& transactionID);

    // The catalogue's parts (iap_catalogue.cpp).
    void Add(std::vector<ProductDefinition>& list, const std::string& id, IAPProductType type);
    template <class PackageManager>
    void AddPackageProducts(std::vector<ProductDefinition>& list, IAPProductType type);
    void LoadBattlePassProducts(std::vector<ProductDefinition>& list);
    void LoadMembershipProducts(std::vector<ProductDefinition>& list);
    void LoadEventProducts(std::vector<ProductDefinition>& list);
    void LoadModeShopProducts(std::vector<ProductDefinition>& list);
    // The live events' tables of store products, from the server's balance table or the packed
    // copy; none when neither has rows.
    static std::optional<std::vector<JackpotPriceDataData>> LoadZozavuzuPriceData();
    static std::optional<std::vector<HalfAnniversaryShopDataData>> LoadHalfAnniversaryShopData();
    static std::optional<std::vector<RevoruzeDazerTableDataData>> LoadRevoruzeDazerTableData();
    static std::optional<RevoruzeDazerTableDataListWrapper> TryParseRevoruzeDazerTableJson(
        std::string_view json);

    engine::StoreClient* _store = nullptr;
    const engine::StoreClient* _connectedStore = nullptr;  // compared, never followed
    bool _isInitialized = false;
    bool _isInitializing = false;
    std::map<std::string, PurchaseCallback> _pendingPurchaseCallbacks;
    std::set<std::string> _processingPurchases;
    std::set<std::string> _processingTransactions;
    std::vector<engine::StoreProduct> _products;
    std::map<std::string, IAPProductType> _productTypeMap;
    std::map<std::string, std::pair<std::string, int32_t>> _battlePassProductMap;
    // The shop and package products that the catalogue found rows for.
    std::set<std::string> _arkShopProductIds;
    std::set<std::string> _arkSkipPackageIds;
    std::set<std::string> _vanguardShopProductIds;
    IAPPurchaseHistory _purchaseHistory;
    engine::Fresh<engine::CompletionSource<bool>> _initTcs;
    static inline Verifier _verifierForTesting;
};

}  // namespace cb
