/*
 * Fills one chip card from a chip and a list of actions. SetChip drives it: it stores the chip,
 * removes what the last one left behind, then either shows the empty card or fills face, units,
 * toggle and buttons and rebuilds the layout. ShowChipFace, ShowUnits and ShowActions rely on
 * _currentChip being set and run only after SetChip has found it non-null. The lock toggle works
 * the other way, from the widget into the chip and on to a save through ChipManager.
 */
#include "meta/chips/ui/chip_info_display.h"

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_manager.h"
#include "meta/equipment/equipment.h"
#include "meta/upgrades/ui/unit_icon_component.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/rarity_label_component.h"

namespace cb {

REGISTER_COMPONENT(ChipInfoDisplay, "_chipEquipmentTypeText", "_chipBackground", "_chipRarityLabel",
                   "_unitCardBox", "_unitContainer", "_lockToggle");

namespace {
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr std::string_view kNoChipName = "Default";
}  // namespace

void ChipInfoDisplay::OnDestroy() {
    // The toggle is a separate component and may outlive this one, so the handler SetChip
    // connected is removed before this object goes.
    if (_lockToggle) _lockToggle->onValueChanged.DisconnectOwner(this);
}

void ChipInfoDisplay::SetChip(std::shared_ptr<Chip> chip, const std::vector<Action>& actions) {
    _currentChip = std::move(chip);
    // Done on the first call only, as the buttons stay the same from chip to chip.
    if (_actionButtons.empty()) BindActionButtons();
    // Cut before anything else touches the toggle. It also keeps repeated SetChip calls from
    // stacking handlers, which would lock and save several times for one press.
    if (_lockToggle) _lockToggle->onValueChanged.DisconnectOwner(this);
    // Comes before the null check, so the empty card does not keep the unit icons of the previous
    // chip.
    DestroyAll(_unitIcons);
    if (!_currentChip) {
        ShowNoChip();
        return;
    }
    ShowChipFace();
    ShowUnits();
    // Connected only for a real chip, and after ShowChipFace has put the toggle into the chip's
    // state.
    if (_lockToggle) _lockToggle->onValueChanged.Connect(this, &ChipInfoDisplay::OnLockToggled);
    ShowActions(actions);
    // Kept last, because the texts, icons and buttons set above can all change the sizes the
    // layout works with.
    engine::UiLayout::RebuildNow(GetNode());
}

// Adds an entry even for a null view or a view without a label, so index i means the same button
// in _actionButtonViews, in _actionButtons and in the action list.
void ChipInfoDisplay::BindActionButtons() {
    for (size_t i = 0; i < _actionButtonViews.size(); ++i) {
        engine::Ref<engine::UiText> label;
        if (_actionButtonViews[i])
            if (auto* text = _actionButtonViews[i]->GetNode()->GetComponentInChildren<engine::UiText>(true))
                label = engine::Ref<engine::UiText>(text);
        _actionButtons.emplace_back(_actionButtonViews[i], label);
    }
}

// Overwrites two texts that SetChip writes, so it has to follow SetChip, and the next SetChip
// undoes it. Owner "Archer" with rarity name "Epic" gives "Archer - Epic".
void ChipInfoDisplay::ShowOwnerName(const std::string& owner) {
    if (!_currentChip) return;
    if (_chipNameText) _chipNameText->SetText(owner + " - " + _currentChip->GetRarityDisplayName());
    if (_chipEquipmentTypeText) _chipEquipmentTypeText->SetText(owner);
}

void ChipInfoDisplay::ShowNoChip() {
    if (_chipNameText) _chipNameText->SetText(std::string(kNoChipName));
    if (_chipEquipmentTypeText) _chipEquipmentTypeText->SetText("");
    if (_chipEffectText) _chipEffectText->SetText("");
    for (ActionButton& button : _actionButtons) button.Clear();
    // Only the tint marks the empty state; ShowChipFace sets it back to white for the next real
    // chip.
    if (_chipIcon) _chipIcon->color = kGrey;
    if (_chipBackground) _chipBackground->color = engine::Color::White();
}

void ChipInfoDisplay::ShowChipFace() {
    if (_chipNameText) _chipNameText->SetText(_currentChip->chipName());
    if (_chipRarityLabel) _chipRarityLabel->Initialize(_currentChip->rarity);
    if (_chipEquipmentTypeText)
        _chipEquipmentTypeText->SetText(
            EquipmentTypeExtensions::GetEquipmentTypeName(_currentChip->slotType));
    if (_chipIcon) {
        _chipIcon->SetSprite(ResourceUtility::GetChipIconPath(_currentChip->rarity));
        _chipIcon->color = engine::Color::White();
    }
    if (_chipBackground)
        _chipBackground->SetSprite(ResourceUtility::GetChipRarityFramePath(_currentChip->rarity));
    // This card's handler is disconnected at this point, so showing the stored lock state cannot
    // be taken for a press by the player.
    if (_lockToggle) _lockToggle->SetIsOn(_currentChip->isLocked(), false);
    if (_chipEffectText) _chipEffectText->SetText(_currentChip->GetFormattedEffectText());
}

// One button an action, in order; the buttons past the last action are cleared.
void ChipInfoDisplay::ShowActions(const std::vector<Action>& actions) {
    // The number of buttons is the limit: with two buttons and three actions the third action is
    // not shown.
    for (size_t i = 0; i < _actionButtons.size(); ++i) {
        if (i < actions.size())
            _actionButtons[i].Initialize(actions[i].first, actions[i].second,
                                         std::make_shared<ChipPayload>(_currentChip));
        else
            _actionButtons[i].Clear();
    }
}

void ChipInfoDisplay::ShowUnits() {
    const bool hasUnits = !_currentChip->targetUnits.empty();
    // Set before the container is tested, so the box appears or disappears with the unit list even
    // in a layout that has no container.
    if (_unitCardBox) _unitCardBox->SetActive(hasUnits);
    if (!hasUnits || !_unitContainer) return;
    for (EUnitType unit : _currentChip->targetUnits) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_unitIconPrefab, _unitContainer.Get());
        if (!node) continue;
        if (auto* icon = node->GetComponent<UnitIconComponent>()) icon->Initialize(unit);
        // Recorded even when the node has no UnitIconComponent, so the next SetChip can still
        // destroy it.
        _unitIcons.emplace_back(node);
    }
}

