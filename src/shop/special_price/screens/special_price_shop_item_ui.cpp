/*
 * Shows the special-price offers as rows and turns a tap into a purchase. The list's Build sorts
 * the active items, creates a row for each and calls Initialize, which a row needs before it can
 * show or sell anything. A tap passes through the row's callback to
 * RequestSpecialPricePurchaseAsync, which takes the free or the paid route. Rows keep the item's
 * data but ask the shop manager for remaining counts on each refresh, so UpdateAll or UpdateItem
 * must run after a change for it to become visible.
 */
#include "shop/special_price/screens/special_price_shop_item_ui.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "shop/purchase/iap_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(SpecialPriceShopItemUI, "_purchaseButtonImage", "_freeButtonImage", "_discountLabel",
                   "_discountText", "_slotBackgroundImage", "_limitText");

// ---------------------------------------------------------------- one row

void SpecialPriceShopItemUI::Initialize(const SpecialPriceShopDataData& itemData,
                                        std::function<void(int32_t)> onPurchaseCallback) {
    _itemData = itemData;
    _hasItem = true;
    _onPurchaseCallback = std::move(onPurchaseCallback);
    // Either manager may be missing; the methods that use these pointers test them or rely on the
    // test in UpdateUI.
    _shopManager = Managers::Find<SpecialPriceShopManager>();
    _iapManager = Managers::Find<IAPManager>();
    // A row can be initialised more than once, so the old connection is dropped first. Otherwise
    // one tap would run the handler twice.
    for (engine::Ref<engine::Button>* button : {&_purchaseButton, &_freeButton})
        if (*button) {
            (*button)->onClick.DisconnectOwner(this);
            (*button)->OnClick(this, &SpecialPriceShopItemUI::OnButtonClicked);
        }
    // Unsubscribing first keeps a repeated Initialize down to one subscription.
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &SpecialPriceShopItemUI::OnIAPInitialized);
    EventManager::Subscribe(GameEventType::IAPInitialized, this, &SpecialPriceShopItemUI::OnIAPInitialized);
    // The fixed parts come first: they fetch the free button's red dot, which UpdateUI then
    // refreshes.
    SetupBaseUI();
    UpdateUI();
}

void SpecialPriceShopItemUI::OnDestroy() {
    for (engine::Ref<engine::Button>* button : {&_purchaseButton, &_freeButton})
        if (*button) (*button)->onClick.DisconnectOwner(this);
    // Without this the event bus would keep a handler that points to a destroyed row.
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &SpecialPriceShopItemUI::OnIAPInitialized);
    ClearRewardIcons();
}

void SpecialPriceShopItemUI::SetupBaseUI() {
    if (!_hasItem) return;
    if (_itemNameText) _itemNameText->SetText(UIText::Get(_itemData.itemName));
    SetupRewardIcons();
    UpdateDiscountLabel();
    SetupButtonDisplay();
}

void SpecialPriceShopItemUI::ClearRewardIcons() {
    // A cell's reference can be empty by now, so it is tested before its node is destroyed.
    for (auto& cell : _rewardDisplays)
        if (cell) cell->GetNode()->Destroy();
    _rewardDisplays.clear();
}

void SpecialPriceShopItemUI::SetupRewardIcons() {
    // Cleared before the early return, so a repeated setup neither doubles the cells nor leaves
    // old ones behind.
    ClearRewardIcons();
    if (!_rewardContainer || _rewardCellTemplate.empty()) return;
    // Types and amounts are parallel lists, and the shorter one sets the limit: three types with
    // two amounts give two cells.
    const size_t pairs = std::min(_itemData.rewardTypes.size(), _itemData.rewardAmounts.size());
    for (size_t i = 0; i < pairs; ++i) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_rewardCellTemplate, _rewardContainer.Get());
        auto* cell = node ? node->GetComponent<ItemDisplayComponent>() : nullptr;
        if (!cell) {
            // An instance without the display component is removed again, as it would stay in the
            // container with nothing tracking it.
            if (node) node->Destroy();
            continue;
        }
        cell->SetupItem(_itemData.rewardTypes[i], _itemData.rewardAmounts[i]);
        _rewardDisplays.emplace_back(cell);
    }
}

void SpecialPriceShopItemUI::UpdateDiscountLabel() {
    if (!_discountLabel) return;
    // The label is a whole percentage: 30 shows "30%", while 0 or less hides the label.
    const bool shown = _hasItem && _itemData.label >= 1;
    _discountLabel->SetActive(shown);
    if (shown && _discountText) _discountText->SetText(engine::Compose("{0}%", _itemData.label));
}

void SpecialPriceShopItemUI::SetupButtonDisplay() {
    // Just one of the two buttons is visible, chosen by isFree. The red dot is fetched for a free
    // item only, so for a paid one UpdateFreeButtonRedDot has nothing to do.
    if (_freeButton) {
        _freeButton->GetNode()->SetActive(_itemData.isFree);
        if (_itemData.isFree) {
            _freeButtonRedDot =
                engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_freeButton->GetNode()));
            UpdateFreeButtonRedDot();
        }
    }
    if (_purchaseButton) _purchaseButton->GetNode()->SetActive(!_itemData.isFree);
}

