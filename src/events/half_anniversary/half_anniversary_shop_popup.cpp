/*
 * Shows the event's products and carries a purchase from the tap to the reward popup. On opening,
 * the popup subscribes to the manager and builds an item per product; an item keeps a copy of its
 * row and reports taps through the callback given to Setup. The popup then checks the event and
 * the limit, locks the items and hands advert products to the manager and the others to the store.
 * Both answers meet in OnPurchaseFinished, which unlocks the items and, on success, rebuilds them
 * from the manager's counts.
 */
#include "events/half_anniversary/half_anniversary_shop_popup.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/half_anniversary/half_anniversary_ui_utils.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/gold/gold_shop_manager.h"
#include "shop/purchase/iap_manager.h"
#include "shop/time_limited/time_limited_shop_data.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(HalfAnniversaryShopPopupUI, "_balanceText");
REGISTER_COMPONENT(HalfAnniversaryShopItemComponent, "_rarityBackground", "_mileageText", "_priceText",
                   "_adButton", "_limitText", "_disabledOverlay", "_dimObject", "_mileageObject");

namespace {

constexpr const char* kFreeProductNode = "Lobby.HalfAnniversary.CardFlip.Shop.Free";
constexpr const char* kFreePriceKey = "shop_free";
// The keys are looked up first and the fallbacks below serve when no translation is found. In
// both, {0} is what is left and {1} the limit.
constexpr const char* kDailyLimitKey = "daily_limited_purchase";
constexpr const char* kOtherLimitKey = "special_shop_remaining";
constexpr const char* kDailyLimitFallback = "일일 한정: {0}/{1}";
constexpr const char* kOtherLimitFallback = "한정 구매 {0}/{1}";
constexpr float kToastSeconds = 1.5f;

bool IsDaily(const HalfAnniversaryShopDataData& product) {
    return product.shopCycleType == static_cast<int32_t>(EShopCycleType::Daily);
}

}  // namespace

// ---------------------------------------------------------------- one product

void HalfAnniversaryShopItemComponent::Setup(const HalfAnniversaryShopDataData& product,
                                             std::function<void(const HalfAnniversaryShopDataData&)> onBuy) {
    // The item keeps its own copy of the row, so later taps do not depend on the caller's object.
    _data = product;
    _onBuy = std::move(onBuy);
    // The store id doubles as the text key of the product's name.
    if (_nameText) _nameText->SetText(UIText::Get(product.iapProductId));
    if (_currencyIcon) {
        const auto sprite = HalfAnniversaryUIUtils::LoadCurrencySprite(ECurrencyType::AnniversaryCurrency);
        if (sprite) _currencyIcon->SetSprite(sprite->path);
        // Without a sprite the image is switched off, so that the template's own picture does not
        // show in its place.
        _currencyIcon->SetEnabled(sprite.has_value());
    }
    HalfAnniversaryUIUtils::ApplyCurrencyRarityBackground(_rarityBackground.Get(),
                                                          ECurrencyType::AnniversaryCurrency);
    if (_amountText) _amountText->SetText(engine::Compose("{0:N0}", product.rewardAmount));
    if (_mileageText) _mileageText->SetText(engine::Compose("{0:N0}", product.mileageAmount));
    // Has to come first: it sets _isSoldOut, which the two updates after it read.
    UpdateLimitState();
    UpdateMileageState();
    UpdateButtons();
}

void HalfAnniversaryShopItemComponent::UpdateLimitState() {
    auto manager = Managers::Find<HalfAnniversaryManager>();
    // Without a manager the item counts as available, with nothing bought.
    _isSoldOut = manager && manager->IsShopPurchaseLimitReached(&_data);
    if (_limitText) {
        // A product without a limit hides the line; the text is still written below but is not
        // seen.
        _limitText->GetNode()->SetActive(_data.purchaseLimit > 0);
        const int32_t bought = manager ? manager->GetShopPurchasedCount(&_data) : 0;
        const char* key = IsDaily(_data) ? kDailyLimitKey : kOtherLimitKey;
        std::string format = UIText::Get(key);
        // An empty result and the key itself both count as a missing translation.
        if (format.empty() || format == key)
            format = IsDaily(_data) ? kDailyLimitFallback : kOtherLimitFallback;
        // Shows what is left, not what was bought: a limit of 5 with 2 bought reads 3/5. The count
        // can pass the limit, because a completed store order is granted without testing it, and
        // max then keeps the figure at 0.
        _limitText->SetText(
            UIText::FormatText(format, {std::to_string(std::max(0, _data.purchaseLimit - bought)),
                                        std::to_string(_data.purchaseLimit)}));
    }
    if (_disabledOverlay) _disabledOverlay->SetActive(_isSoldOut);
    if (_dimObject) _dimObject->SetActive(_isSoldOut);
}

