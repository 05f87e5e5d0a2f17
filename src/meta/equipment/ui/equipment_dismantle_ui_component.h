// The workshop's dismantle tab: a grid of the inventory's unlocked items, any number of them picked
// by a tap each or all visible at once, narrowed by the equipment filter, with what the selection
// yields; one press dismantles the whole selection. Items kept by another loadout are marked with
// its number and cannot be picked.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/text/filter_service.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "meta/equipment/ui/equipment_screens.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CostUIComponent;
class Equipment;
class StarRatingComponent;
class TopCurrencyBoxComponent;

// One grid cell. It holds its own picked state and reports changes through OnItemClicked; the list
// of picks lives in the tab.
class EquipmentDismantleItem : public engine::Component {
public:
    static constexpr std::string_view PRESET_BLOCK_TOAST_KEY = "ui_loadout_notdismantle";

    engine::Ref<engine::UiImage> _itemIcon, _rarityBackground, _overlayImage;
    engine::Ref<engine::UiText> _tierText, _quantityText, _presetNumberText;
    engine::Ref<engine::Button> _itemButton;
    engine::Ref<engine::Node> _presetOverlay;
    engine::Ref<StarRatingComponent> _starRating;
    FIELDS(_itemIcon, _rarityBackground, _overlayImage, _tierText, _quantityText, _presetNumberText,
           _itemButton, _presetOverlay, _starRating)

    // (item, picked now)
    engine::Signal<std::shared_ptr<Equipment>, bool> OnItemClicked;

    void Initialize(std::shared_ptr<Equipment> equipment);
    void SetPresetReserved(const std::string& numbers);
    // Takes the same path as a tap, including the preset check, its toast and the signal.
    void TriggerButtonExternally() { OnTapped(); }
    const std::shared_ptr<Equipment>& GetEquipment() const { return _equipment; }
    // Read freely but change it through OnTapped: writing it directly sends no signal and leaves
    // the tab's selection out of step.
    bool IsOn = false;
    // Derived from the text given to SetPresetReserved, which also updates the overlay, so set it
    // through that method.
    bool IsPresetReserved = false;

private:
    void Awake() override;
    void OnDestroy() override;
    void OnTapped();

    std::shared_ptr<Equipment> _equipment;
};

// Owns the grid cells and the selection. SetDismantleComponent must run before the tab is of use,
// since it builds the grid and connects the inventory signal.
class EquipmentDismantleUIComponent : public engine::Component {
public:
    static constexpr std::string_view kDoneDescriptionKey = "equipment_dismantle_done";

    engine::Ref<engine::Node> _inventoryContent, _costPanelGeneral, _dismantleEffectObject;
    std::string _inventoryItemTemplate;
    // Position decides the meaning: 0 counts the picks, 1 shows the reforge yield, 2 is kept
    // hidden and 3 shows the promotion stones.
    std::vector<engine::Ref<CostUIComponent>> _costUIComponents;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    std::vector<engine::Ref<engine::Button>> _actionButtons;
    engine::Ref<engine::Button> _filterButton;
    FIELDS(_inventoryContent, _costPanelGeneral, _dismantleEffectObject, _inventoryItemTemplate,
           _costUIComponents, _topCurrencyBox, _actionButtons, _filterButton)

    void SetDismantleComponent(std::shared_ptr<Equipment> equipment,
                               const EquipmentScreens::Labelled& actions);
    void QuickSelection();
    // Does nothing while the selection is empty or there is no manager.
    void DismantleAll();
    void ApplyFilter(const EquipmentFilterOptions& options);

    // A reference to the live list, which RebuildGrid empties; copy it before doing anything that
    // changes the inventory.
    const std::vector<std::shared_ptr<Equipment>>& Selection() const { return _selectedEquipments; }
    const std::vector<engine::Ref<engine::Node>>& Cells() const { return _inventoryItems; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RebuildGrid();
    void OnCellClicked(std::shared_ptr<Equipment> equipment, bool on);
    void OnSelectionChanged();
    void UpdateCostLabels();
    void UpdateYieldPreview();
    void OpenFilter();
    void OnCurrencyChanged() {}

    std::shared_ptr<Equipment> _currentEquipment;
    EquipmentType _currentEquipmentType = EquipmentType::Helmet;
    EquipmentFilterOptions _equipmentFilterOptions;
    // Holds the picks in the order they were made, without duplicates. Each is a shared pointer,
    // so a picked item stays alive while listed.
    std::vector<std::shared_ptr<Equipment>> _selectedEquipments;
    std::vector<engine::Ref<engine::Node>> _inventoryItems;
    // Once set it stays set, and the connection lasts until OnDestroy, so the grid follows the
    // inventory even while the tab is disabled.
    bool _listeningToInventory = false;
};

}  // namespace cb