// The lock is the player's own choice, saved at once.
void ChipInfoDisplay::OnLockToggled(bool locked) {
    if (!_currentChip) return;
    // lockTarget may map the shown chip to another object. A null answer means there is nothing to
    // lock: the toggle returns to the shown chip's flag and nothing is saved.
    std::shared_ptr<Chip> target = lockTarget ? lockTarget(_currentChip) : _currentChip;
    if (!target) {
        if (_lockToggle) _lockToggle->SetIsOn(_currentChip->isLocked(), false);
        return;
    }
    target->SetLocked(locked);
    // When the target is another object, the shown chip gets the flag too, so a later redraw of
    // this card agrees with the toggle.
    if (target != _currentChip) _currentChip->SetLocked(locked);
    // The save is started and not waited for. Without a ChipManager the new flag stays in memory
    // only.
    if (auto chips = Managers::Find<ChipManager>()) chips->SaveChipDataAsync().Forget();
}

void ChipInfoDisplay::SetLockToggleVisible(bool visible) {
    if (_lockToggle) _lockToggle->GetNode()->SetActive(visible);
}

engine::RectTransform* ChipInfoDisplay::GetFirstActionButtonTransform() const {
    // Looks at the first view alone; callers must expect null when there is no button or the first
    // slot is empty.
    if (_actionButtonViews.empty() || !_actionButtonViews.front()) return nullptr;
    return _actionButtonViews.front()->GetNode()->GetComponent<engine::RectTransform>();
}

}  // namespace cb
