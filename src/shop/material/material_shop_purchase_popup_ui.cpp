/*
 * Runs one quantity picker in two modes, chosen in Opened by the type of the first parameter: a
 * ready-made request, or a material row whose maximum comes from the shop manager. Either setup
 * fills the fixed parts, sets the quantity to 1 and calls UpdateUI, which redraws price, limit and
 * buttons after each change of quantity. Confirming checks the range and the balance, then passes
 * the quantity to the caller's callback and closes. The mode flag and its data are set together,
 * and the later methods count on that.
 */
#include "shop/material/material_shop_purchase_popup_ui.h"

#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/numeric.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "shop/material/material_shop_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

// Each part named here is tested for null before use, while others, such as _quantityText and
// _purchaseButton, are used directly. Keep such a test for every name in the list.
REGISTER_SCREEN(MaterialShopPurchasePopupUI, "_limitText", "_minText", "_maxText", "_minusText", "_plusText",
                "_rewardIcon", "_costIcon");

namespace {

constexpr float kShowSeconds = 0.3f;
const engine::Color kEnabledLabel = engine::Color::White();
const engine::Color kDisabledLabel{0.7f, 0.7f, 0.7f, 1};

void Click() { AudioUtils::PlayButtonClick(1); }

void Label(const engine::Ref<engine::UiText>& label, bool enabled) {
    if (label) label->color = enabled ? kEnabledLabel : kDisabledLabel;
}

}  // namespace

// Opened reads these three by position and type, so their order here must match the indexes there.
void MaterialShopPurchasePopupUI::Show(const MaterialShopDataSO& itemData, IconMap currencyIcons,
                                       MaterialCallback onPurchaseCallback) {
    if (auto ui = UIManager::Find())
        ui->Show<MaterialShopPurchasePopupUI>(
            {itemData, std::move(currencyIcons), std::move(onPurchaseCallback)});
}

// Passes no icon map, so SetupGenericPopup takes the icons from the currency table.
void MaterialShopPurchasePopupUI::Show(GenericPurchaseData purchaseData) {
    if (auto ui = UIManager::Find()) ui->Show<MaterialShopPurchasePopupUI>({std::move(purchaseData)});
}

void MaterialShopPurchasePopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _materialShopManager = Managers::Find<MaterialShopManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _backgroundButton->OnClick(this, [this] {
        Click();
        Close();
    });
    _closeButton->OnClick(this, &MaterialShopPurchasePopupUI::Close);
    _minButton->OnClick(this, [this] {
        Click();
        _currentQuantity = 1;
        UpdateUI();
    });
    _maxButton->OnClick(this, [this] {
        Click();
        // Cannot set the quantity to 0: UpdateButtonStates leaves this button off while the
        // maximum is 0.
        _currentQuantity = _maxPurchasableQuantity;
        UpdateUI();
    });
    _decreaseButton->OnClick(this, [this] {
        Click();
        if (_currentQuantity > 1) Step(_currentQuantity - 1);
    });
    _increaseButton->OnClick(this, [this] {
        Click();
        if (_currentQuantity < _maxPurchasableQuantity) Step(_currentQuantity + 1);
    });
    _purchaseButton->OnClick(this, &MaterialShopPurchasePopupUI::OnPurchaseButtonClicked);
}

void MaterialShopPurchasePopupUI::Step(int32_t quantity) {
    _currentQuantity = quantity;
    UpdateUI();
}

// Clears the row, the request and the mode first, so that nothing of an earlier opening decides
// what this one shows.
void MaterialShopPurchasePopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _itemData.reset();
    _genericData.reset();
    _isGenericMode = false;
    if (params.Count() >= 1)
        if (const GenericPurchaseData* generic = params.Get<GenericPurchaseData>(0)) {
            _isGenericMode = true;
            _genericData = *generic;
            // Icons are an optional second parameter. Without them the map is emptied, or icons
            // from an earlier material opening would be preferred to the currency's own.
            const IconMap* icons = params.Count() >= 2 ? params.Get<IconMap>(1) : nullptr;
            _currencyIcons = icons ? std::optional<IconMap>(*icons) : std::nullopt;
            SetupGenericPopup();
            PlayShowAnimation();
            return;
        }
    if (params.Count() >= 3) {
        if (const MaterialShopDataSO* row = params.Get<MaterialShopDataSO>(0)) _itemData = *row;
        if (const IconMap* icons = params.Get<IconMap>(1)) _currencyIcons = *icons;
        if (const MaterialCallback* callback = params.Get<MaterialCallback>(2))
            _onPurchaseCallback = *callback;
    }
    // Without a row there is nothing to sell, and SetupPopup would read an empty optional.
    if (!_itemData) return Close();
    SetupPopup();
    PlayShowAnimation();
}

