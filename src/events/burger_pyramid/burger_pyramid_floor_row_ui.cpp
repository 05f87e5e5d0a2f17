/*
 * Fills the pyramid's floor rows with reward cells and paints how far the climb has come. A row's
 * slots start as the children already in its container and grow from a template when a floor has
 * more rows than cells. Filling a row passes each table row to its cell, which stores the reward
 * and redraws itself from the stored values. The cells that were filled go back to the caller,
 * while spare ones stay hidden in the pool for a later floor. Floor marks and the step indicator
 * are set by separate calls and don't depend on the slots.
 */
#include "events/burger_pyramid/burger_pyramid_floor_row_ui.h"

#include <algorithm>
#include <string>

#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "player/currency/currency_families.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(BurgerPyramidSlotItemUI, "_rarityBackground", "_amountText", "_scanVFX", "_highlightVFX",
                   "_targetBadge", "_skinBoxBadge", "_promotionBadge");
REGISTER_COMPONENT(BurgerPyramidFloorRowUI, "_activeIndicator", "_clearedOverlay", "_burgerImage");
REGISTER_COMPONENT(BurgerPyramidFloorDisplay, "_currentFloorArrow");

// ---------------------------------------------------------------- a slot

void BurgerPyramidSlotItemUI::Awake() {
    if (_itemButton) _itemButton->OnClick(this, &BurgerPyramidSlotItemUI::OnItemClicked);
}

void BurgerPyramidSlotItemUI::OnDestroy() {
    // Undoes the binding made in Awake, so the button holds no callback to a destroyed slot.
    if (_itemButton) _itemButton->onClick.DisconnectOwner(this);
}

