/*
 * Draws the gem pack cards and keeps them current. GemShopList::Open makes one card per row, and
 * each card reads its price, bonus and mileage from the managers whenever UpdateUI runs. A press
 * goes from the card through its callback to BuyGemPack and on to GemShopManager::PurchaseItem;
 * the outcome returns as events, which the list answers by refreshing cards or showing a toast. A
 * card needs Initialize before it shows or sells anything, and the list needs Close to drop its
 * subscriptions.
 */
#include "shop/gem/screens/gem_shop_item_ui.h"

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "player/currency/currency_manager.h"
#include "shop/common/shop_cards.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/detail/item_detail_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

// These strings repeat field names from the class, and the compiler doesn't check them, so a
// renamed field has to be renamed here as well.
REGISTER_COMPONENT(GemShopItemUI, "_rewardIconButton", "_rewardAmountText2", "_bonusRewardBanner",
                   "_mileageObject", "_mileageText");

namespace {

constexpr int32_t kMillion = 1'000'000;
// Fallback wording, used when the text table has no entry for the failure key.
constexpr const char* kStoreUnavailable = "인앱결제 시스템을 사용할 수 없습니다.";
constexpr float kStoreUnavailableSeconds = 1.0f;

// The pack's purchase; the store's answer arrives as events, the grant through the manager.
void BuyGemPack(int32_t itemID) {
    if (auto gems = Managers::Find<GemShopManager>()) gems->PurchaseItem(itemID);
}

}  // namespace

// ---------------------------------------------------------------- one card

std::string GemShopItemUI::FormatAmount(int32_t amount) {
    // 12500 becomes "12,500" and 1500000 becomes "1.5M". One decimal is kept with rounding, so
    // 1960000 shows as "2.0M".
    if (amount < kMillion) return engine::Compose("{0:N0}", amount);
    return engine::Compose("{0:F1}M", static_cast<float>(amount) / static_cast<float>(kMillion));
}

void GemShopItemUI::Initialize(const GemShopDataSO& itemData,
                               std::function<void(int32_t)> onPurchaseCallback) {
    _itemData = itemData;
    _hasItem = true;
    _onPurchaseCallback = std::move(onPurchaseCallback);
    _gemShopManager = Managers::Find<GemShopManager>();
    _iapManager = Managers::Find<IAPManager>();
    if (_purchaseButton) {
        // Dropping this card's earlier handler first means a repeated Initialize still leaves one
        // handler, and one press makes one purchase request.
        _purchaseButton->onClick.DisconnectOwner(this);
        _purchaseButton->OnClick(this, &GemShopItemUI::OnPurchaseButtonClicked);
    }
    if (_rewardIconButton) {
        _rewardIconButton->onClick.DisconnectOwner(this);
        _rewardIconButton->OnClick(this, &GemShopItemUI::OnRewardIconButtonClicked);
    }
    // The same guard for the event: without it, a second Initialize would subscribe the card
    // twice.
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &GemShopItemUI::OnIAPInitialized);
    EventManager::Subscribe(GameEventType::IAPInitialized, this, &GemShopItemUI::OnIAPInitialized);
    // SetupBaseUI hides the bonus and UpdateUI then reveals it if it is on offer. UpdateUI returns
    // early without a manager, so in that case the name, amount and price text are still set and
    // the bonus stays hidden.
    SetupBaseUI();
    UpdateUI();
}

void GemShopItemUI::OnDestroy() {
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &GemShopItemUI::OnIAPInitialized);
}