// An empty string means no icon is known; SetupPopup then leaves the sprite as it is, and
// SetupGenericPopup looks in the currency table.
std::string MaterialShopPurchasePopupUI::IconOf(ECurrencyType type) const {
    if (_currencyIcons)
        if (auto found = _currencyIcons->find(type); found != _currencyIcons->end()) return found->second;
    return {};
}

void MaterialShopPurchasePopupUI::SetupPopup() {
    _itemNameText->SetText(LocalizationManager::GetLocalizedText(_itemData->itemName));
    if (_rewardIcon)
        if (std::string icon = IconOf(_itemData->rewardType); !icon.empty()) _rewardIcon->SetSprite(icon);
    _rewardAmountText->SetText(std::to_string(_itemData->rewardAmount));
    if (_costIcon)
        if (std::string icon = IconOf(_itemData->costType); !icon.empty()) _costIcon->SetSprite(icon);
    // Zero when the row is sold out, cannot be sold or there is no manager. The quantity still
    // starts at 1, and as 1 is above 0 the purchase button stays off.
    _maxPurchasableQuantity =
        _materialShopManager ? std::max(0, _materialShopManager->GetRemainingPurchaseCount(_itemData->itemID))
                             : 0;
    _currentQuantity = 1;
    UpdateUI();
}

void MaterialShopPurchasePopupUI::SetupGenericPopup() {
    if (!_currencyManager) _currencyManager = Managers::Find<CurrencyManager>();
    const GenericPurchaseData& data = *_genericData;
    // Gives null without a currency manager, so the name and icon fallbacks below are skipped
    // instead of failing.
    auto rowOf = [this](ECurrencyType type) {
        return _currencyManager ? _currencyManager->GetCurrencyData(type) : nullptr;
    };
    if (data.ItemNameKey && !data.ItemNameKey->empty())
        _itemNameText->SetText(LocalizationManager::GetLocalizedText(*data.ItemNameKey));
    else if (const CurrencyDataSO* row = rowOf(data.RewardType))
        _itemNameText->SetText(LocalizationManager::GetLocalizedText(row->currencyName));
    // A caller's own icon first, else the currency's.
    auto iconFor = [&](ECurrencyType type) {
        std::string icon = IconOf(type);
        if (icon.empty())
            if (const CurrencyDataSO* row = rowOf(type))
                if (auto sprite = ResourceUtility::LoadSprite(row->iconPath)) icon = sprite->path;
        return icon;
    };
    if (_rewardIcon)
        if (std::string icon = iconFor(data.RewardType); !icon.empty()) _rewardIcon->SetSprite(icon);
    if (_costIcon)
        if (std::string icon = iconFor(data.CostType); !icon.empty()) _costIcon->SetSprite(icon);
    _rewardAmountText->SetText(std::to_string(data.RewardAmount));
    _currentQuantity = 1;
    // The caller's maximum is taken as given, except that a negative one counts as 0 and disables
    // buying.
    _maxPurchasableQuantity = std::max(0, data.MaxPurchaseCount);
    UpdateUI();
}