void HalfAnniversaryShopItemComponent::UpdateMileageState() {
    if (!_mileageObject) return;
    auto manager = Managers::Find<HalfAnniversaryManager>();
    // The bonus is shown while it can still be earned, so it disappears when the item sells out or
    // the event stops.
    _mileageObject->SetActive(!_isSoldOut && manager && manager->IsEventActive() && _data.mileageAmount > 0);
}

// An advert product has its own button and no price; every other one is bought through the store.
void HalfAnniversaryShopItemComponent::UpdateButtons() {
    if (_priceText) {
        auto store = Managers::Find<IAPManager>();
        // A free product says that it is free, rather than the store's price of nothing.
        const bool free = _data.purchaseType == static_cast<int32_t>(EPurchaseType::Free);
        // isAd is tested before free, so an advert product of the Free type gets no price text
        // either.
        _priceText->SetText(_data.isAd || !store ? ""
                            : free               ? UIText::Get(kFreePriceKey)
                                                 : store->GetProductPrice(_data.iapProductId));
    }
    auto bind = [this](engine::Button* button, bool shown) {
        if (!button) return;
        button->GetNode()->SetActive(shown);
        // Cleared first, because a second Setup would otherwise add another handler and one tap
        // would call _onBuy twice.
        button->onClick.Clear();
        button->onClick.Connect(this, [this] {
            if (_onBuy) _onBuy(_data);
        });
        button->SetInteractable(!_isSoldOut);
    };
    // Both buttons are bound for every product and isAd decides which one is shown, so a second
    // Setup with another kind of product switches them over.
    bind(_buyButton.Get(), !_data.isAd);
    bind(_adButton.Get(), _data.isAd);
    // The dot belongs to free products without an advert, the same choice that
    // HasClaimableFreeShopProduct makes.
    if (_buyButton && !_data.isAd && _data.purchaseType == static_cast<int32_t>(EPurchaseType::Free))
        HalfAnniversaryUIUtils::InitializeRedDot(_buyButton->GetNode(), kFreeProductNode);
}

void HalfAnniversaryShopItemComponent::SetInteractable(bool interactable) {
    // Unlocking after a purchase must not revive a sold-out item, hence the second condition.
    for (auto* button : {_buyButton.Get(), _adButton.Get()})
        if (button) button->SetInteractable(interactable && !_isSoldOut);
}

// ---------------------------------------------------------------- the popup

void HalfAnniversaryShopPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_closeButton) _closeButton->OnClick(this, &HalfAnniversaryShopPopupUI::OnCloseClicked);
}

void HalfAnniversaryShopPopupUI::OnDestroy() {
    // Covers a popup that is destroyed while still open, when Closed has not dropped the
    // connections.
    Unsubscribe();
    if (_closeButton) _closeButton->onClick.DisconnectOwner(this);
}

void HalfAnniversaryShopPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _manager = Managers::Find<HalfAnniversaryManager>();
    if (!_manager) return;
    // Comes after _manager is set, because Unsubscribe works through it. It keeps a second opening
    // without a close in between from connecting the handlers twice.
    Unsubscribe();
    _manager->OnProgressChanged.Connect(this, &HalfAnniversaryShopPopupUI::RefreshBalance);
    _manager->OnShopCycleChanged.Connect(this, &HalfAnniversaryShopPopupUI::OnShopCycleChanged);
    BuildItems();
    RefreshBalance();
}

void HalfAnniversaryShopPopupUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Unsubscribe();
}

void HalfAnniversaryShopPopupUI::Unsubscribe() {
    if (!_manager) return;
    _manager->OnProgressChanged.DisconnectOwner(this);
    _manager->OnShopCycleChanged.DisconnectOwner(this);
}

