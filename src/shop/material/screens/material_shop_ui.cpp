/*
 * Shows the material shop as a grid of cards, one per row on sale, inside a section sized to fit
 * them. The section loads one icon map, shares it with its cards and subscribes to purchase and
 * currency events. A card's press opens the quantity popup, whose callback asks the shop manager
 * to buy; the manager's event then comes back to the section, which refreshes the matching card.
 * The cards keep no counts of their own but ask the manager at every refresh.
 */
#include "shop/material/screens/material_shop_ui.h"

#include <cmath>

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/currency/currency_manager.h"
#include "shop/common/currency_icons.h"
#include "shop/common/shop_cards.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/detail/item_detail_popup_ui.h"

namespace cb {

// Both parts have a stand-by in AdjustUIHeight, which measures other nodes when they are not set.
REGISTER_COMPONENT(MaterialShopUI, "_sectionRect", "_gridRect");
REGISTER_COMPONENT(MaterialShopItemUI, "_costIconButton");

// ---------------------------------------------------------------- one card

void MaterialShopItemUI::Initialize(const MaterialShopDataSO& itemData,
                                    std::shared_ptr<const MaterialIconMap> currencyIcons,
                                    std::function<void(int32_t)> onPurchaseCallback) {
    _itemData = itemData;
    _hasItem = true;
    _currencyIcons = std::move(currencyIcons);
    _onPurchaseCallback = std::move(onPurchaseCallback);
    _materialShopManager = Managers::Find<MaterialShopManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    if (_purchaseButton) {
        // The old connection goes first, so a card initialized again does not open the popup twice
        // for one press.
        _purchaseButton->onClick.DisconnectOwner(this);
        _purchaseButton->OnClick(this, &MaterialShopItemUI::OnPurchaseButtonClicked);
    }
    if (_costIconButton) {
        _costIconButton->onClick.DisconnectOwner(this);
        _costIconButton->OnClick(this, &MaterialShopItemUI::OnCostIconButtonClicked);
    }
    // SetupBaseUI draws what stays fixed for the row; UpdateUI draws what changes with purchases
    // and is called again on events.
    SetupBaseUI();
    UpdateUI();
}

void MaterialShopItemUI::SetupBaseUI() {
    if (!_hasItem) return;
    // Returns a pointer into the shared map, used at once and not kept. Null leaves the sprite the
    // card already has.
    auto icon = [this](ECurrencyType type) -> const std::string* {
        if (!_currencyIcons) return nullptr;
        auto found = _currencyIcons->find(type);
        return found == _currencyIcons->end() ? nullptr : &found->second;
    };
    if (_itemNameText) _itemNameText->SetText(UIText::Get(_itemData.itemName));
    if (_rewardIcon) {
        if (_itemData.rewardType == ECurrencyType::RandomEquipmentKit)
            if (auto* rect = _rewardIcon->GetNode()->GetComponent<engine::RectTransform>())
                rect->SetSizeDelta(rect->spec.sizeDelta * kKitIconScale);
        if (const std::string* path = icon(_itemData.rewardType)) _rewardIcon->SetSprite(*path);
    }
    if (_rewardAmountText) _rewardAmountText->SetText(std::to_string(_itemData.rewardAmount));
    if (_costIcon)
        if (const std::string* path = icon(_itemData.costType)) _costIcon->SetSprite(*path);
    if (_costAmountText) _costAmountText->SetText(std::to_string(_itemData.costAmount));
}

// With a limit of 5 and 2 bought the text gets 3 and 5; at 0 left the overlay appears and the
// button goes off. The balance plays no part here: a player who cannot pay may still press, and
// the popup deals with that.
void MaterialShopItemUI::UpdateUI() {
    if (!_hasItem || !_materialShopManager || !_currencyManager) return;
    const int32_t remaining = _materialShopManager->GetRemainingPurchaseCount(_itemData.itemID);
    if (_limitText)
        _limitText->SetText(UIText::Format(
            "shop_daily_limit", {std::to_string(remaining), std::to_string(_itemData.dailyLimit)}));
    if (_disabledOverlay) _disabledOverlay->SetActive(remaining < 1);
    if (_purchaseButton) _purchaseButton->SetInteractable(remaining > 0);
}

void MaterialShopItemUI::OnPurchaseButtonClicked() {
    // Asks for the remaining count again, since it may have changed after the card was last drawn.
    if (!_hasItem || !_currencyIcons || !_materialShopManager ||
        _materialShopManager->GetRemainingPurchaseCount(_itemData.itemID) <= 0)
        return;
    // The lambda captures nothing and calls a static method, so a purchase confirmed in the popup
    // does not depend on this card still existing.
    MaterialShopPurchasePopupUI::Show(_itemData, *_currencyIcons, [](int32_t itemID, int32_t quantity) {
        OnPurchaseFromPopup(itemID, quantity).Forget();
    });
}

// Looks the manager up afresh because it has no card to take it from. The result is not needed: a
// completed purchase reaches the cards through the MaterialShopPurchase event.
engine::Task<> MaterialShopItemUI::OnPurchaseFromPopup(int32_t itemID, int32_t quantity) {
    auto shop = Managers::Find<MaterialShopManager>();
    if (!shop) co_return;
    co_await shop->PurchaseItemAsync(itemID, quantity);
}

void MaterialShopItemUI::OnCostIconButtonClicked() {
    if (!_hasItem) return;
    if (auto ui = UIManager::Find())
        ui->Show<ItemDetailPopupUI>(UIParams{_itemData.rewardType, _itemData.rewardAmount});
}

// ---------------------------------------------------------------- the section

void MaterialShopUI::Initialize() {
    // The managers come first because the icons and the cards are built from them, and the icons
    // come before the cards, which read their sprites from the map once, in Initialize.
    _materialShopManager = Managers::Find<MaterialShopManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    LoadCurrencyIcons();
    CreateShopItems();
    for (auto& card : _shopItemUIs)
        if (card) card->UpdateUI();
    // Makes a repeated Initialize harmless: without it each event would be handled once per call.
    Unsubscribe();
    EventManager::Subscribe<MaterialShopPurchaseEventData>(GameEventType::MaterialShopPurchase, this,
                                                           &MaterialShopUI::OnMaterialShopPurchase);
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &MaterialShopUI::OnCurrencyChanged);
}

