/*
 * Shows one equipment slot in a popup: the worn item's looks, stars, bonus lines and effect, with
 * the slot's level and chip sockets, split over two tabs. Opened stores the slot type and the worn
 * item, and the painting methods read those two fields. SelectTab switches the visible content,
 * while Refresh repaints the item and, on the chip tab, the sockets. Socket taps go through
 * EquipmentChipLinks and end in RefreshSockets when they succeed. The enhance and refine buttons
 * open the workshop popup by name and close this one.
 */
#include "meta/equipment/ui/equipment_detail_popup.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_slot_widgets.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/star_rating_equipment.h"
#include "meta/equipment/ui/equipment_chip_links.h"
#include "meta/equipment/ui/equipment_info_display.h"
#include "meta/equipment/ui/equipment_screens.h"
#include "meta/equipment/work_shop_mode.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/rarity_label_component.h"
#include "ui/widgets/star_rating_component.h"

namespace cb {

REGISTER_SCREEN(EquipmentDetailPopup, "_rarityLabel", "_starRating", "_effectBoxRoot", "_effectText",
                "_chipTabCanvasGroup", "_equipmentTabCanvasGroup");

namespace {

// The same number as EquipmentChipLinks::kSocketCount; the two have to change together.
constexpr size_t kMaxSockets = 6;
constexpr std::string_view kUnknownKey = "common_unknown";

std::string NameOrUnknown(std::string_view key) { return UIText::Get(key.empty() ? kUnknownKey : key); }

// Fades either the group or the button's own graphic, not both, so the two alphas cannot add up to
// a stronger fade. The graphic is the fallback for a tab that has no group, and its colour
// channels are left as they are.
void SetTabAlpha(engine::UiGroup* group, engine::Button* button, float alpha) {
    alpha = std::clamp(alpha, 0.f, 1.f);
    if (group) {
        group->alpha = alpha;
        return;
    }
    if (auto* graphic = button ? button->GetNode()->GetComponent<engine::Graphic>() : nullptr)
        graphic->color.a = alpha;
}

}  // namespace

void EquipmentDetailPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_enhanceButton) _enhanceButton->OnClick(this, &EquipmentDetailPopup::OnEnhanceClicked);
    if (_refineButton) _refineButton->OnClick(this, &EquipmentDetailPopup::OnRefineClicked);
    if (_closeButton) _closeButton->OnClick(this, &EquipmentDetailPopup::Close);
    // A tap on the tab already shown only repaints the buttons.
    if (_chipStatTabButton)
        _chipStatTabButton->OnClick(this, [this] {
            _currentTab == PopupTabType::Chip ? UpdateTabLooks() : SelectTab(PopupTabType::Chip);
        });
    if (_equipmentStatTabButton)
        _equipmentStatTabButton->OnClick(this, [this] {
            _currentTab == PopupTabType::Equipment ? UpdateTabLooks() : SelectTab(PopupTabType::Equipment);
        });
}

// Clear empties the whole click signal of these buttons, so handlers connected by others go with
// the popup's own.
void EquipmentDetailPopup::OnDestroy() {
    for (const auto& button :
         {_enhanceButton, _refineButton, _closeButton, _chipStatTabButton, _equipmentStatTabButton})
        if (button) button->onClick.Clear();
}

void EquipmentDetailPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (const auto* type = params.Get<EquipmentType>(0)) {
        _currentEquipmentType = *type;
        if (auto gear = Managers::Find<EquipmentManager>())
            if (auto worn = gear->EquippedItems().find(*type); worn != gear->EquippedItems().end())
                _currentEquipment = worn->second;
    }
    // Every opening starts on the chip tab, whichever was shown last. The slot type has to be set
    // before this, because selecting the chip tab reads that slot's sockets; it also draws them
    // when Refresh returns early for want of an item.
    SelectTab(PopupTabType::Chip);
    Refresh();
}

void EquipmentDetailPopup::SelectTab(PopupTabType tab) {
    _currentTab = tab;
    UpdateTabLooks();
    // The equipment tab needs no repaint here, since Refresh fills its texts whichever tab is
    // showing. The sockets are skipped while hidden, so they are read again on the way back.
    if (tab == PopupTabType::Chip) RefreshSockets();
}

