/*
 * Draws one limited package at a time and sells it. Initialize wires the buy button and the
 * manager's signals, then hands over to UpdateProduct, which is enough for later products. That
 * rebuilds the icons, rewrites the texts and starts the countdown, which Update then drives on the
 * beat. The _counting flag is shared by these steps: it keeps Update ticking and also allows
 * UpdateCountdown to end the window. A completed purchase is heard through the manager's signal,
 * not the store callback.
 */
#include "shop/packages/screens/limited_package_item.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "meta/chips/chip_inventory_item.h"
#include "shop/packages/limited_package_manager.h"
#include "shop/packages/package_clock.h"
#include "shop/packages/screens/discount_label.h"
#include "shop/packages/screens/limited_package_popup.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(LimitedPackageItem);

namespace {
constexpr float kExpiredToastSeconds = 2;
}

void LimitedPackageItem::Initialize(const std::string& productId,
                                    const LimitedPackageProductData* productData) {
    _packageManager = Managers::Find<LimitedPackageManager>();
    _iapManager = Managers::Find<IAPManager>();
    if (_purchaseButton) {
        // Initialize may run again on the same item, so the old handler is dropped first;
        // otherwise one tap would call OnBuy twice. _subscribed guards the signals below in the
        // same way.
        _purchaseButton->onClick.Clear();
        _purchaseButton->OnClick(this, &LimitedPackageItem::OnBuy);
    }
    if (_packageManager && !_subscribed) {
        _packageManager->OnPackagePurchased.Connect(this, &LimitedPackageItem::OnPackagePurchased);
        _packageManager->OnPackageStateChanged.Connect(this, &LimitedPackageItem::OnStateChanged);
        _subscribed = true;
    }
    UpdateProduct(productId, productData);
}

// A countdown of the product shown before stops here: it must never end another product's window.
void LimitedPackageItem::UpdateProduct(const std::string& productId,
                                       const LimitedPackageProductData* productData) {
    // With the flag down, the UpdateCountdown call inside UpdateTexts only writes the label.
    // StartCountdown raises it again once the new id and data are in place.
    _counting = false;
    _productId = productId;
    _productData = productData;
    BuildRewardIcons();
    UpdateTexts();
    StartCountdown();
}

void LimitedPackageItem::BuildRewardIcons() {
    if (!_rewardsContainer) return;
    PackageCells::DestroyChildren(_rewardsContainer.Get());
    if (!_productData) return;
    engine::Node* last = nullptr;
    int32_t shown = 0;
    for (const LimitedPackageData& row : _productData->rewards) {
        engine::Node* cell = nullptr;
        if (row.IsCurrencyReward())
            PackageCells::AddCurrency(_currencyIconTemplate, _rewardsContainer.Get(), row.currencyType,
                                      row.amount, &cell);
        else if (row.IsChipReward())
            PackageCells::AddChip(_chipIconTemplate, _rewardsContainer.Get(), row.chipId, this, &cell);
        // A row that yields no cell takes no number and can't carry the badge: if the second of
        // three rows yields none, the cells are Reward1 and Reward2, and the badge goes to
        // Reward2.
        if (!cell) continue;
        cell->SetName("Reward" + std::to_string(++shown));
        last = cell;
    }
    AddDiscountBadge(last);
}

void LimitedPackageItem::AddDiscountBadge(engine::Node* lastIcon) {
    const ReforgePackageConfigSO* config = _packageManager ? _packageManager->GetReforgeConfig() : nullptr;
    if (!config || config->_discountLabelTemplate.empty() || !lastIcon || !_productData ||
        _productData->unlockType != ELimitedPackageUnlockType::Reforge || _productData->discountLabel <= 0)
        return;
    engine::Node* badge =
        engine::TemplateLibrary::Main().Instantiate(config->_discountLabelTemplate, lastIcon);
    if (!badge) return;
    if (auto* rect = badge->GetComponent<engine::RectTransform>()) {
        // Anchors and pivot at (1, 1) pin the badge's corner to the same corner of the icon, so
        // the configured offset is measured from there whatever the icon's size.
        rect->SetAnchors({1, 1}, {1, 1});
        rect->SetPivot({1, 1});
        rect->SetAnchoredPosition(config->_discountLabelOffset);
    }
    badge->SetLocalScale(config->_discountLabelScale);
    if (auto* label = badge->GetComponent<DiscountLabel>())
        label->SetDiscount(_productData->discountLabel,
                           _packageManager->GetReforgeTrack(_productId) == EReforgeTrack::Promotion);
}

