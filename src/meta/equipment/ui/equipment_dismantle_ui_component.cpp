/*
 * Lets the player pick unlocked inventory items in a grid and turns the whole selection into
 * currency. SetDismantleComponent sets the tab up and RebuildGrid makes the cells; a tap flips a
 * cell's IsOn and emits OnItemClicked, from which OnCellClicked keeps _selectedEquipments in step
 * and refreshes the labels. DismantleAll reads the yield, hands the selection to EquipmentManager
 * and shows the reward popup. The manager's OnInventoryChanged leads back to RebuildGrid, which
 * also empties the selection, so whatever is needed from the selection has to be read before that.
 */
#include "meta/equipment/ui/equipment_dismantle_ui_component.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/equipment_payload.h"
#include "meta/equipment/star_rating_equipment.h"
#include "meta/upgrades/ui/upgrade_screen_helpers.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/star_rating_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_COMPONENT(EquipmentDismantleItem, "_quantityText", "_starRating", "_presetOverlay",
                   "_presetNumberText", "_overlayImage");
REGISTER_COMPONENT(EquipmentDismantleUIComponent, "_topCurrencyBox", "_dismantleEffectObject",
                   "_filterButton", "_costPanelGeneral");

namespace {

// Looked up afresh on each call and possibly null, which is why the callers test the result before
// using it.
EquipmentManager* Gear() { return Managers::Find<EquipmentManager>().Get(); }

}  // namespace

// ---------------------------------------------------------------- a cell

void EquipmentDismantleItem::Awake() {
    if (_itemButton) _itemButton->OnClick(this, &EquipmentDismantleItem::OnTapped);
}

void EquipmentDismantleItem::OnDestroy() {
    // Clear drops every handler on the button, not just the one this cell added in Awake.
    if (_itemButton) _itemButton->onClick.Clear();
}

