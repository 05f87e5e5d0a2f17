/*
 * Shows one store product and follows its purchase from the click to the outcome. The first
 * opening binds the buttons and subscribes to three events; each opening looks up both managers
 * again, closes at once when the adverts are already off, and otherwise fills in the texts and
 * pictures. While the popup is open, the store becoming ready refreshes the price and description,
 * and a membership change can close it. The subscriptions last until OnDestroy, so the event
 * handlers first ask whether the popup is open.
 */
#include "modes/ark/ui/shop/ark_vvip_package_popup_ui.h"

#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "services/audio/audio_utils.h"
#include "shop/membership/membership_manager.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(ArkVvipPackagePopupUI, "_arkGemItemDisplay", "_arkGemAmountText", "_descriptionText",
                "_arkTitleImg");

namespace {

constexpr const char* kProductId = "cb_ark_vvip_package";
// A price equal to this text counts as unknown, just as an empty one does.
constexpr const char* kNoPrice = "N/A";
// Compared with the whole culture code: "ko" picks the Korean title, while a longer code such as
// "ko-KR" would pick the English one.
constexpr const char* kKoreanCulture = "ko";
constexpr float kToastSeconds = 1;

void Toast(const std::string& text) { ToastManager::ShowToast(text, kToastSeconds, ToastType::Default); }

}  // namespace

void ArkVvipPackagePopupHelper::Open() {
    if (auto ui = UIManager::Find()) ui->Show<ArkVvipPackagePopupUI>();
}

std::string ArkVvipPackagePopupUI::FailureText(const std::string& message) {
    // Only a key is looked up: the store's own words are no key, and read as the general failure.
    const std::optional<std::string> text = LocalizationManager::FindLocalizedText(message);
    // A key that is found but has an empty text also gives the general failure, so the toast is
    // not blank.
    return text && !text->empty() ? *text : LocalizationManager::GetLocalizedText("iap_error_default");
}

void ArkVvipPackagePopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void ArkVvipPackagePopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The popup can be opened many times, and a second subscription would run the handlers twice
    // for one event.
    if (!_initialized) {
        ArkUi::Bind(_closeButton, this, [this] { OnCloseClicked(); });
        ArkUi::Bind(_purchaseButton, this, [this] { OnPurchaseClicked(); });
        EventManager::Subscribe(GameEventType::IAPInitialized, this,
                                &ArkVvipPackagePopupUI::OnIAPInitialized);
        EventManager::Subscribe(GameEventType::MembershipActivated, this,
                                &ArkVvipPackagePopupUI::OnMembershipStatusChanged);
        EventManager::Subscribe(GameEventType::MembershipExpired, this,
                                &ArkVvipPackagePopupUI::OnMembershipStatusChanged);
        _initialized = true;
    }
    _membershipManager = Managers::Find<MembershipManager>();
    _iapManager = Managers::Find<IAPManager>();
    // Must follow the manager lookup, which HasAdRemoval reads. With no membership manager the
    // answer is false and the offer is shown.
    if (HasAdRemoval()) {
        Close();
        return;
    }
    UpdatePriceDisplay();
    UpdateDescriptionDisplay();
    UpdateRewardDisplay();
    UpdateTitleDisplay();
}

// Either removal is enough: the general one or the one for the Ark alone.
bool ArkVvipPackagePopupUI::HasAdRemoval() const {
    return _membershipManager &&
           (_membershipManager->HasAdRemoval() || _membershipManager->IsArkAdRemovalActive());
}

// Empty while the store is not ready.
std::string ArkVvipPackagePopupUI::CurrentPrice() const {
    if (!_iapManager || !_iapManager->IsStoreInitialized()) return {};
    return _iapManager->GetProductPrice(kProductId);
}

void ArkVvipPackagePopupUI::UpdatePriceDisplay() {
    if (!_priceText) return;
    // Buying stays disabled under the loading text until OnIAPInitialized runs this method again.
    if (!_iapManager || !_iapManager->IsStoreInitialized()) {
        _priceText->SetText(LocalizationManager::GetLocalizedText("membership_price_loading"));
        if (_purchaseButton) _purchaseButton->interactable = false;
        return;
    }
    const std::string price = CurrentPrice();
    // With the store ready, "" and "N/A" both give the unavailable text and a disabled button; a
    // price such as "4.99" is shown as it stands and enables it.
    const bool known = !price.empty() && price != kNoPrice;
    _priceText->SetText(known ? price
                              : LocalizationManager::GetLocalizedText("membership_price_unavailable"));
    if (_purchaseButton) _purchaseButton->interactable = known;
}

