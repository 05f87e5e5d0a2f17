#include "shop/membership/screens/vvip_discount_package_popup.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/managers/cb_constants.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"
#include "shop/membership/membership_data.h"
#include "shop/membership/membership_manager.h"
#include "shop/membership/screens/membership_item_ui.h"
#include "shop/membership/screens/membership_ui.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/confirm_popup_ui.h"

namespace cb {

REGISTER_SCREEN(VVIPDiscountPackagePopup, "_originPriceText");

namespace {
constexpr const char* kCloseQuestion = "vvip_sale_desc_popup";
constexpr const char* kClickSound = "ButtonClick";
}  // namespace

void VVIPDiscountPackagePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    SetupButton();
}

void VVIPDiscountPackagePopup::SetupButton() {
    if (_purchaseButton) _purchaseButton->OnClick(this, &VVIPDiscountPackagePopup::OnClickPurchase);
    if (_closeButton) _closeButton->OnClick(this, &VVIPDiscountPackagePopup::OnCloseClicked);
}

void VVIPDiscountPackagePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    Initialize();
}

// A player whose membership already removes adverts has nothing to buy here; without the VVIP
// 30-day row there is no card to sell.
void VVIPDiscountPackagePopup::Initialize() {
    _membership = Managers::Find<MembershipManager>();
    _store = Managers::Find<IAPManager>();
    if (_membership && _membership->HasVVIP()) return ClosePopup(false);
    std::vector<std::shared_ptr<MembershipDataSO>> rows;
    if (auto resources = Managers::Find<ResourceManager>())
        rows = resources->LoadAllResourcesInFolder<MembershipDataSO>(MembershipManager::kMembershipFolder);
    auto row = std::find_if(rows.begin(), rows.end(), [](const auto& r) {
        return r && r->index == MembershipManager::INDEX_VVIP_TIME_LIMITED;
    });
    if (row == rows.end()) return ClosePopup(false);
    _vvipTimeLimitedRow = *row;
    RefreshMembershipItem();
    if (_discountPriceText && _store)
        _discountPriceText->SetText(_store->GetProductPrice(std::string(CBConstants::DISCOUNT_VVIP_SALE)));
    // The regular price of the same 30 days, beside the sale price.
    if (_originPriceText && _store)
        _originPriceText->SetText(_store->GetProductPrice(_vvipTimeLimitedRow->productId));
}

// The card stands for the 30-day membership alone, so its permanent offer stays untouched.
void VVIPDiscountPackagePopup::RefreshMembershipItem() {
    if (_membershipItem && _vvipTimeLimitedRow) _membershipItem->Initialize(_vvipTimeLimitedRow.get());
}

void VVIPDiscountPackagePopup::OnClickPurchase() {
    if (!_store || !_store->IsStoreInitialized()) return ClosePopup(false);
    engine::Ref<VVIPDiscountPackagePopup> self(this);
    _store->PurchaseProduct(std::string(CBConstants::DISCOUNT_VVIP_SALE),
                            [self](bool success, const std::string& message) {
                                if (self) self->OnPurchaseFinished(success, message);
                            });
}

// The store's grant of the sale product activates the VVIP 30 days, recorded with the order so
// that a game killed before this answer still gets them exactly once; the popup only closes. A
// failure leaves it open, and the store has said why.
void VVIPDiscountPackagePopup::OnPurchaseFinished(bool success, const std::string&) {
    if (success) ClosePopup(false);
}

void VVIPDiscountPackagePopup::OnCloseClicked() {
    AudioUtils::RequestPlaySFXUnscaled(kClickSound, 1, 1);
    engine::Ref<VVIPDiscountPackagePopup> self(this);
    ConfirmPopupUI::ShowConfirmPopup(
        LocalizationManager::GetLocalizedText(kCloseQuestion),
        LocalizationManager::GetLocalizedText("confirm"), LocalizationManager::GetLocalizedText("cancel"),
        [self] {
            if (self) self->OnCloseConfirmed();
        },
        nullptr);
}

void VVIPDiscountPackagePopup::ClosePopup(bool showMembershipUi) {
    auto ui = UIManager::Find();
    if (!ui) return;
    ui->Hide(this);
    if (showMembershipUi) ui->Show<MembershipUI>();
}

}  // namespace cb
