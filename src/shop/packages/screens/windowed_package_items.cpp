/*
 * Fills the offer cells with a package's texts, store price, contents and buy button state, and
 * turns a press of that button into a purchase. Initialize stores the row and the manager, hooks
 * the store event and the button, and ends in Refresh, which draws from those two. Refresh runs
 * again when the store reports that it is initialized, so it has to bear repetition: it empties a
 * container before refilling it. Equipment and revival purchases go straight to the store manager,
 * while a gem purchase goes through its package manager.
 */
#include "shop/packages/screens/windowed_package_items.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_inventory_item.h"
#include "meta/equipment/equipment_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/packages/equipment_package_manager.h"
#include "shop/packages/gem_package_manager.h"
#include "shop/packages/revival_package_manager.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_params.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(EquipmentPackageItem, "_rarityBackground", "_mainEquipmentIcon", "_equipmentContainer",
                   "_labelText");
REGISTER_COMPONENT(RevivalPackageItem, "_rarityBackground", "_mainEquipmentIcon", "_equipmentContainer",
                   "_labelText");
REGISTER_COMPONENT(GemPackageItem, "_packageImage", "_labelText");

namespace {

// Stands in for a price when there is no store manager. The gem cell compares against this same
// text to show a blank instead.
constexpr const char* kNoPrice = "N/A";

std::string StorePrice(const std::string& productId) {
    auto store = Managers::Find<IAPManager>();
    return store ? store->GetProductPrice(productId) : std::string(kNoPrice);
}

// Compares the enum's numbers, so the rarities must stay declared from lowest to highest.
bool AtLeast(EquipmentRarity rarity, EquipmentRarity floor) {
    return static_cast<int32_t>(rarity) >= static_cast<int32_t>(floor);
}

}  // namespace

// ---------------------------------------------------------------- the shared view

void OfferPackageView::Subscribe() {
    // Removing the handler first keeps a second Initialize on the same cell from subscribing it
    // twice.
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &OfferPackageView::OnIapInitialized);
    EventManager::Subscribe(GameEventType::IAPInitialized, this, &OfferPackageView::OnIapInitialized);
}

// The event holds a handler bound to this cell, so it must go before the cell does. A derived cell
// that overrides OnDestroy has to call this one.
void OfferPackageView::OnDestroy() {
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &OfferPackageView::OnIapInitialized);
}

void OfferPackageView::WireBuy() {
    if (!_purchaseButton) return;
    // Without the clear, initializing the cell again would add a second handler and one press
    // would buy twice.
    _purchaseButton->onClick.Clear();
    _purchaseButton->OnClick(this, &OfferPackageView::OnPurchaseClicked);
}

// The name and description arrive as localization keys, the label value is put into a localized
// format, and the price is the store's own text. A text the layout lacks is skipped.
void OfferPackageView::ShowTexts(const std::string& productId, const std::string& nameKey,
                                 const std::string& descKey, int32_t labelValue) {
    if (_titleText) _titleText->SetText(LocalizationManager::GetLocalizedText(nameKey));
    if (_descriptionText) _descriptionText->SetText(LocalizationManager::GetLocalizedText(descKey));
    if (_labelText)
        _labelText->SetText(LocalizationManager::GetLocalizedTextFormat("ui_benefit_2", labelValue));
    if (_priceText) _priceText->SetText(StorePrice(productId));
}

// Entry 0 is the background's; entry i the i-th rarity image's, as far as the list goes.
void OfferPackageView::ApplySprites(const std::vector<std::string>& sprites) {
    // An empty list leaves the layout's sprites alone. With three sprites and four rarity images,
    // images 0 to 2 take sprites 0 to 2 and image 3 keeps its own; the background shares sprite 0
    // with image 0.
    if (sprites.empty()) return;
    if (_rarityBackground) _rarityBackground->SetSprite(sprites[0]);
    for (size_t i = 0; i < _rarityImages.size(); ++i) {
        if (i >= sprites.size()) break;
        if (_rarityImages[i]) _rarityImages[i]->SetSprite(sprites[i]);
    }
}

// An empty sprite hides the icon's whole node, so a refresh that finds no icon does not leave the
// previous one showing.
void OfferPackageView::ShowMainIcon(const std::string& sprite) {
    if (!_mainEquipmentIcon) return;
    _mainEquipmentIcon->GetNode()->SetActive(!sprite.empty());
    if (!sprite.empty()) _mainEquipmentIcon->SetSprite(sprite);
}

// A failed purchase shows the store's words; the button's state already kept out what may not be bought.
// Every answer ends the store's waiting popup.
void OfferPackageView::BuyProduct(const std::string& productId) {
    auto store = Managers::Find<IAPManager>();
    if (!store) return;
    // The callback captures nothing on purpose: a completed purchase can move the offer on, and
    // the popup then destroys this cell to build the next. Keep cell members out of it. A failure
    // without a message only hides the waiting popup.
    store->PurchaseProduct(productId, [](bool success, const std::string& message) {
        ServerLoadingPopupUI::Hide();
        if (!success && !message.empty()) PackageCells::ShowStoreFailure(message);
    });
}

