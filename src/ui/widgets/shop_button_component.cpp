/*
 * Shows a price in a currency and passes taps on to a listener. Initialize stores the currency and
 * cost, replaces the listener and then draws; later setters change one part. The price colour and
 * the icon's popup both work from the stored currency type, so that has to be set before either is
 * used.
 */
#include "ui/widgets/shop_button_component.h"

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/detail/item_detail_popup_ui.h"

namespace cb {

REGISTER_COMPONENT(ShopButtonComponent, "_titleText", "_currencyIconButton", "_currencyIcon", "_costText");

void ShopButtonComponent::Awake() {
    if (_button) _button->OnClick(this, &ShopButtonComponent::OnPurchaseClicked);
    if (_currencyIconButton) _currencyIconButton->OnClick(this, &ShopButtonComponent::OnCurrencyIconClicked);
}

void ShopButtonComponent::Initialize(const std::string& title, const CurrencyDataSO* currencyData,
                                     int32_t cost, std::function<void()> callback) {
    // Without a currency nothing changes: the earlier price and listener stay in place.
    if (!currencyData) return;
    _currencyData = currencyData;
    _currencyType = currencyData->currencyType;
    _cost = cost;
    // Buttons are set up again for new offers; without this a tap would also run the previous
    // offer's callback.
    OnButtonClicked.Clear();
    if (callback) OnButtonClicked.Connect(this, std::move(callback));
    SetTitle(title);
    SetCurrencyIcon(currencyData);
    // Comes last because it reads the currency type and the cost stored above.
    UpdateCostDisplay();
}

void ShopButtonComponent::SetTitle(const std::string& title) {
    if (_titleText) _titleText->SetText(title);
}

void ShopButtonComponent::SetCurrencyIcon(const CurrencyDataSO* currencyData) {
    if (!currencyData || !_currencyIcon) return;
    _currencyData = currencyData;
    _currencyType = currencyData->currencyType;
    // An empty path keeps the sprite already on the image, though the currency has been switched.
    if (currencyData->iconPath.empty()) return;
    if (auto sprite = ResourceUtility::LoadSprite(currencyData->iconPath))
        _currencyIcon->SetSprite(sprite->path);
}

void ShopButtonComponent::SetCost(int32_t cost) {
    _cost = cost;
    UpdateCostDisplay();
}

void ShopButtonComponent::SetActive(bool active) { GetNode()->SetActive(active); }

void ShopButtonComponent::UpdateCostDisplay() {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!_costText || !wallet) return;
    // Holding exactly the price is enough: with 100 held, a cost of 100 is white and 101 is red.
    // The colour reflects the balance at this call, so call again after the wallet changes.
    const bool cannotAfford = wallet->GetCurrency(_currencyType) < _cost;
    _costText->SetText("<color=" + std::string(cannotAfford ? "#FF0000" : "#FFFFFF") + ">" +
                       TextUtility::FormatCurrency(_cost) + "</color>");
}

void ShopButtonComponent::OnPurchaseClicked() {
    // Affordability is not checked here, so a red price still emits.
    if (_isInteractable) OnButtonClicked.Emit();
}

void ShopButtonComponent::OnCurrencyIconClicked() {
    auto ui = UIManager::Find();
    if (_currencyType == ECurrencyType::None || !ui) return;
    if (_currencyType == ECurrencyType::Stamina) {
        ScreenRegistry::ShowByName("StaminaPurchasePopupUI");
    } else if (_currencyType == ECurrencyType::Gem) {
        ScreenRegistry::ShowByName("GemShopPopup");
    } else {
        auto wallet = Managers::Find<CurrencyManager>();
        // Without a wallet the popup opens with a balance of 0.
        ui->Show<ItemDetailPopupUI>({_currencyType, wallet ? wallet->GetCurrency(_currencyType) : 0});
    }
}

}  // namespace cb
