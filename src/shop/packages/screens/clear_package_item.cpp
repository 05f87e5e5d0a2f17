/*
 * Draws one clear package as a shop entry and starts its purchase. Initialize binds the entry to a
 * product and to the managers, after which the package manager's signals drive UpdateUI. UpdateUI
 * caches the purchased and stage flags, and both the button's look and the click handler rely on
 * those cached values. Purchased takes precedence over locked, and locked over purchasable.
 * OnDestroy undoes the signal connections.
 */
#include "shop/packages/screens/clear_package_item.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "shop/packages/clear_package_manager.h"
#include "shop/packages/screens/clear_package_popup.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(ClearPackageItem, "_purchaseButtonImage", "_lockedOverlay", "_purchasedOverlay");

std::string ClearPackageItem::GetPackageTitle(const std::string& productId) {
    // Walks back over the trailing digits, so "pack_03" gives "03" with its zero kept. An id
    // without trailing digits adds nothing after the space, and the test for start > 0 keeps the
    // index from wrapping on an all-digit id.
    size_t start = productId.size();
    while (start > 0 && productId[start - 1] >= '0' && productId[start - 1] <= '9') --start;
    return LocalizationManager::GetLocalizedText("clear_package_name") + " " + productId.substr(start);
}

void ClearPackageItem::Initialize(const std::string& productId, const ClearPackageProductData* productData) {
    _productId = productId;
    // Only the pointer is kept, and later UpdateUI calls read through it, so the product data must
    // stay alive as long as this item uses it.
    _productData = productData;
    _packageManager = Managers::Find<ClearPackageManager>();
    _iapManager = Managers::Find<IAPManager>();
    if (_purchaseButton) {
        // Clearing first keeps a repeated Initialize from leaving two handlers on the button,
        // which would start two purchases with one click.
        _purchaseButton->onClick.Clear();
        _purchaseButton->OnClick(this, &ClearPackageItem::OnPurchaseButtonClicked);
    }
    if (_packageManager) {
        _packageManager->OnPackagePurchased.Connect(this, &ClearPackageItem::OnPackagePurchased);
        _packageManager->OnPackageStateChanged.Connect(this, &ClearPackageItem::UpdateUI);
    }
    CreateRewardIcons();
    UpdateUI();
}

// A row that names both a chip and a currency is granted as the chip alone, and shows only that.
void ClearPackageItem::CreateRewardIcons() {
    if (!_rewardsContainer || !_productData) return;
    // Old cells go first, so filling the container again does not show rewards twice.
    PackageCells::DestroyChildren(_rewardsContainer.Get());
    for (const ClearPackageRewardData& row : _productData->rewards) {
        if (row.IsChipReward())
            PackageCells::AddChip(_chipIconTemplate, _rewardsContainer.Get(), row.chipId, this);
        else if (row.IsCurrencyReward())
            PackageCells::AddCurrency(_currencyIconTemplate, _rewardsContainer.Get(), row.GetCurrencyType(),
                                      row.amount);
    }
}

void ClearPackageItem::UpdateUI() {
    if (!_packageManager) return;
    // Both flags must be fresh before UpdatePurchaseButton runs at the end, as it reads them
    // instead of asking the manager.
    _isPurchased = _packageManager->IsPurchased(_productId);
    _isStageConditionMet = _packageManager->IsStageConditionMet(_productId);
    if (_titleText) _titleText->SetText(GetPackageTitle(_productId));
    if (_rebateText && _productData) _rebateText->SetText(_productData->label);
    // A package already bought shows no lock, even if its stage condition is not met.
    if (_lockedOverlay) _lockedOverlay->SetActive(!_isStageConditionMet && !_isPurchased);
    if (_purchasedOverlay) _purchasedOverlay->SetActive(_isPurchased);
    if (_benefitText)
        _benefitText->SetText(LocalizationManager::GetLocalizedTextFormat("ui_benefit", BENEFIT));
    UpdatePurchaseButton();
}

std::string ClearPackageItem::FormatStageRequired(const std::optional<std::string>& format,
                                                  int32_t requiredStageId) {
    if (!format) return "Format Error";
    try {
        // The player sees the stage number counted from the normal-stage base, not the raw id.
        return engine::Compose(LocalizationManager::RewriteNamedPlaceholders(*format),
                               requiredStageId - kNormalStageBase);
    } catch (const engine::FormatError&) {
        // When the localized text has a broken placeholder, it is shown unformatted, followed by
        // the full stage id without the base subtracted.
        return engine::Compose("{0} {1}", *format, requiredStageId);
    } catch (const std::exception&) {
        return "Unknown format error";
    }
}

std::string ClearPackageItem::StageRequiredText() const {
    // Without product data the base itself is passed, so the number shown is 0.
    return FormatStageRequired(LocalizationManager::FindLocalizedText("stage_clear_required"),
                               _productData ? _productData->requiredStageId : kNormalStageBase);
}

void ClearPackageItem::UpdatePurchaseButton() {
    if (!_purchaseButton) return;
    if (_isPurchased) {
        _purchaseButton->SetInteractable(false);
        if (_purchaseButtonImage) _purchaseButtonImage->color = _purchasedColor;
        if (_purchaseButtonText) {
            _purchaseButtonText->color = _purchasedColor;
            _purchaseButtonText->SetText(LocalizationManager::GetLocalizedText("purchase_completed"));
        }
        return;
    }
    // The button is not disabled here, because a click on a locked package has to reach
    // OnPurchaseButtonClicked, which explains the requirement in a toast.
    if (!_isStageConditionMet) {
        if (_purchaseButtonText) {
            _purchaseButtonText->color = _lockedColor;
            _purchaseButtonText->SetText(StageRequiredText());
        }
        return;
    }
    _purchaseButton->SetInteractable(true);
    if (_purchaseButtonText) {
        _purchaseButtonText->color = _purchasableColor;
        // The price is asked for only once the store is initialised. Until an UpdateUI after that
        // point, the label shows the loading text.
        const bool priced = _iapManager && _iapManager->IsStoreInitialized();
        _purchaseButtonText->SetText(priced ? _iapManager->GetProductPrice(_productId)
                                            : LocalizationManager::GetLocalizedText("loading"));
    }
}

void ClearPackageItem::OnPurchaseButtonClicked() {
    // The cached flags decide here, so the click follows the state the player last saw drawn.
    if (_isPurchased) return;
    if (!_isStageConditionMet) {
        ToastManager::ShowToast(StageRequiredText(), kLockedToastSeconds, ToastType::Default);
        return;
    }
    if (_iapManager)
        _iapManager->PurchaseProduct(_productId, [](bool success, const std::string& message) {
            ServerLoadingPopupUI::Hide();
            if (!success) PackageCells::ShowStoreFailure(message);
        });
    PackageCells::PlayClick();
}

// Any package bought closes the popup: the grant's reward popup follows it. A second hide finds
// it closed.
void ClearPackageItem::OnPackagePurchased(std::string productId) {
    if (productId == _productId) UpdateUI();
    if (auto ui = UIManager::Find(); ui && ui->IsOpened<ClearPackagePopup>()) ui->Hide<ClearPackagePopup>();
}

void ClearPackageItem::OnDestroy() {
    // The signals hold this item as their receiver. Left connected, the next purchase or state
    // change would call into a destroyed object.
    if (_packageManager) {
        _packageManager->OnPackagePurchased.DisconnectOwner(this);
        _packageManager->OnPackageStateChanged.DisconnectOwner(this);
    }
    if (_purchaseButton) _purchaseButton->onClick.Clear();
}

}  // namespace cb