// The sentence contains the price, so it is left blank while the price is unknown or the store is
// not ready.
void ArkVvipPackagePopupUI::UpdateDescriptionDisplay() {
    if (!_descriptionText) return;
    const std::string price = CurrentPrice();
    _descriptionText->SetText(
        price.empty() || price == kNoPrice
            ? std::string()
            : LocalizationManager::GetLocalizedTextFormat("ark_vip_package_desc2", price));
}

void ArkVvipPackagePopupUI::UpdateRewardDisplay() {
    // kArkGems feeds only displays, here and in the purchase's reward popup, so it has to agree
    // with what the store grants.
    if (_arkGemItemDisplay) _arkGemItemDisplay->SetupItem(ECurrencyType::ArkGem, kArkGems);
    ArkUi::Write(_arkGemAmountText, std::to_string(kArkGems));
}

void ArkVvipPackagePopupUI::UpdateTitleDisplay() {
    if (!_arkTitleImg) return;
    _arkTitleImg->SetSprite(LocalizationManager::GetCurrentLanguageCultureCode() == kKoreanCulture
                                ? _arkVipTitleKor
                                : _arkVipTitleEng);
}

void ArkVvipPackagePopupUI::OnCloseClicked() {
    AudioUtils::PlayButtonClick(1);
    Close();
}

// The store grants the package before it calls back; the popup only tells the outcome, and ends
// the store's waiting popup, which the store leaves to the buyer.
void ArkVvipPackagePopupUI::OnPurchaseClicked() {
    AudioUtils::PlayButtonClick(1);
    // The disabled button is not enough on its own: UpdatePriceDisplay returns before touching it
    // when there is no price text.
    if (!_iapManager || !_iapManager->IsStoreInitialized()) {
        Toast(LocalizationManager::GetLocalizedText("membership_iap_not_initialized"));
        return;
    }
    // Asked again at the click, since a removal gained while the popup was open must not lead to a
    // second purchase.
    if (HasAdRemoval()) {
        Toast(LocalizationManager::GetLocalizedText("membership_already_active"));
        Close();
        return;
    }
    // The answer may come after the popup is gone, so the callback holds a Ref and tests it before
    // closing. The rest of the callback uses no member of the popup and works without it.
    engine::Ref<ArkVvipPackagePopupUI> self(this);
    _iapManager->PurchaseProduct(kProductId, [self](bool success, const std::string& message) {
        ServerLoadingPopupUI::Hide();
        // A failure leaves the popup open, so the buyer can try again.
        if (!success) {
            Toast(FailureText(message));
            return;
        }
        if (auto ui = UIManager::Find())
            if (auto* rewards = ui->Show<RewardClaimPopupUI>())
                rewards->ShowPurchaseCompletionRewards(
                    {{ECurrencyType::ArkGem, kArkGems}},
                    LocalizationManager::GetLocalizedText("purchase_completed"), "", nullptr);
        if (self) self->Close();
    });
}

// A hidden popup can skip this, because the next Opened reads the store's state itself.
void ArkVvipPackagePopupUI::OnIAPInitialized() {
    if (!IsOpenAndActive()) return;
    UpdatePriceDisplay();
    UpdateDescriptionDisplay();
}

// Serves both activation and expiry. An expiry closes the popup only if another removal still
// holds.
void ArkVvipPackagePopupUI::OnMembershipStatusChanged() {
    if (IsOpenAndActive() && HasAdRemoval()) Close();
}

void ArkVvipPackagePopupUI::Close() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

// Mirrors the subscriptions made in Opened, event by event; one left behind could call into a
// destroyed popup. DisconnectOwner removes only the handlers tied to this popup.
void ArkVvipPackagePopupUI::OnDestroy() {
    for (const auto& button : {_closeButton, _purchaseButton})
        if (button) button->onClick.DisconnectOwner(this);
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &ArkVvipPackagePopupUI::OnIAPInitialized);
    EventManager::Unsubscribe(GameEventType::MembershipActivated, this,
                              &ArkVvipPackagePopupUI::OnMembershipStatusChanged);
    EventManager::Unsubscribe(GameEventType::MembershipExpired, this,
                              &ArkVvipPackagePopupUI::OnMembershipStatusChanged);
}

}  // namespace cb