void MaterialShopUI::Cleanup() {
    // Unsubscribes before the cards go, so no event handler walks the list while they are being
    // destroyed.
    Unsubscribe();
    DestroyShopCards(_shopItemUIs);
}

void MaterialShopUI::OnDestroy() { Unsubscribe(); }

void MaterialShopUI::Unsubscribe() {
    EventManager::Unsubscribe<MaterialShopPurchaseEventData>(GameEventType::MaterialShopPurchase, this,
                                                             &MaterialShopUI::OnMaterialShopPurchase);
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &MaterialShopUI::OnCurrencyChanged);
}

// Fills the existing map in place; cards hold the same pointer, so they see the new paths without
// being handed another map.
void MaterialShopUI::LoadCurrencyIcons() {
    *_currencyIcons = LoadAllCurrencyIconPaths(_currencyManager.Get());
}

void MaterialShopUI::CreateShopItems() {
    // Old cards go even if the checks below then stop the build, so a section that cannot be
    // rebuilt ends up empty, not stale.
    DestroyShopCards(_shopItemUIs);
    // Without its parts the section keeps the height it has.
    if (!_materialShopManager || !_contentParent || _itemTemplate.empty() ||
        !engine::TemplateLibrary::Main().Has(_itemTemplate))
        return;
    auto gate = Managers::Find<ContentUnlockManager>();
    // The same condition as InactiveRowsOpen in the manager, and the two must agree: a card for a
    // row that GetItem refuses would show 0 left and could not be bought. It is read when the
    // cards are built, so a later unlock shows after the next build.
    const bool includeInactive = gate && gate->IsContentUnlocked(EContentType::Feature_BunkerUpgrade);
    const std::vector<MaterialShopDataSO> rows = _materialShopManager->GetAllItems(includeInactive);
    AdjustUIHeight(rows.size());
    for (const MaterialShopDataSO& row : rows) {
        MaterialShopItemUI* card = MakeShopCard<MaterialShopItemUI>(_itemTemplate, _contentParent.Get());
        if (!card) continue;
        card->GetNode()->SetName("Material_" + std::to_string(row.itemID));
        // The card's callback holds a Ref and tests it before the call, as it may run when the
        // section is gone.
        engine::Ref<MaterialShopUI> self(this);
        card->Initialize(row, _currencyIcons, [self](int32_t itemID) {
            if (self) self->OnItemPurchaseRequested(itemID);
        });
        _shopItemUIs.emplace_back(card);
    }
}

void MaterialShopUI::AdjustUIHeight(size_t itemCount) {
    // Rounds up to whole rows: if kCardsPerRow were 3, 7 items would give (7 + 2) / 3 = 3 rows and
    // 6 items 8 / 3 = 2. No items give 0 rows, and the grid keeps only its padding.
    const auto rows = static_cast<float>((itemCount + kCardsPerRow - 1) / kCardsPerRow);
    const float gridHeight = rows * kRowHeight + kGridPadding;
    // Without rectangles of their own, the grid's container and the section's node are measured.
    engine::RectTransform* grid = _gridRect        ? _gridRect.Get()
                                  : _contentParent ? _contentParent->GetComponent<engine::RectTransform>()
                                                   : nullptr;
    engine::RectTransform* section =
        _sectionRect ? _sectionRect.Get() : GetNode()->GetComponent<engine::RectTransform>();
    if (grid) grid->SetSizeWithCurrentAnchors(1, gridHeight);
    // The section is always kSectionExtra taller than the grid, so both are set from the same
    // gridHeight.
    if (section) section->SetSizeWithCurrentAnchors(1, gridHeight + kSectionExtra);
}

// One unit straight away; the cards buy through the quantity popup instead.
void MaterialShopUI::OnItemPurchaseRequested(int32_t itemID) {
    if (!_materialShopManager) return;
    _materialShopManager->PurchaseItemAsync(itemID, 1).Forget();
}

// The manager counts before it dispatches, so UpdateUI already reads the reduced remainder. Only
// the first card with the id is refreshed.
void MaterialShopUI::OnMaterialShopPurchase(const MaterialShopPurchaseEventData& payload) {
    for (auto& card : _shopItemUIs)
        if (card && card->ItemID() == payload.ItemID) {
            card->UpdateUI();
            return;
        }
}

// Refreshes every card whatever the currency. As UpdateUI asks for the remaining counts, this also
// picks up a new day's reset.
void MaterialShopUI::OnCurrencyChanged(const CurrencyChangedEventData&) {
    for (auto& card : _shopItemUIs)
        if (card) card->UpdateUI();
}

}  // namespace cb
