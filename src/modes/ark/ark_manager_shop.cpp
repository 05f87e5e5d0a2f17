// The manager's shop: the service's rules wired to the record, the store, the wallets and the
// adverts; the store's two grants; the refresh after a stage skip.
#include "core/time/server_time_manager.h"
#include "meta/passes/battle_pass_manager.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ark_shop_service.h"
#include "modes/ark/ui/lobby/ark_lobby_ui.h"
#include "modes/ark/ui/shop/ark_shop_popup.h"
#include "player/currency/currency_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "shop/membership/membership_manager.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

void ArkManager::CreateShopService() {
    // The links capture this, so the service has to go no later than the manager that owns it.
    ArkShopService::Links links;
    links.getSaveData = [this] { return _saveData.get(); };
    links.save = [this] { Save(); };
    // The managers are looked up at the moment of use, not at wiring time, so the shop service can
    // be created before they exist.
    links.getIAPManager = [] { return Managers::Find<IAPManager>(); };
    links.getCurrencyManager = [] { return Managers::Find<CurrencyManager>(); };
    links.getRewardedAdManager = [] { return Managers::Find<RewardedAdManager>(); };
    links.getServerTimeManager = [] { return Managers::Find<ServerTimeManager>(); };
    links.getArkManager = [this] { return this; };
    links.getMembershipManager = [] { return Managers::Find<MembershipManager>(); };
    _shopService = std::make_unique<ArkShopService>(std::move(links));
    // The service's signal is passed on through the manager's own, so listeners connect to the
    // manager and stay connected if the service is created again.
    _shopService->OnShopItemCharged.Connect(this, [this] { OnShopItemCharged.Emit(); });
}

void ArkManager::LoadArkShopData() {
    if (_shopService) _shopService->LoadArkShopData();
}
const std::vector<ArkShopDataSO>& ArkManager::GetArkShopDataList() {
    // The method returns a reference, so the empty answer needs storage that outlives the call; a
    // temporary list would dangle.
    static const std::vector<ArkShopDataSO> kNone;
    return _shopService ? _shopService->GetArkShopDataList() : kNone;
}
int32_t ArkManager::GetArkShopPurchaseCount(int32_t itemIndex) const {
    return _shopService ? _shopService->GetArkShopPurchaseCount(itemIndex) : 0;
}
int32_t ArkManager::GetArkShopStock(int32_t itemIndex) {
    return _shopService ? _shopService->GetArkShopStock(itemIndex) : 0;
}
bool ArkManager::IsArkShopAdCoolTime(int32_t itemIndex) {
    return _shopService && _shopService->IsArkShopAdCoolTime(itemIndex);
}
int64_t ArkManager::GetArkShopAdRemainingTicks(int32_t itemIndex) {
    return _shopService ? _shopService->GetArkShopAdRemainingTicks(itemIndex) : 0;
}
void ArkManager::CheckAdCharge() {
    if (_shopService) _shopService->CheckAdCharge();
}
void ArkManager::PurchaseArkShopItem(const ArkShopDataSO& row, bool isAd) {
    if (_shopService) _shopService->PurchaseArkShopItem(row, isAd);
}
void ArkManager::ResetArkShopSeasonal() {
    if (_shopService) _shopService->ResetArkShopSeasonal();
}
bool ArkManager::IsArkShopAdRemovalActive() const {
    return _shopService && _shopService->IsAdRemovalActive();
}

// The store calls these once an order is confirmed; false keeps the order for another try.
bool ArkManager::GrantArkShopPurchase(const std::string& productId) {
    // With no shop service the answer is false, so an order confirmed too early stays with the
    // store instead of being lost.
    return _shopService && _shopService->GrantPurchaseByProductId(productId);
}
bool ArkManager::GrantArkSkipPackagePurchase(const std::string& productId) {
    return _shopService && _shopService->GrantSkipPackagePurchase(productId);
}

engine::Task<> ArkManager::EnsureArkPassAndRefreshAsync() {
    // The manager may be destroyed while the task is suspended. This reference is what tells the
    // code after the wait whether it still exists.
    engine::Ref<ArkManager> self(this);
    if (engine::Ref<BattlePassManager> passes = GetManager<BattlePassManager>()) {
        // The pass has to exist before its progress can be matched to the cleared stages, hence
        // the wait before the sync.
        co_await passes->EnsureArkPassCreatedAsync();
        // Tested again because the pass manager can also go away during the wait.
        if (passes) passes->SyncArkPassWithClears();
    }
    if (!self) co_return;
    auto ui = UIManager::Find();
    if (!ui) co_return;
    // Only windows that are open now are refreshed. The shop popup and the lobby are tested
    // separately, so both are updated when both are open.
    if (auto* shop = ui->IsOpened<ArkShopPopup>()) {
        shop->RefreshArkPassPanel();
        shop->RefreshShopPanel();
    }
    if (auto* lobby = ui->IsOpened<ArkLobbyUI>()) lobby->RefreshAfterSkipPackage();
}

}  // namespace cb