// A null item hides the whole cell and leaves its widgets as they were; a later call with an item
// shows it again.
void EquipmentDismantleItem::Initialize(std::shared_ptr<Equipment> equipment) {
    _equipment = std::move(equipment);
    if (!_equipment) {
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    // Starts the cell as free. A caller that wants the preset mark has to set it after Initialize,
    // or this line wipes it.
    SetPresetReserved("");
    if (_tierText) _tierText->SetText(EquipmentScreens::TierText("equipment_tier", *_equipment));
    if (_quantityText) {
        // A single item shows no number: quantity 1 hides the text, quantity 2 shows "2".
        _quantityText->GetNode()->SetActive(_equipment->quantity > 1);
        _quantityText->SetText(std::to_string(_equipment->quantity));
    }
    if (_itemIcon) {
        EquipmentScreens::ShowSpriteIfAny(_itemIcon.Get(), _equipment->iconPath);
        // White leaves the sprite's own colours untinted.
        _itemIcon->color = engine::Color::White();
    }
    EquipmentScreens::ShowSpriteIfAny(_rarityBackground.Get(), _equipment->rarityFramePath);
    StarRatingComponentEquipmentExtensions::SetFromEquipment(_starRating.Get(), _equipment.get());
    if (_overlayImage) _overlayImage->GetNode()->SetActive(IsOn);
}

// The text doubles as the flag: an empty string frees the cell, while anything else, such as "2",
// blocks picking and is shown on the overlay.
void EquipmentDismantleItem::SetPresetReserved(const std::string& numbers) {
    IsPresetReserved = !numbers.empty();
    if (_presetOverlay) _presetOverlay->SetActive(IsPresetReserved);
    if (_presetNumberText) _presetNumberText->SetText(numbers);
}

void EquipmentDismantleItem::OnTapped() {
    // A reserved cell leaves before IsOn changes and before the signal, so it cannot reach the
    // selection by this route.
    if (IsPresetReserved) {
        EquipmentScreens::Toast(PRESET_BLOCK_TOAST_KEY);
        return;
    }
    // Flipped before the signal goes out, because listeners receive the new state and not the old
    // one.
    IsOn = !IsOn;
    if (_overlayImage) _overlayImage->GetNode()->SetActive(IsOn);
    OnItemClicked.Emit(_equipment, IsOn);
}

// ---------------------------------------------------------------- the tab

void EquipmentDismantleUIComponent::Awake() {}

void EquipmentDismantleUIComponent::OnEnable() {
    EventManager::Subscribe(GameEventType::CurrencyChanged, this,
                            &EquipmentDismantleUIComponent::OnCurrencyChanged);
}

void EquipmentDismantleUIComponent::OnDisable() {
    EventManager::Unsubscribe(GameEventType::CurrencyChanged, this,
                              &EquipmentDismantleUIComponent::OnCurrencyChanged);
}

void EquipmentDismantleUIComponent::OnDestroy() {
    EventManager::Unsubscribe(GameEventType::CurrencyChanged, this,
                              &EquipmentDismantleUIComponent::OnCurrencyChanged);
    // The inventory signal belongs to the manager, which can outlive this tab, so the link has to
    // go before the tab does.
    if (EquipmentManager* gear = Gear()) gear->OnInventoryChanged.DisconnectOwner(this);
}

void EquipmentDismantleUIComponent::SetDismantleComponent(std::shared_ptr<Equipment> equipment,
                                                          const EquipmentScreens::Labelled& actions) {
    _currentEquipment = std::move(equipment);
    // Without an item the type falls back to Helmet, so the member holds a valid value either way.
    _currentEquipmentType = _currentEquipment ? _currentEquipment->equipmentType : EquipmentType::Helmet;
    _equipmentFilterOptions = {};
    // The tab can be set up many times, but the flag lets it connect just once; a second link
    // would rebuild the grid twice for each notice.
    if (EquipmentManager* gear = Gear(); gear && !_listeningToInventory) {
        _listeningToInventory = true;
        gear->OnInventoryChanged.Connect(this, &EquipmentDismantleUIComponent::RebuildGrid);
    }
    if (_costPanelGeneral) _costPanelGeneral->SetActive(true);
    if (_dismantleEffectObject) _dismantleEffectObject->SetActive(false);
    RebuildGrid();
    UpdateCostLabels();
    UpdateYieldPreview();
    if (_topCurrencyBox)
        _topCurrencyBox->ShowWalletCurrencies(
            {ECurrencyType::ReforgeCurrency, ECurrencyType::EquipmentPromotionStone});
    std::vector<ButtonAction> buttonActions;
    // Every button gets its own payload object, each wrapping the same current item, which may be
    // null.
    for (const auto& [label, callback] : actions)
        buttonActions.emplace_back(label, callback, std::make_shared<EquipmentPayload>(_currentEquipment));
    EquipmentScreens::Fill(_actionButtons, buttonActions);
    if (_filterButton) {
        // Removes the link of an earlier setup first, so one tap opens the filter once however
        // often the tab was set up.
        _filterButton->onClick.DisconnectOwner(this);
        _filterButton->OnClick(this, &EquipmentDismantleUIComponent::OpenFilter);
    }
}

// Throws away all cells and builds new ones from the manager's inventory, which keeps the grid
// free of items that are gone. It serves both as a direct call and as the handler of
// OnInventoryChanged.
void EquipmentDismantleUIComponent::RebuildGrid() {
    for (const auto& cell : _inventoryItems) {
        if (!cell) continue;
        if (auto* item = cell->GetComponent<EquipmentDismantleItem>())
            item->OnItemClicked.DisconnectOwner(this);
        // Hidden first, so the old cell is out of view no matter when the engine carries out the
        // destruction.
        cell->SetActive(false);
        cell->Destroy();
    }
    _inventoryItems.clear();
    // New cells start with IsOn false, so picks kept from the old grid would be selected without
    // any mark.
    _selectedEquipments.clear();
    EquipmentManager* gear = Gear();
    // By now the old cells and picks are gone, so a failed lookup leaves an empty grid and not an
    // outdated one.
    if (!gear || !_inventoryContent || _inventoryItemTemplate.empty()) return;
    const std::map<std::string, int32_t> presets = gear->BuildInventoryPresetBadgeMap();
    for (const auto& item : gear->Inventory()) {
        if (!item || item->IsLocked()) continue;
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_inventoryItemTemplate, _inventoryContent.Get());
        auto* cell = node ? node->GetComponent<EquipmentDismantleItem>() : nullptr;
        if (!cell) continue;
        cell->Initialize(item);
        cell->OnItemClicked.Connect(this, &EquipmentDismantleUIComponent::OnCellClicked);
        // Has to follow Initialize, which clears the reservation. An item with the value 3 in the
        // map gets a blocked cell marked "3".
        if (auto preset = presets.find(item->equipmentId); preset != presets.end())
            cell->SetPresetReserved(std::to_string(preset->second));
        _inventoryItems.emplace_back(node);
    }
}