void EquipmentDetailPopup::UpdateTabLooks() {
    const bool chips = _currentTab == PopupTabType::Chip;
    if (_chipStatContent) _chipStatContent->SetActive(chips);
    if (_equipmentStatContent) _equipmentStatContent->SetActive(!chips);
    SetTabAlpha(_chipTabCanvasGroup.Get(), _chipStatTabButton.Get(), chips ? _selectedAlpha : _fadedAlpha);
    SetTabAlpha(_equipmentTabCanvasGroup.Get(), _equipmentStatTabButton.Get(),
                chips ? _fadedAlpha : _selectedAlpha);
}

// The item's picture over its rarity's frame, its rarity, name and tier; for a slot that wears
// nothing, the greyed picture and the empty look's name alone.
void EquipmentDetailPopup::ShowPictureAndName(const Equipment& item, bool nothingWorn) {
    EquipmentScreens::ShowSpriteIfAny(_equipmentIcon.Get(), item.iconPath);
    // White is set explicitly for a worn item, because the grey of an empty slot shown earlier
    // would otherwise stay on the icon.
    if (_equipmentIcon)
        _equipmentIcon->color = nothingWorn ? EquipmentInfoDisplay::kEmptyIconGrey : engine::Color::White();
    EquipmentScreens::ShowSpriteIfAny(_equipmentBackground.Get(), item.rarityFramePath);
    if (_rarityLabel) {
        _rarityLabel->GetNode()->SetActive(!nothingWorn);
        if (!nothingWorn) _rarityLabel->Initialize(item.rarity);
    }
    // A worn item's name is two localized names joined by a hyphen, rarity first. Each half falls
    // back to the unknown text separately, so a missing type key still leaves the rarity readable.
    if (_equipmentNameText)
        _equipmentNameText->SetText(
            nothingWorn ? UIText::GetOr(EquipmentInfoDisplay::kEmptyNameKey, EquipmentInfoDisplay::kEmptyName)
                        : NameOrUnknown(EquipmentTypeExtensions::RarityNameKey(item.rarity)) + "-" +
                              NameOrUnknown(EquipmentTypeExtensions::NameKey(item.equipmentType)));
    if (_equipmentTierText) {
        _equipmentTierText->GetNode()->SetActive(!nothingWorn);
        _equipmentTierText->SetText(nothingWorn ? std::string()
                                                : EquipmentScreens::TierText("equipment_tier_suffix", item));
    }
}

void EquipmentDetailPopup::Refresh() {
    if (!_currentEquipment) return;
    const Equipment& item = *_currentEquipment;
    // The level is looked up by slot type and not taken from the item, which is why an empty slot
    // has one to show too.
    const int32_t level = EquipmentScreens::EnhancementLevel(_currentEquipmentType);
    // A slot that wears nothing holds its placeholder: the detail is still the slot's, with its
    // level and sockets, but names nothing worn, as the comparison card does, where it read
    // "Common-Weapon", "Common", "Tier 0" and "Attack 0".
    const bool nothingWorn = item.IsPlaceholder();
    ShowPictureAndName(item, nothingWorn);
    const std::string levelLine = UIText::Format("equipment_level_suffix", {std::to_string(level)});
    if (_enhancementLevelText) {
        _enhancementLevelText->SetText(levelLine);
        _enhancementLevelText->GetNode()->SetActive(true);
    }
    StarRatingComponentEquipmentExtensions::SetFromEquipment(_starRating.Get(), &item);

    if (_baseAttackPowerText) {
        _baseAttackPowerText->GetNode()->SetActive(!nothingWorn);
        _baseAttackPowerText->SetText(EquipmentScreens::AttackLine(item));
    }
    // Shows the slot's level line again, not an attack figure, whatever the field's name suggests.
    if (_enhancementAttackPowerText) _enhancementAttackPowerText->SetText(levelLine);
    // Filling the rows also tells whether any line was written, and the panel around them is
    // hidden when none was.
    const bool anyLine = EquipmentInfoDisplay::FillBonusRows(item, _bonusStatRows);
    if (_additionalStatsPanel) _additionalStatsPanel->SetActive(anyLine);
    EquipmentInfoDisplay::ShowEffect(item, _effectBoxRoot.Get(), _effectText.Get());
    // Comes after the texts and visibility are set, since the sizes of the layouts depend on both.
    EquipmentInfoDisplay::RebuildLayouts(_layoutRebuildOrder, GetNode(), _effectText.Get());
    if (_currentTab == PopupTabType::Chip) RefreshSockets();
}