void SpecialPriceShopItemUI::UpdateUI() {
    // The limit, button and sold-out helpers use _shopManager without a test of their own, so they
    // must be reached through this guard.
    if (!_hasItem || !_shopManager) return;
    UpdateLimitText();
    UpdateButtonState();
    UpdatePriceDisplay();
    // Must follow the price update, since both write the purchase button's text. In the other
    // order a sold-out item would show its price again.
    UpdateSoldOutState();
    UpdateFreeButtonRedDot();
}

void SpecialPriceShopItemUI::UpdateLimitText() {
    if (!_limitText) return;
    // A negative count is shown as 0.
    const int32_t remaining = std::max(0, _shopManager->GetRemainingPurchaseCount(_itemData.itemID));
    _limitText->SetText(LocalizationManager::GetLocalizedTextFormat("special_shop_remaining", remaining,
                                                                    _itemData.dailyLimit));
}

void SpecialPriceShopItemUI::UpdateButtonState() {
    engine::Button* button = _itemData.isFree ? _freeButton.Get() : _purchaseButton.Get();
    // Tied to CanPurchaseItem rather than to the remaining count, so the button follows the same
    // rule that OnButtonClicked applies.
    if (button) button->SetInteractable(_shopManager->CanPurchaseItem(_itemData.itemID));
}

void SpecialPriceShopItemUI::UpdatePriceDisplay() {
    if (_hasItem && !_itemData.isFree && _purchaseButtonText) _purchaseButtonText->SetText(GetPriceText());
}

void SpecialPriceShopItemUI::UpdateSoldOutState() {
    // Sold out means no purchases remain; the colour and text below then apply to whichever button
    // the item uses.
    const bool soldOut = _shopManager->GetRemainingPurchaseCount(_itemData.itemID) < 1;
    const engine::Color colour = soldOut ? _soldOutButtonColor : _normalButtonColor;
    engine::UiImage* image = _itemData.isFree ? _freeButtonImage.Get() : _purchaseButtonImage.Get();
    // Without an image of its own, a button's picture takes the colour.
    engine::Button* button = _itemData.isFree ? _freeButton.Get() : _purchaseButton.Get();
    if (!image && button) image = button->GetNode()->GetComponent<engine::UiImage>();
    engine::UiText* text = _itemData.isFree ? _freeButtonText.Get() : _purchaseButtonText.Get();
    if (image) image->color = colour;
    if (!text) return;
    if (soldOut)
        text->SetText(UIText::Get("purchase_completed"));
    else
        text->SetText(_itemData.isFree ? UIText::Get("shop_free") : GetPriceText());
    // The text takes the same colour as the image, so both return to normal once purchases are
    // available again.
    text->color = colour;
}

void SpecialPriceShopItemUI::UpdateFreeButtonRedDot() {
    if (!_itemData.isFree || !_freeButtonRedDot) return;
    // No manager turns the dot off, because SetupButtonDisplay can call this outside UpdateUI's
    // guard.
    _freeButtonRedDot->SetRedDotActive(_shopManager && _shopManager->CanPurchaseItem(_itemData.itemID));
}

std::string SpecialPriceShopItemUI::GetPriceText() const {
    // The answers go from the least to the most known: no product id gives "N/A", a store that is
    // not ready gives the loading text, and a store that itself answers "N/A" gives the
    // unavailable text. Only after these does a real price appear.
    if (!_hasItem || _itemData.productID.empty()) return "N/A";
    if (!_iapManager || !_iapManager->IsStoreInitialized()) return UIText::Get("shop_price_loading");
    const std::string price = _iapManager->GetProductPrice(_itemData.productID);
    return price == "N/A" ? UIText::Get("shop_price_unavailable") : price;
}

void SpecialPriceShopItemUI::OnButtonClicked() {
    // Asked again at the tap, since the item may have sold out or expired after the button was
    // last refreshed.
    if (!_hasItem || !_onPurchaseCallback || !_shopManager ||
        !_shopManager->CanPurchaseItem(_itemData.itemID))
        return;
    _onPurchaseCallback(_itemData.itemID);
}

void SpecialPriceShopItemUI::SetSlotBackground(const std::string& sprite) {
    // An empty name leaves the image from the template in place.
    if (_slotBackgroundImage && !sprite.empty()) _slotBackgroundImage->SetSprite(sprite);
}

// ---------------------------------------------------------------- the list

void SpecialPriceShopList::Clear() {
    for (auto& row : _rows)
        if (row) row->GetNode()->Destroy();
    _rows.clear();
}