void GemShopItemUI::SetupBaseUI() {
    if (!_hasItem) return;
    if (_itemNameText) _itemNameText->SetText(UIText::Get(_itemData.itemName));
    if (_rewardIcon) {
        // Ids up to 3 are enlarged: 3 - 1 = 2 passes, 4 - 1 = 3 does not. The sprite number is
        // also one below the id, so pack 1 uses "Sprites/Shop/gem_0".
        if (_itemData.itemID - 1 <= kLargeIconPacks)
            if (auto* rect = _rewardIcon->GetNode()->GetComponent<engine::RectTransform>())
                rect->SetSizeDelta(rect->spec.sizeDelta * kLargeIconScale);
        _rewardIcon->SetSprite(std::string(ICON_PATH_PREFIX) + std::to_string(_itemData.itemID - 1));
    }
    if (_rewardAmountText1) _rewardAmountText1->SetText(FormatAmount(_itemData.itemAmount));
    if (_rewardAmountText2) _rewardAmountText2->GetNode()->SetActive(false);
    if (_bonusRewardBanner) _bonusRewardBanner->SetActive(false);
    if (_purchaseButtonText) _purchaseButtonText->SetText(GetPriceText());
}

// Tells three cases apart: a pack without a store product shows "N/A", a store that isn't ready
// shows the loading text, and a product whose price comes back as "N/A" shows the unavailable
// text.
std::string GemShopItemUI::GetPriceText() const {
    if (!_hasItem || _itemData.storeProductID.empty()) return "N/A";
    if (!_iapManager || !_iapManager->IsStoreInitialized()) return UIText::Get("shop_price_loading");
    const std::string price = _iapManager->GetProductPrice(_itemData.storeProductID);
    return price == "N/A" ? UIText::Get("shop_price_unavailable") : price;
}

// Applies the same test as GemShopManager::IsEligibleForFirstBonus, so the card offers the bonus
// exactly when a grant would add it. If one changes, the other must follow.
bool GemShopItemUI::IsBonusOffered() const {
    return _gemShopManager && _gemShopManager->GetFirstBonusAmount(_itemData.storeProductID) >= 1 &&
           !_gemShopManager->HasClaimedFirstBonus(_itemData.itemID);
}

void GemShopItemUI::UpdateUI() {
    if (!_hasItem || !_gemShopManager) return;
    const bool buyable = _gemShopManager->CanPurchaseItem(_itemData.itemID);
    if (_purchaseButton) _purchaseButton->SetInteractable(buyable);
    if (_disabledOverlay) _disabledOverlay->SetActive(!buyable);
    if (_purchaseButtonText) _purchaseButtonText->SetText(GetPriceText());
    if (_mileageObject) {
        const int32_t mileage = _gemShopManager->GetMileageAmount(_itemData.itemID);
        auto anniversary = Managers::Find<HalfAnniversaryManager>();
        // The same conditions under which GrantAsync adds mileage, so the card promises it only
        // while a purchase would earn it.
        const bool shown = mileage > 0 && anniversary && anniversary->IsEventActive();
        _mileageObject->SetActive(shown);
        if (shown && _mileageText) _mileageText->SetText(engine::Compose("{0:N0}", mileage));
    }
    if (_rewardAmountText1) _rewardAmountText1->SetText(FormatAmount(_itemData.itemAmount));
    // The amount and its banner switch together; if either widget is missing, both keep the state
    // they had. A bonus of 500 reads "+500".
    if (_rewardAmountText2 && _bonusRewardBanner) {
        const bool offered = IsBonusOffered();
        _rewardAmountText2->GetNode()->SetActive(offered);
        _bonusRewardBanner->SetActive(offered);
        if (offered)
            _rewardAmountText2->SetText(
                "+" + FormatAmount(_gemShopManager->GetFirstBonusAmount(_itemData.storeProductID)));
    }
}

void GemShopItemUI::OnPurchaseButtonClicked() {
    // Checked again at the press, because the store's state may have changed since the last
    // UpdateUI set the button.
    if (!_hasItem || !_onPurchaseCallback || !_gemShopManager ||
        !_gemShopManager->CanPurchaseItem(_itemData.itemID))
        return;
    _onPurchaseCallback(_itemData.itemID);
}

void GemShopItemUI::OnRewardIconButtonClicked() {
    if (!_hasItem) return;
    int32_t amount = _itemData.itemAmount;
    // IsBonusOffered is true only with a manager present, so the call needs no test of its own. A
    // 500 pack with its bonus open shows 1000 in the popup.
    if (IsBonusOffered()) amount += _gemShopManager->GetFirstBonusAmount(_itemData.storeProductID);
    if (auto ui = UIManager::Find()) ui->Show<ItemDetailPopupUI>(UIParams{_itemData.itemType, amount});
}