// An unset node is passed over, so a layout may leave out any of the marks.
void BurgerPyramidSlotItemUI::SetShown(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Cells are reused between floors, so the scan and win lights are put out here; otherwise a cell
// could carry them over from its last use. The fields must be stored before RefreshVisuals, which
// reads them. The promotion mark isn't touched and needs its own SetPromotion call.
void BurgerPyramidSlotItemUI::Setup(int32_t slotIndex, ECurrencyType rewardType, int32_t rewardAmount,
                                    bool isSkinBox, int32_t rewardBoxId) {
    _slotIndex = slotIndex;
    _rewardType = rewardType;
    _rewardAmount = rewardAmount;
    _isSkinBox = isSkinBox;
    _rewardBoxId = rewardBoxId;
    RefreshVisuals();
    HideScanVFX();
    HideHighlight();
}

// A single item reads without a count; the frame follows the reward's rarity, loaded or not.
void BurgerPyramidSlotItemUI::RefreshVisuals() {
    if (_itemIcon) {
        const auto icon = ResourceUtility::GetCurrencyIcon(_rewardType);
        if (icon) _itemIcon->SetSprite(icon->path);
        // With no icon for the type the node is hidden, so a reused cell doesn't show its previous
        // reward's picture.
        _itemIcon->GetNode()->SetActive(icon.has_value());
    }
    if (_amountText) {
        // An amount of 5 reads "x5", 1 leaves the text empty, and 0 or less also hides the text
        // node.
        _amountText->SetText(_rewardAmount < 2 ? std::string() : engine::Compose("x{0}", _rewardAmount));
        _amountText->GetNode()->SetActive(_rewardAmount > 0);
    }
    if (_rarityBackground)
        if (const CurrencyDataSO* data = ItemDisplayComponent::LoadCurrencyData(_rewardType))
            _rarityBackground->SetSprite(ResourceUtility::GetChipRarityFramePath(data->rarity));
    SetShown(_targetBadge, _isSkinBox);
    SetShown(_skinBoxBadge, _isSkinBox);
}

void BurgerPyramidSlotItemUI::SetPromotion(bool promoted) { SetShown(_promotionBadge, promoted); }

void BurgerPyramidSlotItemUI::OnItemClicked() {
    if (!UIManager::Find()) return;
    // The popup is chosen by the reward's type, not by the `_isSkinBox` flag that drives the
    // badges.
    ScreenRegistry::ShowByName(IsSkinBoxType(_rewardType) ? "SkinBoxDetailPopupUI" : "ItemDetailPopupUI",
                               UIParams{_rewardType, static_cast<int>(_rewardAmount)});
}

// ---------------------------------------------------------------- a floor

// The layout's own slots start the pool, hidden until a floor's rows need them.
void BurgerPyramidFloorRowUI::Awake() {
    if (!_slotContainer) return;
    // Children without a slot component are left as they are and don't join the pool.
    for (engine::Node* child : _slotContainer->Children())
        if (auto* slot = child->GetComponent<BurgerPyramidSlotItemUI>()) {
            child->SetActive(false);
            _slots.emplace_back(slot);
        }
}

// Stops at the first instance that lacks a slot component, destroying it so no stray node stays in
// the container. The pool can therefore end up smaller than `required`.
void BurgerPyramidFloorRowUI::EnsurePoolSize(size_t required) {
    if (!_slotContainer || _slotTemplate.Empty()) return;
    while (_slots.size() < required) {
        engine::Node* node = _slotTemplate.Instantiate(_slotContainer.Get());
        auto* slot = node ? node->GetComponent<BurgerPyramidSlotItemUI>() : nullptr;
        if (!slot) {
            if (node) node->DestroyImmediate();
            return;
        }
        node->SetName("Slot" + std::to_string(_slots.size()));
        _slots.emplace_back(slot);
    }
}

// With six pooled slots and four rows, slots 0 to 3 are filled and 4 and 5 are hidden. If the pool
// couldn't grow enough, the result is shorter than `items`.
std::vector<BurgerPyramidSlotItemUI*> BurgerPyramidFloorRowUI::SetupSlots(
    const std::vector<BurgerPyramidTableSO>& items, bool hasPromotion) {
    EnsurePoolSize(items.size());
    std::vector<BurgerPyramidSlotItemUI*> shown;
    for (size_t k = 0; k < _slots.size(); ++k) {
        BurgerPyramidSlotItemUI* slot = _slots[k].Get();
        if (!slot) continue;
        if (k >= items.size()) {
            slot->GetNode()->SetActive(false);
            continue;
        }
        const BurgerPyramidTableSO& row = items[k];
        slot->GetNode()->SetActive(true);
        slot->Setup(row.slotIndex, row.rewardType, row.rewardAmount, row.isSkinBox, row.rewardBoxId);
        // Set on every shown slot, so a mark left from an earlier floor is cleared.
        slot->SetPromotion(hasPromotion && k == 0);
        shown.push_back(slot);
    }
    return shown;
}

// The current and the cleared floors in full colour, those still ahead in grey.
void BurgerPyramidFloorRowUI::SetFloorState(bool isCurrent, bool isCleared) {
    if (_activeIndicator) _activeIndicator->SetActive(isCurrent);
    if (_clearedOverlay) _clearedOverlay->SetActive(isCleared);
    if (!_burgerImage) return;
    const engine::Color tint = isCurrent || isCleared ? engine::Color{1, 1, 1, 1} : DimColor;
    // Only the colour channels change; the image keeps its own alpha.
    _burgerImage->color = engine::Color{tint.r, tint.g, tint.b, _burgerImage->color.a};
}

// ---------------------------------------------------------------- the floor indicator

void BurgerPyramidFloorDisplay::UpdateFloor(int32_t currentFloor) {
    // With five steps and floor 3 current, steps 1 and 2 show as cleared, 3 as active, 4 and 5 as
    // normal.
    _currentFloor = currentFloor;
    for (size_t k = 0; k < _floorNodes.size(); ++k) {
        const FloorNode& node = _floorNodes[k];
        const auto floor = static_cast<int32_t>(k) + 1;
        if (node.normalState) node.normalState->SetActive(floor > currentFloor);
        if (node.activeState) node.activeState->SetActive(floor == currentFloor);
        if (node.clearedState) node.clearedState->SetActive(floor < currentFloor);
    }
    // The empty check must come before the clamp, whose upper bound would otherwise be -1, below
    // its lower bound.
    if (!_currentFloorArrow || _floorNodes.empty()) return;
    const auto last = static_cast<int32_t>(_floorNodes.size()) - 1;
    // Keeps the arrow on a real step: with five steps, floor 0 gives index 0 and floor 6 gives
    // index 4.
    const FloorNode& at = _floorNodes[static_cast<size_t>(std::clamp(currentFloor - 1, 0, last))];
    if (at.activeState && at.activeState->GetComponent<engine::RectTransform>())
        _currentFloorArrow->SetPosition(at.activeState->Position());
}

}  // namespace cb