// Only the price follows the quantity: 3 units at 250 show 750, while the reward keeps its amount
// per unit. In generic mode the limit text uses the counts the caller supplied; in material mode
// it asks the manager again on each redraw.
void MaterialShopPurchasePopupUI::UpdateUI() {
    if (_isGenericMode && _genericData) {
        if (_limitText)
            _limitText->SetText(LocalizationManager::GetLocalizedTextFormat(
                "daily_limited_purchase", _genericData->CurrentPurchaseCount,
                _genericData->DailyPurchaseLimit));
        _costAmountText->SetText(
            std::to_string(engine::SaturatingMul(_genericData->CostAmount, _currentQuantity)));
    } else if (_itemData) {
        if (_limitText && _materialShopManager)
            _limitText->SetText(LocalizationManager::GetLocalizedTextFormat(
                "remaining_count", _materialShopManager->GetRemainingPurchaseCount(_itemData->itemID)));
        _costAmountText->SetText(
            std::to_string(engine::SaturatingMul(_itemData->costAmount, _currentQuantity)));
    }
    _quantityText->SetText(std::to_string(_currentQuantity));
    UpdateButtonStates();
}

// At 1 of 5, min and minus are off and the rest on; at 5 of 5, max and plus are off. With a
// maximum of 1 all four are off but the purchase is allowed, and with 0 that is off too.
void MaterialShopPurchasePopupUI::UpdateButtonStates() {
    const bool atMinimum = _currentQuantity <= 1;
    const bool canGrow = _currentQuantity < _maxPurchasableQuantity && _maxPurchasableQuantity > 0;
    _minButton->SetInteractable(!atMinimum);
    _decreaseButton->SetInteractable(!atMinimum);
    _maxButton->SetInteractable(canGrow);
    _increaseButton->SetInteractable(canGrow);
    Label(_minText, !atMinimum);
    Label(_minusText, !atMinimum);
    Label(_maxText, canGrow);
    Label(_plusText, canGrow);
    _purchaseButton->SetInteractable(_currentQuantity >= 1 && _currentQuantity <= _maxPurchasableQuantity);
}

void MaterialShopPurchasePopupUI::OnPurchaseButtonClicked() {
    Click();
    if (_currentQuantity <= 0 || _currentQuantity > _maxPurchasableQuantity) return;
    // A material request that cannot buy asks for nothing, not even the gem shop.
    if (!_isGenericMode && (!_itemData || !_onPurchaseCallback)) return;
    const ECurrencyType costType = _isGenericMode ? _genericData->CostType : _itemData->costType;
    const int32_t unitCost = _isGenericMode ? _genericData->CostAmount : _itemData->costAmount;
    // Saturated, since a total that wrapped to a negative number would pass the balance test
    // below.
    const int32_t total = engine::SaturatingMul(unitCost, _currentQuantity);
    // For 4 units at 300 the wallet must hold 1200. Without a currency manager the test passes and
    // the decision is left to the callback.
    const bool affordable = !_currencyManager || _currencyManager->GetCurrency(costType) >= total;
    if (!affordable) {
        // Not enough to pay: the gem shop, and nothing bought.
        ScreenRegistry::ShowByName("GemShopPopup");
        return Close();
    }
    if (_isGenericMode) {
        // The callback runs before Close, while the request and the quantity are still this
        // opening's. A request without a callback just closes.
        if (_genericData->OnPurchase) _genericData->OnPurchase(_currentQuantity);
        return Close();
    }
    _onPurchaseCallback(_itemData->itemID, _currentQuantity);
    Close();
}

void MaterialShopPurchasePopupUI::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<MaterialShopPurchasePopupUI>();
}

// Grows the popup from nothing to full size, with OutBack carrying it slightly past the end before
// it settles. A tween left from an earlier opening is killed first, or two would drive the same
// scale.
void MaterialShopPurchasePopupUI::PlayShowAnimation() {
    if (!_popupContainer) return;
    _popupContainer->SetLocalScale({0, 0});
    if (_showSequence) _showSequence->Kill();
    _showSequence = engine::Ref<engine::Tween>(
        engine::Tweens::ScaleTo(_popupContainer.Get(), {1, 1}, kShowSeconds)->SetEase(engine::Ease::OutBack));
}

void MaterialShopPurchasePopupUI::Closed(const UIParams& params) {
    // Stops a show animation that is still running, so it does not go on scaling a closed popup.
    if (_showSequence) _showSequence->Kill();
    UIBase::Closed(params);
}

}  // namespace cb