void LimitedPackageItem::UpdateTexts() {
    if (!_packageManager) return;
    const bool canPurchase = _packageManager->CanPurchase(_productId);
    if (_benefitText)
        _benefitText->SetText(LocalizationManager::GetLocalizedTextFormat("ui_benefit", BENEFIT));
    if (_purchaseButton) _purchaseButton->SetInteractable(canPurchase);
    if (_purchaseButtonText) {
        std::string price;
        // The price is asked for only when the package can be bought and the store is ready. For a
        // package that can be bought, an empty price shows the loading text instead.
        if (canPurchase && _iapManager && _iapManager->IsStoreInitialized())
            price = _iapManager->GetProductPrice(_productId);
        _purchaseButtonText->SetText(
            canPurchase ? (price.empty() ? LocalizationManager::GetLocalizedText("loading") : price)
                        : LocalizationManager::GetLocalizedText("expired"));
    }
    UpdateCountdown();
}

void LimitedPackageItem::StartCountdown() {
    _beat.Reset();
    // Raised before the first check, so that a window already over when the product is shown is
    // ended at once; the result then decides whether Update goes on.
    _counting = true;
    _counting = UpdateCountdown();
}

void LimitedPackageItem::Update() {
    if (_counting && _beat.Tick()) _counting = UpdateCountdown();
}

// The one place that ends a limited window the moment it runs out.
bool LimitedPackageItem::UpdateCountdown() {
    if (!_packageManager) return false;
    const auto left = _packageManager->GetRemainingTime(_productId);
    const bool running = left && left->Ticks() > 0;
    if (_countdownText)
        _countdownText->SetText(running ? LocalizationManager::GetLocalizedTextFormat(
                                              "limited_time_countdown", PackageClock::FormatHours(*left))
                                        : LocalizationManager::GetLocalizedText("expired"));
    // Without _counting this call only writes the label. A purchased package keeps its unlock
    // state, and one that is already locked isn't cleared again.
    if (!running && _counting && !_packageManager->IsPurchased(_productId) &&
        _packageManager->IsUnlocked(_productId))
        _packageManager->ClearUnlockState(_productId);
    return running;
}

void LimitedPackageItem::OnBuy() {
    if (!_packageManager) return;
    // The button's state dates from the last UpdateTexts, so the right to buy is checked again at
    // the tap.
    if (!_packageManager->CanPurchase(_productId)) {
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("limited_package_expired"),
                                kExpiredToastSeconds, ToastType::Error);
        return;
    }
    // The callback captures nothing of this item, so it doesn't depend on the item still existing
    // when the store answers. The loading popup is taken down on success and failure alike.
    if (_iapManager)
        _iapManager->PurchaseProduct(_productId, [](bool success, const std::string& message) {
            ServerLoadingPopupUI::Hide();
            if (!success) PackageCells::ShowStoreFailure(message);
        });
    PackageCells::PlayClick();
}

void LimitedPackageItem::OnPackagePurchased(std::string productId) {
    // The purchase of another package changes nothing here; only the item's own product closes the
    // popup.
    if (productId != _productId) return;
    UpdateTexts();
    if (auto ui = UIManager::Find(); ui && ui->IsOpened<LimitedPackagePopup>())
        ui->Hide<LimitedPackagePopup>();
}

void LimitedPackageItem::Unsubscribe() {
    if (_subscribed && _packageManager) {
        _packageManager->OnPackagePurchased.DisconnectOwner(this);
        _packageManager->OnPackageStateChanged.DisconnectOwner(this);
    }
    _subscribed = false;
}

void LimitedPackageItem::OnDestroy() {
    _counting = false;
    // Connections are removed by owner, so that the manager no longer calls into an item that is
    // gone.
    Unsubscribe();
    if (_purchaseButton) _purchaseButton->onClick.Clear();
}

}  // namespace cb
