/*
 * Shows the gold shop as a row of cards and carries their clicks to GoldShopManager. The section
 * makes one card for each active row and gives it a callback; a click passes through the card, for
 * an advert by way of RewardedAdManager, back to the section, which awaits the manager and hands
 * the answer to OnPurchaseAnswered. Cards are not redrawn by that answer but by events: a purchase
 * refreshes the card it concerns, a currency change refreshes them all. Initialize has to run on
 * the section and on each card before they do anything, and Cleanup takes down the subscriptions
 * and the cards.
 */
#include "shop/gold/screens/gold_shop_ui.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "player/currency/currency_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "shop/common/shop_cards.h"
#include "shop/gem/screens/gem_shop_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(GoldShopUI);
REGISTER_COMPONENT(GoldShopItemUI, "_costIcon", "_discountGroup", "_discountRateText", "_originalCostText",
                   "_freeButtonClaimableOverlay", "_freeButtonText", "_adButtonText");

// ---------------------------------------------------------------- one card

void GoldShopItemUI::Initialize(const GoldShopDataSO& itemData, PurchaseCallback onPurchaseCallback) {
    // The card keeps its own copy of the row, so name, price and discount stay as they were at
    // this call; only the remaining count is asked of the manager at each refresh.
    _itemData = itemData;
    _hasItem = true;
    _onPurchaseCallback = std::move(onPurchaseCallback);
    _goldShopManager = Managers::Find<GoldShopManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    // Removes this card's earlier handler before adding one, so that a second Initialize does not
    // make a click count twice. The type is captured by value because the handler outlives this
    // call.
    auto bind = [this](engine::Ref<engine::Button>& button, EPurchaseType type) {
        if (!button) return;
        button->onClick.DisconnectOwner(this);
        button->OnClick(this, [this, type] { OnPurchaseButtonClicked(type); });
    };
    bind(_purchaseButton, EPurchaseType::Purchase);
    bind(_freeButton, EPurchaseType::Free);
    bind(_adButton, EPurchaseType::Ad);
    SetupBaseUI();
    UpdateUI();
}

void GoldShopItemUI::SetupBaseUI() {
    if (!_hasItem) return;
    if (_itemNameText) _itemNameText->SetText(UIText::Get(_itemData.itemName));
    // Thousands marked, as the shop's other amounts are written.
    if (_itemCountText) _itemCountText->SetText(engine::FormatValue(_itemData.rewardAmount, "N0"));
    // Icon numbers start at zero while item ids start at one: item 1 shows "Sprites/Shop/gold_0".
    if (_rewardIcon)
        _rewardIcon->SetSprite(std::string(ICON_PATH_PREFIX) + std::to_string(_itemData.itemID - 1));
    if (_freeButtonText) _freeButtonText->SetText(UIText::Get("shop_free"));
    if (_adButtonText) _adButtonText->SetText(UIText::Get("shop_free"));
}

void GoldShopItemUI::UpdateUI() {
    // The helpers below use the manager without testing it, IsSoldOut among them, so a card
    // without its managers must stop here.
    if (!_hasItem || !_goldShopManager || !_currencyManager) return;
    UpdateLimitText();
    UpdateButtonStates();
    UpdateDiscountDisplay();
}

bool GoldShopItemUI::IsSoldOut() {
    // An unlimited row reports -1 remaining, which is below 1, so without the first test it would
    // show as sold out.
    return _itemData.dailyLimit != GoldShopManager::kUnlimited &&
           _goldShopManager->GetRemainingPurchaseCount(_itemData.itemID) < 1;
}

void GoldShopItemUI::UpdateLimitText() {
    if (!_limitText || !_goldShopManager) return;
    const bool unlimited = _itemData.dailyLimit == GoldShopManager::kUnlimited;
    // Set in both directions, because the same card may be initialised again with another row.
    _limitText->GetNode()->SetActive(!unlimited);
    if (unlimited) return;
    // The remaining count comes first and the limit second: 2 left of 5 passes "2" and "5" to the
    // text.
    _limitText->SetText(UIText::Format(
        "shop_daily_limit", {std::to_string(_goldShopManager->GetRemainingPurchaseCount(_itemData.itemID)),
                             std::to_string(_itemData.dailyLimit)}));
}

void GoldShopItemUI::UpdateButtonStates() {
    const bool soldOut = IsSoldOut();
    // A row that is free or given for an advert hides the price button, and one marked as both
    // shows both of those buttons. Selling out disables the buttons but does not hide them.
    const bool priced = !_itemData.isFree && !_itemData.isAd;
    if (_disabledOverlay) _disabledOverlay->SetActive(soldOut);
    if (_purchaseButton) {
        _purchaseButton->GetNode()->SetActive(priced);
        _purchaseButton->SetInteractable(!soldOut);
    }
    if (_freeButton) {
        _freeButton->GetNode()->SetActive(_itemData.isFree);
        _freeButton->SetInteractable(!soldOut);
    }
    if (_freeButtonClaimableOverlay) _freeButtonClaimableOverlay->SetActive(_itemData.isFree && !soldOut);
    if (_adButton) {
        _adButton->GetNode()->SetActive(_itemData.isAd);
        _adButton->SetInteractable(!soldOut);
    }
    if (priced && _costAmountText)
        _costAmountText->SetText(engine::FormatValue(GoldShopManager::GetActualCost(&_itemData), "N0"));
}