// ---------------------------------------------------------------- the equipment cell

void EquipmentPackageItem::Initialize(const EquipmentPackageData* data, EquipmentPackageManager* manager) {
    // The row is kept by pointer, not copied, so it must outlive the cell or be replaced by
    // another Initialize.
    _data = data;
    _packageManager = engine::Ref<EquipmentPackageManager>(manager);
    Subscribe();
    WireBuy();
    // Comes last because it reads the row for the contents and asks the manager whether the button
    // may be pressed.
    Refresh();
}

void EquipmentPackageItem::Refresh() {
    if (!_data) return;
    ShowTexts(_data->productId, _data->productName, _data->productDesc, _data->labelValue);
    // Epic is the grade of a row that lists no rarities; the check below also keeps max_element's
    // end iterator from being dereferenced. A best grade that is neither Epic nor at least
    // Legendary changes no sprites and no description colour.
    EquipmentRarity best = EquipmentRarity::Epic;
    if (!_data->equipmentRaritys.empty()) best = *std::ranges::max_element(_data->equipmentRaritys);
    if (AtLeast(best, EquipmentRarity::Legendary))
        ApplySprites(_legendarySprites);
    else if (best == EquipmentRarity::Epic)
        ApplySprites(_epicSprites);
    std::string firstIcon;
    auto gear = Managers::Find<EquipmentManager>();
    if (_equipmentContainer && gear) {
        PackageCells::DestroyChildren(_equipmentContainer.Get());
        // The three lists are read in parallel, so the shortest sets the count: three types, three
        // rarities and two tiers give two cells.
        const size_t count = std::min(
            {_data->equipmentTypes.size(), _data->equipmentRaritys.size(), _data->equipmentTiers.size()});
        for (size_t i = 0; i < count; ++i) {
            // A preview only: the purchase makes new items.
            std::shared_ptr<Equipment> preview = gear->CreateEquipment(
                _data->equipmentRaritys[i], _data->equipmentTypes[i], _data->equipmentTiers[i]);
            if (!preview) continue;
            engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_equipmentCellTemplate,
                                                                             _equipmentContainer.Get());
            auto* cell = node ? node->GetComponent<EquipmentInventoryItem>() : nullptr;
            if (!cell) continue;
            cell->Initialize(preview, false);
            cell->OnItemClicked.Connect(this, &EquipmentPackageItem::OnEquipmentItemClicked);
            PackageCells::SetCellSize(node, _itemSize);
            // The first shown item that has an icon supplies the main icon; items skipped above do
            // not count.
            if (firstIcon.empty()) firstIcon = preview->iconPath;
        }
    }
    // A row with no currency, or an amount below 1, adds no currency cell.
    if (_currencyContainer && _data->currencyType != ECurrencyType::None && _data->amount >= 1) {
        PackageCells::DestroyChildren(_currencyContainer.Get());
        if (auto* cell = PackageCells::AddCurrency(_currencyCellTemplate, _currencyContainer.Get(),
                                                   _data->currencyType, _data->amount))
            PackageCells::SetCellSize(cell->GetNode(), _itemSize);
    }
    // Has to follow the item loop, which finds the icon. With no item shown the name is still
    // empty and the main icon is hidden.
    ShowMainIcon(firstIcon);
    if (_descriptionText) {
        if (AtLeast(best, EquipmentRarity::Legendary))
            _descriptionText->color = _legendaryDescColor;
        else if (best == EquipmentRarity::Epic)
            _descriptionText->color = _epicDescColor;
    }
    // Without a manager the button is disabled. The state is worked out only here, so a change in
    // what CanPurchase answers shows at the next Refresh or in a new cell.
    if (_purchaseButton)
        _purchaseButton->SetInteractable(_packageManager && _packageManager->CanPurchase(*_data));
}

void EquipmentPackageItem::OnPurchaseClicked() {
    if (!_data) return;
    BuyProduct(_data->productId);
    // Sounds even when BuyProduct found no store and did nothing.
    AudioUtils::PlayButtonClick(1);
}

void EquipmentPackageItem::OnEquipmentItemClicked(std::shared_ptr<Equipment> equipment) {
    if (equipment) ScreenRegistry::ShowByName("EquipmentResultDetailPopup", UIParams{equipment, true});
}

// ---------------------------------------------------------------- the revival cell

void RevivalPackageItem::Initialize(const RevivalPackageData* data, RevivalPackageManager* manager) {
    _data = data;
    _packageManager = engine::Ref<RevivalPackageManager>(manager);
    Subscribe();
    WireBuy();
    Refresh();
}