// Renews the price text only; the button and overlay follow from the list's RefreshAll, which
// listens to the same event.
void GemShopItemUI::OnIAPInitialized() {
    if (_purchaseButtonText) _purchaseButtonText->SetText(GetPriceText());
}

// ---------------------------------------------------------------- the list

void GemShopList::Open(engine::Node* container, const std::string& cardTemplate) {
    _gemShopManager = Managers::Find<GemShopManager>();
    // Old cards go first, so opening again replaces them instead of adding a second set.
    DestroyShopCards(_cards);
    if (_gemShopManager && container)
        for (const GemShopDataSO& row : _gemShopManager->GetAllItems()) {
            GemShopItemUI* card = MakeShopCard<GemShopItemUI>(cardTemplate, container);
            if (!card) continue;
            card->GetNode()->SetName("Gem_" + std::to_string(row.itemID));
            // The callback captures nothing, so a card's press doesn't depend on the list object.
            card->Initialize(row, [](int32_t itemID) { BuyGemPack(itemID); });
            _cards.emplace_back(card);
        }
    RefreshAll();
    Subscribe();
}

// The subscriptions are made with this list's address and the class has no destructor to end them,
// so the owner must call Close before the list goes away.
void GemShopList::Close() {
    Unsubscribe();
    DestroyShopCards(_cards);
}

void GemShopList::Subscribe() {
    // Makes a repeated Open harmless: the previous handlers are removed before the new ones are
    // added.
    Unsubscribe();
    EventManager::Subscribe<GemShopPurchaseEventData>(GameEventType::GemShopPurchase, this,
                                                      &GemShopList::OnGemShopPurchase);
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &GemShopList::OnCurrencyChanged);
    EventManager::Subscribe(GameEventType::IAPInitialized, this, &GemShopList::RefreshAll);
    EventManager::Subscribe<IAPPurchaseEventData>(GameEventType::IAPPurchaseFailed, this,
                                                  &GemShopList::OnPurchaseFailed);
    EventManager::Subscribe(GameEventType::IAPInitializeFailed, this, &GemShopList::OnIAPInitializeFailed);
    _subscribed = true;
}

void GemShopList::Unsubscribe() {
    if (!_subscribed) return;
    EventManager::Unsubscribe<GemShopPurchaseEventData>(GameEventType::GemShopPurchase, this,
                                                        &GemShopList::OnGemShopPurchase);
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &GemShopList::OnCurrencyChanged);
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &GemShopList::RefreshAll);
    EventManager::Unsubscribe<IAPPurchaseEventData>(GameEventType::IAPPurchaseFailed, this,
                                                    &GemShopList::OnPurchaseFailed);
    EventManager::Unsubscribe(GameEventType::IAPInitializeFailed, this, &GemShopList::OnIAPInitializeFailed);
    _subscribed = false;
}

// Only the bought pack's card can have lost its bonus, so the others are left alone.
void GemShopList::OnGemShopPurchase(const GemShopPurchaseEventData& payload) {
    for (auto& card : _cards)
        if (card && card->ItemID() == payload.ItemID) {
            card->UpdateUI();
            return;
        }
}

void GemShopList::OnCurrencyChanged(const CurrencyChangedEventData&) { RefreshAll(); }

void GemShopList::RefreshAll() {
    for (auto& card : _cards)
        if (card) card->UpdateUI();
}

void GemShopList::OnPurchaseFailed(const IAPPurchaseEventData& payload) {
    // A null toast function is allowed and simply shows nothing.
    if (!payload.Success && _failureToast) _failureToast(payload);
}

void GemShopList::ShowStoreUnavailable() {
    ToastManager::ShowToast(UIText::GetOr("iap_error_initialize_failed", kStoreUnavailable),
                            kStoreUnavailableSeconds, ToastType::Default);
}

}  // namespace cb