void GoldShopItemUI::UpdateDiscountDisplay() {
    if (!_hasItem || !_discountGroup) return;
    // The same bound as in GetActualCost, so the tag appears only with a reduced price: 1000 at 15
    // % shows "-15%" and the full 1,000 beside a price of 850.
    const bool shown = _itemData.discountRate >= 1 && !_itemData.isFree && !_itemData.isAd;
    _discountGroup->SetActive(shown);
    if (!shown) return;
    if (_discountRateText) _discountRateText->SetText(engine::Compose("-{0}%", _itemData.discountRate));
    if (_originalCostText) _originalCostText->SetText(engine::FormatValue(_itemData.costAmount, "N0"));
}

// The advert comes first; its completion is the request. A failed advert requests nothing.
void GoldShopItemUI::OnPurchaseButtonClicked(EPurchaseType type) {
    if (!_hasItem || !_goldShopManager) return;
    // Asked again at the click, as the count may have moved since the buttons were drawn; the
    // manager still makes the final check.
    if (_itemData.dailyLimit != GoldShopManager::kUnlimited &&
        _goldShopManager->GetRemainingPurchaseCount(_itemData.itemID) <= 0)
        return;
    const int32_t itemID = _itemData.itemID;
    if (type == EPurchaseType::Ad) {
        if (auto adverts = Managers::Find<RewardedAdManager>()) {
            // The advert may outlast the card, for instance when the section rebuilds its cards
            // meanwhile, so the completion tests this reference before it uses the card.
            engine::Ref<GoldShopItemUI> self(this);
            adverts->ShowRewardedAd(
                AdPageOf(itemID),
                [self, itemID] {
                    if (self && self->_onPurchaseCallback)
                        self->_onPurchaseCallback(itemID, EPurchaseType::Ad);
                },
                [] {});
            // The request now waits for the advert's completion; going on would send it at once as
            // well.
            return;
        }
    }
    if (_onPurchaseCallback) _onPurchaseCallback(itemID, type);
}

std::string GoldShopItemUI::AdPageOf(int32_t) const { return std::string(GoldShopManager::kAdPage); }

// ---------------------------------------------------------------- the section

void GoldShopUI::Initialize() {
    _goldShopManager = Managers::Find<GoldShopManager>();
    CreateShopItems();
    for (auto& card : _shopItemUIs)
        if (card) card->UpdateUI();
    // Drops the subscriptions of an earlier Initialize, so each event is handled once.
    Unsubscribe();
    EventManager::Subscribe<GoldShopPurchaseEventData>(GameEventType::GoldShopPurchase, this,
                                                       &GoldShopUI::OnGoldShopPurchase);
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &GoldShopUI::OnCurrencyChanged);
}

void GoldShopUI::Cleanup() {
    // Events stop before the cards go, so no handler walks over cards that are being destroyed.
    Unsubscribe();
    DestroyShopCards(_shopItemUIs);
}

// A section destroyed without Cleanup must not stay subscribed, since the events would then be
// sent to an object that is gone.
void GoldShopUI::OnDestroy() { Unsubscribe(); }

void GoldShopUI::Unsubscribe() {
    EventManager::Unsubscribe<GoldShopPurchaseEventData>(GameEventType::GoldShopPurchase, this,
                                                         &GoldShopUI::OnGoldShopPurchase);
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &GoldShopUI::OnCurrencyChanged);
}

void GoldShopUI::CreateShopItems() {
    // Old cards go first, so a repeated call replaces them instead of adding a second set, and a
    // call that finds a part missing leaves none.
    DestroyShopCards(_shopItemUIs);
    if (!_goldShopManager || !_contentParent || _itemTemplate.empty()) return OnMissingParts();
    for (const GoldShopDataSO& row : _goldShopManager->GetAllItems()) {
        GoldShopItemUI* card = MakeShopCard<GoldShopItemUI>(_itemTemplate, _contentParent.Get());
        // A card that could not be made is left out, and the rest of the list still appears.
        if (!card) continue;
        card->GetNode()->SetName("Gold_" + std::to_string(row.itemID));
        // The card stores this callback and an advert can fire it late, so it tests the reference
        // rather than holding a bare pointer to the section.
        engine::Ref<GoldShopUI> self(this);
        card->Initialize(row, [self](int32_t itemID, EPurchaseType type) {
            if (self) self->OnItemPurchaseRequested(itemID, type);
        });
        _shopItemUIs.emplace_back(card);
    }
}

void GoldShopUI::OnItemPurchaseRequested(int32_t itemID, EPurchaseType purchaseType) {
    // A click handler cannot wait, so the purchase runs on by itself and reports through
    // OnPurchaseAnswered.
    PurchaseAsync(itemID, purchaseType).Forget();
}

engine::Task<> GoldShopUI::PurchaseAsync(int32_t itemID, EPurchaseType purchaseType) {
    if (!_goldShopManager) co_return;
    const bool bought = co_await _goldShopManager->PurchaseItemAsync(itemID, purchaseType);
    OnPurchaseAnswered(itemID, purchaseType, bought);
}

void GoldShopUI::OnPurchaseAnswered(int32_t, EPurchaseType, bool bought) {
    // Success needs nothing here, because the manager has already sent the purchase event that
    // refreshes the card.
    if (!bought)
        if (auto ui = UIManager::Find()) ui->Show<GemShopPopup>();
}

void GoldShopUI::OnGoldShopPurchase(const GoldShopPurchaseEventData& payload) {
    // A purchase changes the count of one item only, so the search ends at its card.
    for (auto& card : _shopItemUIs)
        if (card && card->ItemID() == payload.ItemID) {
            card->UpdateUI();
            return;
        }
}

// The payload is not looked at: a change in any currency redraws all cards, and for limited rows
// that also asks the manager for the count of the current day.
void GoldShopUI::OnCurrencyChanged(const CurrencyChangedEventData&) {
    for (auto& card : _shopItemUIs)
        if (card) card->UpdateUI();
}

}  // namespace cb
