/*
 * Draws one cell of an exchange shop and turns its presses into a purchase request for its owner.
 * Setup binds a row with its counts and callbacks, then draws the fixed parts, limit and price,
 * and RefreshInteractable last decides which button shows and whether it can be pressed. A press
 * passes the checks of its own button, then ConfirmAndBuyAsync makes sure a selection box has a
 * chosen skin before it calls _onBuy. That choice is kept under SelectionKey in the device's store
 * and mirrored in _hasSelection and _selectedCurrency.
 */
#include "events/event_shop/event_shop_item_ui.h"

#include <algorithm>
#include <string>

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "shop/membership/membership_manager.h"
#include "shop/shop_manager.h"
#include "ui/framework/screen_registry.h"

namespace cb {

// The strings repeat the part names of the header's FIELDS list, so a part renamed or added there
// needs the same change here.
REGISTER_COMPONENT(EventShopItemUI, "_nameText", "_quantityText", "_itemIcon", "_itemIconBackground",
                   "_iconButton", "_plusBadge", "_selectionBoxDefaultIcon", "_disabledOverlay",
                   "_disableOverlayImage", "_freeButton", "_adButton", "_costGroup", "_freeButtonText",
                   "_adButtonText", "_purchaseButtonText", "_buyButton", "_costIcon", "_costText",
                   "_limitText");

namespace {

const engine::Color kEnabledText{1, 1, 1, 1};
const engine::Color kDisabledText{0.5f, 0.5f, 0.5f, 1};

// A cell layout may leave parts out, so a part that is not bound is skipped here and tested for
// wherever it is used below.
void Show(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}
// Serves widgets, whose visibility belongs to their node; a plain node picks the overload above,
// since a non-template match wins.
template <class W>
void Show(const engine::Ref<W>& widget, bool shown) {
    if (widget) widget->GetNode()->SetActive(shown);
}

// The text of a key, or the fallback when the key has no text.
std::string TextOr(const char* key, const char* fallback) {
    // An empty text and an echo of the key itself both count as no text; the comparison is by
    // content because text is a std::string.
    std::string text = LocalizationManager::GetLocalizedText(key);
    return text.empty() || text == key ? fallback : text;
}

// Without an icon the sprite path is set empty, so a reused cell does not keep the icon of its
// former row. When showWhenFound is false the node's visibility is left to the caller, as the
// price icon needs.
void SetIcon(const engine::Ref<engine::UiImage>& image, ECurrencyType currency, bool showWhenFound) {
    if (!image) return;
    std::optional<Sprite> icon = ResourceUtility::GetCurrencyIcon(currency);
    image->SetSprite(icon ? icon->path : std::string());
    if (showWhenFound) image->GetNode()->SetActive(icon.has_value());
}

}  // namespace

// Item 12 gives "eventshop_12". The skin choice is written and read under this one key, so
// changing its form would orphan the picks already on devices.
std::string EventShopItemUI::SelectionKey(int32_t itemId) { return "eventshop_" + std::to_string(itemId); }

void EventShopItemUI::Awake() {
    CacheManagers();
    BindButtons();
}

// Also from Setup: a cell made while its list wakes is set up before its own Awake runs.
void EventShopItemUI::CacheManagers() {
    // Each manager is looked up only while its reference is empty, so repeated calls are cheap and
    // one that was not there earlier can still be picked up.
    if (!_shopManager) _shopManager = Managers::Find<ShopManager>();
    if (!_currencyManager) _currencyManager = Managers::Find<CurrencyManager>();
    if (!_membershipManager) _membershipManager = Managers::Find<MembershipManager>();
}

// Every button is disconnected before it is connected, so binding twice still gives one call per
// press.
void EventShopItemUI::BindButtons() {
    if (_buyButton) {
        _buyButton->onClick.DisconnectOwner(this);
        _buyButton->OnClick(this, &EventShopItemUI::OnBuyClicked);
    }
    if (_freeButton) {
        _freeButton->onClick.DisconnectOwner(this);
        _freeButton->OnClick(this, &EventShopItemUI::OnFreeClicked);
    }
    if (_adButton) {
        _adButton->onClick.DisconnectOwner(this);
        _adButton->OnClick(this, &EventShopItemUI::OnAdClicked);
    }
}

void EventShopItemUI::OnDestroy() {
    for (auto& button : {_buyButton, _freeButton, _adButton, _iconButton})
        if (button) button->onClick.DisconnectOwner(this);
}

// ---------------------------------------------------------------- drawing

void EventShopItemUI::Setup(Row data, int32_t purchasedCount, int32_t limit, PurchaseTest canPurchase,
                            BuyCallback onBuy) {
    // Everything is stored before the row is tested, so a null row replaces the old one and leaves
    // the cell undrawn, with its presses doing nothing. A negative limit becomes 0, which the code
    // below reads as no limit.
    _data = std::move(data);
    _purchasedCount = std::max(0, purchasedCount);
    _purchaseLimit = std::max(0, limit);
    _canPurchase = std::move(canPurchase);
    _onBuy = std::move(onBuy);
    if (!_data) return;
    CacheManagers();
    DrawFixedParts();
    DrawLimit();
    DrawCost();
    RefreshInteractable();
}

void EventShopItemUI::DrawFixedParts() {
    if (_nameText) _nameText->SetText(LocalizationManager::GetLocalizedText(_data->itemName));
    const std::string free = LocalizationManager::GetLocalizedText("ui_free");
    if (_freeButtonText) _freeButtonText->SetText(free);
    if (_adButtonText) _adButtonText->SetText(free);
    if (_purchaseButtonText)
        _purchaseButtonText->SetText(LocalizationManager::GetLocalizedText("ui_purchase"));
    // Bound here and not in BindButtons, so it happens on every Setup; without the disconnect a
    // cell set up three times would open its popup three times on one press.
    if (_iconButton) {
        _iconButton->onClick.DisconnectOwner(this);
        _iconButton->OnClick(this, &EventShopItemUI::OnIconClicked);
        _iconButton->SetInteractable(true);
        _iconButton->GetNode()->SetActive(true);
    }
    // The order matters: for a selection box this shows the default box icon, and
    // DrawStoredSelection afterwards hides it again when a skin has been chosen.
    DrawRewardVisuals();
    SetIcon(_costIcon, _data->costType, false);
    DrawStoredSelection();
}

void EventShopItemUI::DrawRewardVisuals() {
    if (_data->productType == EProductType::Currency) {
        if (_quantityText) {
            _quantityText->SetText(std::to_string(_data->rewardAmount));
            _quantityText->GetNode()->SetActive(true);
        }
        SetIcon(_itemIcon, _data->rewardCurrencyType, true);
        // Currency data is needed only for the rarity frame; when it is not found the frame keeps
        // its present sprite.
        const CurrencyDataSO* row =
            _currencyManager ? _currencyManager->GetCurrencyData(_data->rewardCurrencyType) : nullptr;
        if (_itemIconBackground && row)
            _itemIconBackground->SetSprite(ResourceUtility::GetChipRarityFramePath(row->rarity));
        Show(_selectionBoxDefaultIcon, false);
        Show(_plusBadge, false);
        return;
    }
    // Anything but a currency row is drawn as a selection box. If the box cannot be found, its
    // frame and default icon stay as they are.
    SelectionBoxDataSO box;
    if (!_shopManager || !_shopManager->TryGetSkinSelectionBox(_data->rewardBoxId, box)) return;
    if (_itemIconBackground)
        _itemIconBackground->SetSprite(ResourceUtility::GetChipRarityFramePath(box.boxRarity));
    if (_selectionBoxDefaultIcon) {
        std::optional<Sprite> icon = ResourceUtility::GetSelectionBoxIcon(box.boxType);
        _selectionBoxDefaultIcon->SetSprite(icon ? icon->path : std::string());
        _selectionBoxDefaultIcon->GetNode()->SetActive(true);
    }
}

// The choice lives on the device, so every cell of the item shows it.
void EventShopItemUI::DrawStoredSelection() {
    // Starts from no choice, so a reused cell cannot carry over the skin picked for its former
    // row.
    _hasSelection = false;
    _selectedCurrency = ECurrencyType::None;
    if (_data->productType != EProductType::SelectionBox) {
        Show(_plusBadge, false);
        Show(_selectionBoxDefaultIcon, false);
        // A row without a box has nothing to choose and counts as chosen, which lets it pass the
        // selection checks before a purchase.
        _hasSelection = true;
        return;
    }
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    const std::string stored = settings ? settings->GetString(SelectionKey(_data->itemID)) : std::string();
    std::optional<ECurrencyType> choice =
        stored.empty() ? std::nullopt : engine::ParseEnum<ECurrencyType>(stored);
    if (choice) {
        Show(_plusBadge, false);
        SetIcon(_itemIcon, *choice, true);
        Show(_selectionBoxDefaultIcon, false);
        if (_quantityText) {
            // A chosen skin is shown as a single piece; rewardAmount is not used for a box.
            _quantityText->SetText("1");
            _quantityText->GetNode()->SetActive(true);
        }
        _hasSelection = true;
        _selectedCurrency = *choice;
        return;
    }
    // With no choice the default box icon and the plus badge invite the player to pick, and the
    // amount is hidden.
    Show(_itemIcon, false);
    Show(_selectionBoxDefaultIcon, true);
    Show(_quantityText, false);
    Show(_plusBadge, true);
}

void EventShopItemUI::DrawLimit() {
    if (!_limitText) return;
    if (_purchaseLimit >= 1) {
        // A limit of 5 with 2 bought reads "3/5". The floor at 0 keeps a count above the limit,
        // such as 6 of 5, from showing a negative remainder.
        const int32_t left = std::max(0, _purchaseLimit - _purchasedCount);
        _limitText->SetText(LocalizationManager::GetLocalizedText("shop_limited_purchase") + ": " +
                            std::to_string(left) + "/" + std::to_string(_purchaseLimit));
        return;
    }
    // Without a limit the text names the cycle instead; weekly and monthly rows share the season
    // text.
    switch (_data->shopCycleType) {
        case EShopCycleType::Daily:
            _limitText->SetText(TextOr("daily", "Daily"));
            break;
        case EShopCycleType::Weekly:
        case EShopCycleType::Monthly:
            _limitText->SetText(TextOr("season", "Season"));
            break;
        default:
            _limitText->SetText("");
            break;
    }
}

// A gem price is drawn inline in the text, in plain digits; any other beside its icon.
void EventShopItemUI::DrawCost() {
    // Free and advert rows show no price, whatever costType and costAmount say.
    if (_data->isFree || _data->isAd) {
        Show(_costIcon, false);
        Show(_costText, false);
        return;
    }
    const std::string amount = std::to_string(std::max(0, _data->costAmount));
    // Shown again explicitly, because a free or advert row drawn earlier in this cell would have
    // hidden it.
    if (_costText) _costText->GetNode()->SetActive(true);
    if (_data->costType == ECurrencyType::Gem) {
        if (_costText) _costText->SetText("<sprite name=Gem> " + amount);
        Show(_costIcon, false);
        return;
    }
    if (_costText) _costText->SetText(amount);
    SetIcon(_costIcon, _data->costType, false);
    Show(_costIcon, true);
}

// Without a membership manager the player counts as having no advert removal.
bool EventShopItemUI::AdFree() { return _membershipManager && _membershipManager->HasAdRemoval(); }

// A purchase button stays pressable while the price is short, on purpose: its press opens the
// wallet's shortage screen.
void EventShopItemUI::RefreshInteractable() {
    if (!_data) return;
    // Only a limit of 1 or more can sell out; with limit 3, the third purchase does it.
    const bool soldOut = _purchaseLimit >= 1 && _purchasedCount >= _purchaseLimit;
    const bool adFree = AdFree();
    // With advert removal an advert row is offered through the free button, so exactly one of the
    // three button groups is shown for any row.
    const bool showFree = _data->isFree || (_data->isAd && adFree);
    const bool showAd = _data->isAd && !adFree;
    const bool showPurchase = !showFree && !showAd;
    // No test from the owner means allowed.
    const bool allowed = !_canPurchase || _canPurchase(*_data);
    // Overrides a refusal by the owner's test: at a price of 100 with 40 in the wallet, the button
    // stays pressable even if _canPurchase says no. It cannot override a sold-out row, and it is
    // false for free and advert rows.
    const bool shortOfCost =
        showPurchase && _data->costAmount > 0 && _currencyManager &&
        !_currencyManager->CanAfford(_data->costType, std::max(0, _data->costAmount), false);
    const bool enabled = !soldOut && (allowed || shortOfCost);
    Show(_freeButton, showFree);
    Show(_adButton, showAd);
    Show(_costGroup, showPurchase);
    struct Face {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::UiText> text;
        bool interactable;
    };
    // All three faces are set each time, so the buttons not in use are also made unpressable and
    // greyed.
    for (const Face& face : {Face{_freeButton, _freeButtonText, showFree && enabled},
                             Face{_adButton, _adButtonText, showAd && enabled},
                             Face{_buyButton, _purchaseButtonText, showPurchase && enabled}}) {
        if (face.button) face.button->SetInteractable(face.interactable);
        if (face.text) face.text->color = face.interactable ? kEnabledText : kDisabledText;
    }
    Show(_disabledOverlay, soldOut);
    // The cover takes the sprite of the button it stands over, so its shape matches whichever
    // button the row uses.
    if (soldOut && _disableOverlayImage) {
        const engine::Ref<engine::Button>& inCharge = showFree                     ? _freeButton
                                                      : (_data->isAd && _adButton) ? _adButton
                                                                                   : _buyButton;
        if (inCharge)
            if (auto* image = inCharge->GetNode()->GetComponent<engine::UiImage>())
                _disableOverlayImage->SetSprite(image->sprite);
    }
}

// ---------------------------------------------------------------- presses

void EventShopItemUI::OnIconClicked() {
    // A box press opens the skin choice even when one is already stored, which is how the player
    // changes it. Other rewards open a detail popup, with a separate one for skin boxes.
    if (!_data) return;
    if (_data->productType == EProductType::SelectionBox) return StartSkinChoice();
    const UIParams params{_data->rewardCurrencyType, _data->rewardAmount};
    ScreenRegistry::ShowByName(
        IsSkinBoxType(_data->rewardCurrencyType) ? "SkinBoxDetailPopupUI" : "ItemDetailPopupUI", params);
}

void EventShopItemUI::OnFreeClicked() {
    // Membership is asked again at the press, since it may have changed after the button was
    // drawn.
    if (!_data || !(_data->isFree || (_data->isAd && AdFree()))) return;
    ConfirmAndBuyAsync().Forget();
}

// Plays no advert itself; the row goes to the owner like any other purchase.
void EventShopItemUI::OnAdClicked() {
    if (!_data || !_data->isAd) return;
    ConfirmAndBuyAsync().Forget();
}

// Short of the price, the wallet shows what is missing and nothing is bought.
void EventShopItemUI::OnBuyClicked() {
    // Without a currency manager nothing is bought, not even at price 0, as the wallet could not
    // be asked.
    if (!_data || _data->isFree || _data->isAd || !_currencyManager) return;
    // The last argument is true here and false in RefreshInteractable: drawing asks quietly, and
    // only a press may bring up the shortage screen.
    if (_data->costAmount > 0 &&
        !_currencyManager->CanAfford(_data->costType, std::max(0, _data->costAmount), true))
        return;
    ConfirmAndBuyAsync().Forget();
}

engine::Task<> EventShopItemUI::ConfirmAndBuyAsync() {
    // A cancelled skin choice leaves _hasSelection false, so the purchase ends here without
    // reaching the owner.
    if (!co_await EnsureSelectionAsync()) co_return;
    if (_onBuy && _data) _onBuy(_data);
}

bool EventShopItemUI::TryHandleSelectionRequirement() {
    if (!_data) return false;
    if (_data->productType != EProductType::SelectionBox || _hasSelection) return true;
    // The device is read again before asking the player, since another cell of the same item may
    // have stored a choice after this one was drawn.
    DrawStoredSelection();
    if (_hasSelection) return true;
    StartSkinChoice();
    // The choice has only been started, so the caller has to ask again once the player has picked.
    return false;
}

// Same checks as TryHandleSelectionRequirement, but it waits for the popup and answers with its
// outcome, so one press can both choose and buy.
engine::Task<bool> EventShopItemUI::EnsureSelectionAsync() {
    if (!_data) co_return false;
    if (_data->productType != EProductType::SelectionBox || _hasSelection) co_return true;
    DrawStoredSelection();
    if (_hasSelection) co_return true;
    co_await HandleSelectionBoxIconClickAsync();
    co_return _hasSelection;
}

// For callers that do not wait: the outcome shows only in the redrawn cell.
void EventShopItemUI::StartSkinChoice() { HandleSelectionBoxIconClickAsync().Forget(); }

}  // namespace cb