void RevivalPackageItem::Refresh() {
    if (!_data) return;
    ShowTexts(_data->productId, _data->productName, _data->productDesc, _data->labelValue);
    // Revival rows carry no rarity, so the Epic sprites and, further down, the Epic description
    // colour are used for all of them.
    ApplySprites(_epicSprites);
    std::string firstIcon;
    if (_equipmentContainer && _packageManager) {
        PackageCells::DestroyChildren(_equipmentContainer.Get());
        // The first currency takes the place the equipment cell gives to its items. Unlike the
        // second one below, it is added without a check of type or amount and is not resized to
        // _itemSize.
        PackageCells::AddCurrency(_currencyCellTemplate, _equipmentContainer.Get(), _data->currencyType1,
                                  _data->amount1);
        // The main icon is the first currency's, taken from its data row; with no wallet or no row
        // the name stays empty and the icon is hidden.
        if (auto wallet = Managers::Find<CurrencyManager>())
            if (const CurrencyDataSO* row = wallet->GetCurrencyData(_data->currencyType1))
                firstIcon = row->iconPath;
    }
    if (_currencyContainer && _data->currencyType2 != ECurrencyType::None && _data->amount2 >= 1) {
        PackageCells::DestroyChildren(_currencyContainer.Get());
        if (auto* cell = PackageCells::AddCurrency(_currencyCellTemplate, _currencyContainer.Get(),
                                                   _data->currencyType2, _data->amount2))
            PackageCells::SetCellSize(cell->GetNode(), _itemSize);
    }
    ShowMainIcon(firstIcon);
    if (_descriptionText) _descriptionText->color = _epicDescColor;
    if (_purchaseButton)
        _purchaseButton->SetInteractable(_packageManager && _packageManager->CanPurchase(*_data));
}

void RevivalPackageItem::OnPurchaseClicked() {
    if (!_data) return;
    BuyProduct(_data->productId);
    AudioUtils::RequestPlaySFXUnscaled(PackageCells::kClickSound, 1, 1);
}

// ---------------------------------------------------------------- the gem cell

void GemPackageItem::Initialize(const GemPackageSO* data, GemPackageManager* manager) {
    _data = data;
    _packageManager = engine::Ref<GemPackageManager>(manager);
    // This cell does not derive from OfferPackageView, so it repeats the same remove-then-add for
    // the event and clear-then-add for the button.
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &GemPackageItem::OnIapInitialized);
    EventManager::Subscribe(GameEventType::IAPInitialized, this, &GemPackageItem::OnIapInitialized);
    if (_purchaseButton) {
        _purchaseButton->onClick.Clear();
        _purchaseButton->OnClick(this, &GemPackageItem::OnPurchaseClicked);
    }
    Refresh();
}

void GemPackageItem::Refresh() {
    if (!_data) return;
    if (_packageImage) {
        const int32_t index = _data->index;
        // The index counts from 1: with five pictures, index 1 shows entry 0, index 5 shows entry
        // 4, and 0 or 6 hides the image, as does an empty entry. The range tests must stay ahead
        // of the lookup, which would otherwise read outside the list.
        const bool pictured = index >= 1 && index <= static_cast<int32_t>(_packageImages.size()) &&
                              !_packageImages[static_cast<size_t>(index - 1)].empty();
        _packageImage->GetNode()->SetActive(pictured);
        if (pictured) _packageImage->SetSprite(_packageImages[static_cast<size_t>(index - 1)]);
    }
    if (_titleText) _titleText->SetText(LocalizationManager::GetLocalizedText(_data->productName));
    if (_descriptionText)
        _descriptionText->SetText(LocalizationManager::GetLocalizedText(_data->productDesc));
    // A gem row has no label value of its own, so the badge shows the fixed kBenefit.
    if (_labelText)
        _labelText->SetText(LocalizationManager::GetLocalizedTextFormat("ui_benefit_2", kBenefit));
    if (_priceText) {
        const std::string price = StorePrice(_data->productId);
        // The placeholder becomes a blank here, where the other two cells would show it.
        _priceText->SetText(price == kNoPrice ? std::string() : price);
    }
    if (_currencyContainer) {
        PackageCells::DestroyChildren(_currencyContainer.Get());
        if (auto* cell = PackageCells::AddCurrency(_currencyCellTemplate, _currencyContainer.Get(),
                                                   _data->currencyType, _data->amount))
            PackageCells::SetCellSize(cell->GetNode(), _itemSize);
    }
    if (_purchaseButton)
        _purchaseButton->SetInteractable(_packageManager && _packageManager->CanPurchase(*_data));
}

void GemPackageItem::OnPurchaseClicked() {
    // Returns before the click sound, so a cell that was never initialized stays silent.
    if (!_packageManager || !_data) return;
    // The package manager starts this purchase, so BuyProduct's handling of the store's answer
    // does not apply to it.
    _packageManager->Purchase(_data->productId);
    AudioUtils::PlayButtonClick(1);
}

void GemPackageItem::OnDestroy() {
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &GemPackageItem::OnIapInitialized);
}

}  // namespace cb