// Items are matched by pointer, not by content, so two equal items count as two picks. Picking an
// item already in the list, or dropping one that is not, leaves the list alone, which keeps it
// free of duplicates.
void EquipmentDismantleUIComponent::OnCellClicked(std::shared_ptr<Equipment> equipment, bool on) {
    auto found = std::find(_selectedEquipments.begin(), _selectedEquipments.end(), equipment);
    if (on && found == _selectedEquipments.end()) {
        _selectedEquipments.push_back(equipment);
        OnSelectionChanged();
    } else if (!on && found != _selectedEquipments.end()) {
        _selectedEquipments.erase(found);
        OnSelectionChanged();
    }
    UpdateYieldPreview();
}

void EquipmentDismantleUIComponent::OnSelectionChanged() { UpdateCostLabels(); }

void EquipmentDismantleUIComponent::OpenFilter() {
    if (!UIManager::Find()) return;
    // Spelled out as std::function so that the popup receives a nameable type and not the lambda's
    // own. The captured Ref is tested when the player confirms, since the tab may be gone by then.
    std::function<void(EquipmentFilterOptions)> confirm =
        [self = engine::Ref<EquipmentDismantleUIComponent>(this)](EquipmentFilterOptions options) {
            if (self) self->ApplyFilter(options);
        };
    ScreenRegistry::ShowByName("EquipmentFilterPopupUI", UIParams{confirm, _equipmentFilterOptions});
}

// Changes visibility only: the cells and the picks stay, and the stored options are handed to the
// filter popup the next time it opens.
void EquipmentDismantleUIComponent::ApplyFilter(const EquipmentFilterOptions& options) {
    _equipmentFilterOptions = options;
    for (const auto& node : _inventoryItems)
        if (auto* cell = node ? node->GetComponent<EquipmentDismantleItem>() : nullptr;
            cell && cell->GetEquipment())
            node->SetActive(FilterService::KeepsEquipment(*cell->GetEquipment(), _equipmentFilterOptions));
}

// Toggles every visible, free cell the way the player would: all on, or all off when all are on.
void EquipmentDismantleUIComponent::QuickSelection() {
    // Collected before any cell is flipped, so that "all on" is judged on the state at the moment
    // of the press.
    std::vector<EquipmentDismantleItem*> candidates;
    for (const auto& node : _inventoryItems)
        if (auto* cell =
                node && node->ActiveInHierarchy() ? node->GetComponent<EquipmentDismantleItem>() : nullptr;
            cell && !cell->IsPresetReserved)
            candidates.push_back(cell);
    if (candidates.empty()) return;
    const bool allOn =
        std::all_of(candidates.begin(), candidates.end(), [](auto* cell) { return cell->IsOn; });
    // Flips just the cells that differ from the goal. With 2 of 5 on, allOn is false and the 3
    // that are off get switched on; the next press finds all 5 on and switches them off.
    for (EquipmentDismantleItem* cell : candidates)
        if (cell->IsOn == allOn) cell->TriggerButtonExternally();
}