void EquipmentDetailPopup::RefreshSockets() {
    // Bounded both ways: four wired displays end the loop at four, and eight end it at six.
    for (size_t i = 0; i < _chipSlotDisplays.size() && i < kMaxSockets; ++i) {
        ChipSlotDisplay* display = _chipSlotDisplays[i].Get();
        if (!display) continue;
        const auto socket = static_cast<int32_t>(i);
        // The lock is tested first, so a locked socket shows as Unlockable without its chip being
        // asked for. An unlocked one is Equipped or Empty depending on whether a chip comes back.
        if (!EquipmentChipLinks::IsSlotUnlocked(_currentEquipmentType, socket)) {
            display->SetState(EChipSlotState::Unlockable, nullptr);
        } else {
            auto chip = EquipmentChipLinks::GetEquippedChip(_currentEquipmentType, socket);
            display->SetState(chip ? EChipSlotState::Equipped : EChipSlotState::Empty, chip);
        }
        // The callbacks belong to the display, so they hold a checked reference to the popup where
        // a bare `this` could dangle. Setting them again on each refresh is fine because
        // SetSocketCallbacks clears the old ones.
        engine::Ref<EquipmentDetailPopup> self(this);
        EquipmentChipLinks::SetSocketCallbacks(
            display,
            [self, socket] {
                if (self) self->OnUnlockSocket(socket);
            },
            [self, socket] {
                if (self) self->OnTakeOutChip(socket);
            });
    }
}

// A click handler cannot wait, so the task is started and let go; for that reason
// UnlockSocketAsync catches a failed unlock itself.
void EquipmentDetailPopup::OnUnlockSocket(int32_t socket) { UnlockSocketAsync(socket).Forget(); }

// The chips decide price and confirmation; a failure leaves the sockets as they were.
engine::Task<> EquipmentDetailPopup::UnlockSocketAsync(int32_t socket) {
    bool unlocked = false;
    try {
        unlocked = co_await EquipmentChipLinks::UnlockSlotAsync(_currentEquipmentType, socket);
    } catch (const std::exception&) {
        co_return;
    }
    if (!unlocked) co_return;
    // The cast turns a negative socket into a huge index, which fails the bounds test. A socket
    // without a display skips the effect but still gets the redraw.
    if (static_cast<size_t>(socket) < _chipSlotDisplays.size() && _chipSlotDisplays[socket])
        EquipmentChipLinks::PlaySocketUnlockEffect(_chipSlotDisplays[socket].Get());
    RefreshSockets();
}

// A refusal and an exception end the same way: no redraw, and nothing is thrown back into the
// button's signal.
void EquipmentDetailPopup::OnTakeOutChip(int32_t socket) {
    try {
        if (EquipmentChipLinks::UnequipChip(_currentEquipmentType, socket)) RefreshSockets();
    } catch (const std::exception&) {
    }
}

// The workshop's second parameter depends on the mode: Enhancement gets the item itself,
// Refinement below gets the slot type. This popup closes even when there was no item to hand over.
void EquipmentDetailPopup::OnEnhanceClicked() {
    if (_currentEquipment && UIManager::Find())
        ScreenRegistry::ShowByName("EquipmentWorkShopPopup",
                                   UIParams{EWorkShopMode::Enhancement, _currentEquipment});
    Close();
}

void EquipmentDetailPopup::OnRefineClicked() {
    if (UIManager::Find())
        ScreenRegistry::ShowByName("EquipmentWorkShopPopup",
                                   UIParams{EWorkShopMode::Refinement, _currentEquipmentType});
    Close();
}

void EquipmentDetailPopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