void SpecialPriceShopList::Build(engine::Node* container, const std::string& rowTemplate,
                                 const std::string& slotBackground) {
    // Cleared ahead of the checks, so a missing manager, template or container leaves an empty
    // list and not the old rows.
    Clear();
    auto shop = Managers::Find<SpecialPriceShopManager>();
    if (!shop || rowTemplate.empty() || !container) return;
    std::vector<SpecialPriceShopDataData> items = shop->GetActiveItems();
    // Items with purchases left come first, then lower ids. With 3 sold out and 5 and 7 still
    // open, the order is 5, 7, 3.
    engine::StableSort(items, [&shop](const auto& a, const auto& b) {
        const bool aLeft = shop->GetRemainingPurchaseCount(a.itemID) >= 1;
        const bool bLeft = shop->GetRemainingPurchaseCount(b.itemID) >= 1;
        return aLeft != bLeft ? aLeft : a.itemID < b.itemID;
    });
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(rowTemplate, container);
        auto* row = node ? node->GetComponent<SpecialPriceShopItemUI>() : nullptr;
        // A template without the row component gives no row; its instance is destroyed and the
        // next item is tried.
        if (!row) {
            if (node) node->Destroy();
            continue;
        }
        node->SetName("Item_" + std::to_string(items[i].itemID));
        // The callback captures nothing, so it does not depend on the list's lifetime. Nobody
        // awaits the purchase, hence Forget.
        row->Initialize(items[i], [](int32_t itemID) { RequestSpecialPricePurchaseAsync(itemID).Forget(); });
        row->SetSlotBackground(slotBackground);
        _rows.emplace_back(row);
        // Rows start at zero size and grow one after another: the first at once, the third after
        // two delays. Unscaled time keeps a slowed or paused game clock from holding them back.
        node->SetLocalScale({0, 0});
        engine::Tweens::ScaleTo(node, {1, 1}, ITEM_APPEAR_DURATION)
            ->SetDelay(static_cast<float>(i) * ITEM_APPEAR_DELAY)
            ->SetEase(engine::Ease::OutBack)
            ->SetUnscaled(true);
    }
}

void SpecialPriceShopList::UpdateAll() {
    for (auto& row : _rows)
        if (row) row->UpdateUI();
}

void SpecialPriceShopList::UpdateItem(int32_t itemID) {
    // The first row with the id is refreshed and the search ends, as Build makes one row per
    // active item.
    for (auto& row : _rows)
        if (row && row->ItemID() == itemID) {
            row->UpdateUI();
            return;
        }
}

bool SpecialPriceShopList::RemoveExpired() {
    auto shop = Managers::Find<SpecialPriceShopManager>();
    // Without the manager nothing is known to have expired, so the rows stay and the answer is not
    // "empty".
    if (!shop) return false;
    _cachedActiveItemIds.clear();
    for (const auto& item : shop->GetActiveItems()) _cachedActiveItemIds.insert(item.itemID);
    // Walked from the back, so an erase moves only rows already visited. With rows 4, 7, 9 and 7
    // expired, index 1 is erased, 9 moves into its place, and index 0 is next.
    for (size_t i = _rows.size(); i-- > 0;) {
        // A row whose reference is empty counts as id 0 and is dropped unless an active item has
        // that id.
        const int32_t id = _rows[i] ? _rows[i]->ItemID() : 0;
        if (_cachedActiveItemIds.contains(id)) continue;
        if (_rows[i]) _rows[i]->GetNode()->Destroy();
        _rows.erase(_rows.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // True tells the caller that no rows are left, including when there were none to begin with.
    return _rows.empty();
}

std::string SpecialPriceShopList::FormatTime(engine::TimeSpan remaining) {
    // The cast cuts the fraction off, so 1.9 days count as 1. Two units or more are shown by size:
    // 1 day 5 h 20 min uses all three, 3 h 20 min uses hours and minutes, and 59 min 30 s uses
    // minutes and seconds.
    const auto days = static_cast<int64_t>(remaining.TotalDays());
    if (days >= 1)
        return LocalizationManager::GetLocalizedTextFormat("remaining_time_format_full", days,
                                                           remaining.Hours(), remaining.Minutes());
    if (remaining.TotalHours() >= 1)
        return LocalizationManager::GetLocalizedTextFormat(
            "remaining_time_format_hours", static_cast<int64_t>(remaining.TotalHours()), remaining.Minutes());
    return LocalizationManager::GetLocalizedTextFormat("remaining_time_format_minutes", remaining.Minutes(),
                                                       remaining.Seconds());
}

engine::Task<> RequestSpecialPricePurchaseAsync(int32_t itemID) {
    auto shop = Managers::Find<SpecialPriceShopManager>();
    if (!shop) co_return;
    // The item is looked up again by id, so one that the shop no longer knows ends the request
    // quietly. The id is passed by value, which keeps it valid across the awaits.
    std::optional<SpecialPriceShopDataData> item = shop->GetItem(itemID);
    if (!item) co_return;
    if (item->isFree)
        co_await shop->PurchaseFreeItem(itemID);
    else
        co_await shop->PurchaseItemAsync(itemID);
}

}  // namespace cb