// The labels are addressed by position in _costUIComponents, and each position is tested on its
// own, so a layout with fewer labels still fills those it has.
void EquipmentDismantleUIComponent::UpdateCostLabels() {
    EquipmentManager* gear = Gear();
    auto wallet = Managers::Find<CurrencyManager>();
    if (!gear || _costUIComponents.empty()) return;
    const int32_t reforge = gear->GetDismantleResult(_selectedEquipments);
    const int32_t stones = gear->GetDismantlePromotionResult(_selectedEquipments);
    // The total is the whole inventory, locked items included, so it can be larger than the number
    // of cells: 3 picks from 40 items, 5 of them locked, pass 3 and 40.
    if (CostUIComponent* count = _costUIComponents[0].Get()) {
        count->Initialize();
        count->UpdateDismantleItem(static_cast<int32_t>(_selectedEquipments.size()),
                                   static_cast<int32_t>(gear->Inventory().size()));
    }
    if (_costUIComponents.size() > 1 && _costUIComponents[1] && wallet) {
        CostUIComponent* label = _costUIComponents[1].Get();
        label->Show();
        label->InitializeCost(wallet->GetCurrencyData(ECurrencyType::ReforgeCurrency), reforge,
                              wallet->GetCurrency(ECurrencyType::ReforgeCurrency));
        label->UpdateCurrency(reforge);
    }
    if (_costUIComponents.size() > 2 && _costUIComponents[2]) _costUIComponents[2]->Hide();
    if (_costUIComponents.size() > 3 && _costUIComponents[3] && wallet) {
        CostUIComponent* label = _costUIComponents[3].Get();
        // The stone label appears only for a selection that yields at least one stone.
        if (stones < 1) {
            label->Hide();
        } else {
            label->Show();
            label->InitializeCost(wallet->GetCurrencyData(ECurrencyType::EquipmentPromotionStone), stones,
                                  wallet->GetCurrency(ECurrencyType::EquipmentPromotionStone));
            label->UpdateCurrency(stones);
        }
    }
}

void EquipmentDismantleUIComponent::UpdateYieldPreview() {
    EquipmentManager* gear = Gear();
    if (gear && _costUIComponents.size() >= 2 && _costUIComponents[1])
        _costUIComponents[1]->UpdateCurrency(gear->GetDismantleResult(_selectedEquipments));
}

void EquipmentDismantleUIComponent::DismantleAll() {
    EquipmentManager* gear = Gear();
    if (_selectedEquipments.empty() || !gear) return;
    UpgradeScreens::Replay(_dismantleEffectObject.Get());
    // Both yields are read before the dismantling, because the rebuild it sets off empties the
    // selection they are computed from.
    const int32_t reforge = gear->GetDismantleResult(_selectedEquipments);
    const int32_t stones = gear->GetDismantlePromotionResult(_selectedEquipments);
    // A copy: the manager's inventory notice rebuilds the grid, which empties the selection.
    const bool dismantled = gear->DismantleEquipments(_selectedEquipments);
    if (dismantled && UIManager::Find()) {
        if (auto* popup = UIManager::Find()->Show<RewardClaimPopupUI>()) {
            RewardClaimPopupUI::Rewards rewards;
            // The reforge entry is added even at zero, while stones get an entry only when there
            // are some.
            rewards[ECurrencyType::ReforgeCurrency] = reforge;
            if (stones > 0) rewards[ECurrencyType::EquipmentPromotionStone] = stones;
            popup->ShowAlreadyClaimedRewards(rewards, UIText::Get("congratulations"),
                                             UIText::Get(kDoneDescriptionKey), {});
        }
    }
    // Runs after a refusal too, so the grid matches the inventory whatever the manager answered.
    RebuildGrid();
    _selectedEquipments.clear();
    UpdateCostLabels();
}

}  // namespace cb
