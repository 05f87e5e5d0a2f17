/*
 * Connects the desktop store to its confirmation sheet: signals come in and one decision goes
 * back. FollowDesktopStore ties the store's signals to showing and hiding the screen, Opened fills
 * the texts from the product awaiting an answer, and the buttons send their Decision through
 * Answer. No button hides the sheet itself; it goes when the store raises onSheetDone.
 */
#include "shop/purchase/screens/store_purchase_sheet_ui.h"

#include <optional>
#include <string>

#include "core/text/localization_manager.h"
#include "engine/device/outside_world.h"
#include "engine/device/store_client.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "shop/purchase/store_price_list.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(StorePurchaseSheetUI);

namespace {

using Decision = engine::DesktopStoreClient::Decision;

// The texts that name a product in the shown language: this prefix and the product's id.
constexpr std::string_view kProductNamePrefix = "store_product_";

// Null when the running store client is not the desktop one, which both Answer and Opened test
// for.
engine::DesktopStoreClient* DesktopStore() {
    return dynamic_cast<engine::DesktopStoreClient*>(&engine::OutsideWorld::Store());
}

void Answer(Decision decision) {
    if (auto* store = DesktopStore()) store->Decide(decision);
}

}  // namespace

std::string StorePurchaseSheetUI::ProductName(const engine::StoreProduct& product) {
    // An id of "gem_1" is looked up as "store_product_gem_1".
    if (std::optional<std::string> name =
            LocalizationManager::FindLocalizedText(std::string(kProductNamePrefix) + product.id))
        return *name;
    return product.localizedTitle.empty() ? product.id : product.localizedTitle;
}

void StorePurchaseSheetUI::FollowDesktopStore(engine::DesktopStoreClient& store, engine::Object* owner) {
    // The handlers capture nothing and look up the UI manager when the signal comes; with no
    // manager the signal does nothing.
    store.onSheetWanted.Connect(owner, [](const std::string&) {
        if (auto ui = UIManager::Find()) ui->Show<StorePurchaseSheetUI>();
    });
    store.onSheetDone.Connect(owner, [] {
        if (auto ui = UIManager::Find()) ui->Hide<StorePurchaseSheetUI>();
    });
    store.onPurchaseDeferred.Connect(owner, [](const engine::StoreOrder&) {
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("store_sheet_deferred"), 2,
                                ToastType::Default);
    });
}

void StorePurchaseSheetUI::OnCreate() {
    UIBase::OnCreate();
    // The store's own sheet stands above everything of the game, the waiting popup included.
    uiPosition = eUIPosition::Loading;
    // The four buttons are used without a null test, so the sheet's template has to fill every
    // one.
    _buyButton->OnClick(this, [] { Answer(Decision::Succeed); });
    _cancelButton->OnClick(this, [] { Answer(Decision::Cancel); });
    _failButton->OnClick(this, [] { Answer(Decision::Fail); });
    _deferButton->OnClick(this, [] { Answer(Decision::Defer); });
}

void StorePurchaseSheetUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const engine::DesktopStoreClient* store = DesktopStore();
    const engine::StoreProduct* product = store ? store->AwaitingProductInfo() : nullptr;
    // With no product awaiting an answer, the texts are left as they are.
    if (!product) return;
    _productText->SetText(ProductName(*product));
    _priceText->SetText(FormatStorePrice(product->localizedPrice, product->isoCurrencyCode));
}

}  // namespace cb