void HalfAnniversaryShopPopupUI::BuildItems() {
    // The old nodes are destroyed and not merely forgotten, or they would stay in the container
    // beside the new ones.
    for (auto& item : _items)
        if (item) item->GetNode()->DestroyImmediate();
    _items.clear();
    if (!_itemContainer || _itemTemplate.Empty() || !_manager) return;
    for (const HalfAnniversaryShopDataData& product : _manager->ShopProducts()) {
        engine::Node* node = _itemTemplate.Instantiate(_itemContainer.Get());
        auto* item = node ? node->GetComponent<HalfAnniversaryShopItemComponent>() : nullptr;
        if (!item) {
            // An instance without the item component is removed, so that it leaves no stray entry
            // in the list.
            if (node) node->DestroyImmediate();
            continue;
        }
        node->SetName("Product" + std::to_string(product.id));
        item->Setup(product, [this](const HalfAnniversaryShopDataData& bought) { OnBuyClicked(bought); });
        _items.emplace_back(item);
    }
}

void HalfAnniversaryShopPopupUI::RefreshBalance() {
    auto wallet = Managers::Find<CurrencyManager>();
    if (_balanceText)
        _balanceText->SetText(
            engine::Compose("{0:N0}", wallet ? wallet->GetCurrency(ECurrencyType::AnniversaryCurrency) : 0));
}

// A new day during a purchase is caught up by the rebuild that follows it.
void HalfAnniversaryShopPopupUI::OnShopCycleChanged() {
    // A rebuild in the middle of a purchase would replace the locked items with new ones that can
    // be tapped.
    if (!_isPurchasing) BuildItems();
}

void HalfAnniversaryShopPopupUI::SetItemsInteractable(bool interactable) {
    for (auto& item : _items)
        if (item) item->SetInteractable(interactable);
}

void HalfAnniversaryShopPopupUI::OnBuyClicked(const HalfAnniversaryShopDataData& product) {
    AudioUtils::PlayButtonClick(1);
    // The store or the advert may answer much later, and a tap in the meantime must not start a
    // second purchase.
    if (_isPurchasing || !_manager || !_manager->IsEventActive()) return;
    // Asks the manager again, since the item's sold-out state dates from its last Setup.
    if (_manager->IsShopPurchaseLimitReached(&product)) return;
    // The answer may come after the popup is gone, so the callbacks test this reference. They also
    // copy the product, because the item that holds the original may have been destroyed by then.
    engine::Ref<HalfAnniversaryShopPopupUI> self(this);
    if (product.isAd) {
        // Must be set before the call: PurchaseAdProduct can answer at once, for instance when
        // adverts are removed by membership, and setting the flag afterwards would leave the popup
        // locked.
        _isPurchasing = true;
        SetItemsInteractable(false);
        _manager->PurchaseAdProduct(&product, [self, product](bool granted) {
            if (self) self->OnPurchaseFinished(product, granted, "");
        });
        return;
    }
    auto store = Managers::Find<IAPManager>();
    if (!store) return;
    _isPurchasing = true;
    SetItemsInteractable(false);
    store->PurchaseProduct(product.iapProductId, [self, product](bool success, const std::string& message) {
        if (self) self->OnPurchaseFinished(product, success, message);
    });
}

void HalfAnniversaryShopPopupUI::OnPurchaseFinished(const HalfAnniversaryShopDataData& product, bool success,
                                                    const std::string& message) {
    // Undone for a failure as well as a success, so that the player can try again.
    _isPurchasing = false;
    SetItemsInteractable(true);
    if (success) {
        RefreshBalance();
        // Reads the counts anew, so a product that has just reached its limit comes back sold out.
        // This destroys the items, so product must not refer to a row held by one of them; the
        // callbacks pass their own copy.
        BuildItems();
        ShowPurchaseRewardFeedback(product);
    } else if (!message.empty()) {
        ToastManager::ShowToast(IAPManager::FailureText(message), kToastSeconds, ToastType::Default);
    }
}

// Mileage comes with a purchase only while the event runs.
void HalfAnniversaryShopPopupUI::ShowPurchaseRewardFeedback(const HalfAnniversaryShopDataData& product) {
    // Nothing is granted here; the map only tells the reward popup which amounts to show.
    engine::OrderedMap<ECurrencyType, int32_t> rewards;
    rewards[ECurrencyType::AnniversaryCurrency] = product.rewardAmount;
    if (_manager && _manager->IsEventActive() && product.mileageAmount > 0)
        rewards[ECurrencyType::AnniversaryMileage] = product.mileageAmount;
    auto ui = UIManager::Find();
    if (auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr)
        popup->ShowAlreadyClaimedRewards(rewards, UIText::Get("congratulations"),
                                         RewardClaimPopupUI::DefaultDescription(), nullptr);
}

void HalfAnniversaryShopPopupUI::OnCloseClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide<HalfAnniversaryShopPopupUI>();
}

}  // namespace cb
