/*
 * Draws one equipment slot with its item and chip sockets, and opens a detail screen when it is
 * tapped. Initialize fixes the slot type and subscribes to chip changes; SetEquipment then fills
 * the slot with a worn item, while SetDisplayEquipment turns it into a plain picture without
 * sockets. Both share ShowItemLook and ShowEmpty, so each look must undo what the other changed. A
 * newly equipped chip may fly from its inventory row to its socket first, and the sockets are
 * redrawn when it lands.
 */
#include "meta/equipment/ui/equipment_slot.h"

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/chips/chip_slot_widgets.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/star_rating_equipment.h"
#include "meta/equipment/ui/equipment_chip_links.h"
#include "meta/equipment/ui/equipment_fly.h"
#include "meta/equipment/ui/equipment_popup.h"
#include "meta/equipment/ui/equipment_screens.h"
#include "meta/equipment/ui/ranking_equipment_detail_popup.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/star_rating_component.h"

namespace cb {

REGISTER_COMPONENT(EquipmentSlot, "_enhancementLevelText", "_slotButton", "_starRating", "_rarityBackground");

namespace {

// The flying chip shrinks to a fifth of its size and fades only to 70 percent, so it is still
// visible when it reaches the socket.
constexpr float kFlyEndScale = 0.2f;
constexpr float kFlyEndAlpha = 0.7f;

// Keeps the picture when nothing loads from the path.
void ShowSpriteIfAny(const engine::Ref<engine::UiImage>& image, const std::string& path) {
    if (!image) return;
    if (auto sprite = ResourceUtility::LoadSprite(path)) image->SetSprite(sprite->path);
}

}  // namespace

void EquipmentSlot::Awake() {
    if (_slotButton) _slotButton->OnClick(this, &EquipmentSlot::OnSlotClicked);
}

void EquipmentSlot::OnDestroy() {
    // The chip listener captures this slot by raw pointer, so it has to be removed before the slot
    // is gone.
    EquipmentChipLinks::StopListening(this);
    KillChipFly();
    // The flying node is created with the popup's node, not this slot's, so the slot destroys it
    // explicitly.
    if (_tIcon) _tIcon->Destroy();
}

// May be called again with another type. The listener is added only the first time, and it still
// works afterwards because OnChipEquipped compares against the current _equipmentType.
void EquipmentSlot::Initialize(EquipmentType type) {
    _equipmentType = type;
    // Every call makes the slot editable again, so read-only mode has to be set after Initialize.
    _isReadOnly = false;
    if (!_initialized) {
        _initialized = true;
        EquipmentChipLinks::Listen(
            this,
            [this](EquipmentType slot, int32_t socket, std::shared_ptr<Chip> chip, bool equipped) {
                OnChipEquipped(slot, socket, std::move(chip), equipped);
            },
            {}, {});
    }
    // Drops the item as well, so SetEquipment has to follow Initialize, not come before it.
    ShowEmpty();
    UpdateChipSlots();
}

void EquipmentSlot::SetEquipment(std::shared_ptr<Equipment> equipment, int32_t level, bool showAttackPower) {
    _currentEquipment = std::move(equipment);
    // Cleared before anything is drawn, because UpdateChipSlots does nothing while the slot is
    // display-only.
    _isDisplayOnly = false;
    if (!_currentEquipment) {
        ShowEmpty();
        UpdateChipSlots();
        return;
    }
    ShowItemLook();
    // The result decides about the attack text below: an item that shows stars does not show its
    // attack as well.
    const bool starsShown =
        StarRatingComponentEquipmentExtensions::SetFromEquipment(_starRating.Get(), _currentEquipment.get());
    if (_enhancementLevelText) {
        const bool attackShown = showAttackPower && !starsShown && !_currentEquipment->IsPlaceholder();
        _enhancementLevelText->GetNode()->SetActive(attackShown);
        if (attackShown) {
            auto manager = Managers::Find<EquipmentManager>();
            const EquipmentUpgradeDataSO* row = manager ? manager->GetEquipmentUpgradeData(level) : nullptr;
            // Adds the flat bonus of the given enhancement level to the item's own attack. An item
            // with 16.8 and a row worth 5 gives 21.8 and reads 22; without a manager or a row the
            // bonus is 0.
            const float attack = _currentEquipment->attackPower + (row ? row->attackValue : 0);
            _enhancementLevelText->SetText(EquipmentScreens::SlotAttackText(attack));
        }
    }
    UpdateChipSlots();
}

// Takes the slot type from the item itself, so it needs no Initialize for that. With a null item
// the earlier type stays.
void EquipmentSlot::SetDisplayEquipment(std::shared_ptr<Equipment> equipment) {
    _currentEquipment = std::move(equipment);
    _isDisplayOnly = true;
    // The attack text and the sockets are hidden before the null test, so an empty display slot
    // does not show them either.
    if (_enhancementLevelText) _enhancementLevelText->GetNode()->SetActive(false);
    for (auto& indicator : _chipSlotIndicators)
        if (indicator) indicator->GetNode()->SetActive(false);
    if (!_currentEquipment) {
        ShowEmpty();
        return;
    }
    _equipmentType = _currentEquipment->equipmentType;
    ShowItemLook();
    StarRatingComponentEquipmentExtensions::SetFromEquipment(_starRating.Get(), _currentEquipment.get());
}

// A slot with nothing worn holds a placeholder item: its picture stands for the empty slot and its
// detail still opens, but it has no tier or attack to tell.
void EquipmentSlot::ShowItemLook() {
    ShowTier(
        _currentEquipment->IsPlaceholder()
            ? std::string()
            : UIText::Format("equipment_tier", {std::to_string(static_cast<int>(_currentEquipment->tier))}));
    if (_equipmentIcon) {
        ShowSpriteIfAny(_equipmentIcon, _currentEquipment->iconPath);
        // White removes the tint that ShowEmpty puts on the same image; without it a new item
        // would appear in the empty slot's colour.
        _equipmentIcon->color = engine::Color::White();
    }
    if (_rarityBackground) {
        ShowSpriteIfAny(_rarityBackground, _currentEquipment->rarityFramePath);
        _rarityBackground->GetNode()->SetActive(true);
    }
}

void EquipmentSlot::ShowTier(const std::string& text) {
    if (_tierText) _tierText->SetText(text);
    // An empty text also hides the badge behind it, so placeholders and empty slots do not show a
    // bare badge.
    if (_tierBadge) _tierBadge->GetNode()->SetActive(!text.empty());
}

// Also forgets the item, so a tap on an empty slot sends its signal but opens no detail. It leaves
// the chip sockets alone; callers that show them redraw them afterwards.
void EquipmentSlot::ShowEmpty() {
    _currentEquipment.reset();
    ShowTier("");
    if (_enhancementLevelText) _enhancementLevelText->GetNode()->SetActive(false);
    if (_equipmentIcon) {
        // Without a configured empty picture the last one stays, and only the colour marks the
        // slot as empty.
        if (!_emptySlotSprite.empty()) _equipmentIcon->SetSprite(_emptySlotSprite);
        _equipmentIcon->color = _emptySlotColor;
    }
    if (_rarityBackground) _rarityBackground->GetNode()->SetActive(false);
    if (_starRating) _starRating->GetNode()->SetActive(false);
}

void EquipmentSlot::UpdateChipSlots() {
    if (_isDisplayOnly) return;
    // The position in the list is the socket number. A missing indicator is skipped but keeps its
    // number, so the sockets after it do not shift.
    for (size_t i = 0; i < _chipSlotIndicators.size(); ++i) {
        ChipSlotIndicator* indicator = _chipSlotIndicators[i].Get();
        if (!indicator) continue;
        indicator->GetNode()->SetActive(true);
        const auto socket = static_cast<int32_t>(i);
        // The lock is tested before the chip, so a locked socket is drawn as unlockable and its
        // chip is not looked up.
        if (!EquipmentChipLinks::IsSlotUnlocked(_equipmentType, socket)) {
            indicator->SetState(EChipSlotState::Unlockable, nullptr);
            continue;
        }
        auto chip = EquipmentChipLinks::GetEquippedChip(_equipmentType, socket);
        indicator->SetState(chip ? EChipSlotState::Equipped : EChipSlotState::Empty, chip);
    }
}

// ---------------------------------------------------------------- chips flying in

void EquipmentSlot::OnChipEquipped(EquipmentType type, int32_t socket, std::shared_ptr<Chip> chip,
                                   bool isEquipped) {
    // The listener can report changes for other slot types too, so each slot picks out its own. A
    // report without a chip is ignored.
    if (!chip || type != _equipmentType) return;
    // Removing a chip has no flight; the sockets are simply redrawn.
    if (!isEquipped) {
        UpdateChipSlots();
        return;
    }
    // With four indicators, sockets 0 to 3 pass and -1 or 4 fail. PlayChipFly indexes the list
    // without a check of its own and depends on this test.
    const bool inSockets = socket >= 0 && static_cast<size_t>(socket) < _chipSlotIndicators.size();
    auto ui = UIManager::Find();
    if (!ui) {
        if (inSockets && _chipSlotIndicators[socket])
            _chipSlotIndicators[socket]->SetState(EChipSlotState::Equipped, chip);
        UpdateChipSlots();
        return;
    }
    // While the loadout view is open the change is shown at once, and a flight still under way is
    // stopped so that it cannot finish over the new state.
    if (EquipmentPopup::IsLoadoutOpen()) {
        KillChipFly();
        UpdateChipSlots();
        return;
    }
    auto* screen = ui->IsOpened<EquipmentPopup>();
    engine::Node* row = screen ? screen->GetInventoryContentTransform(*chip) : nullptr;
    // A flight needs both ends: the chip's inventory row as its start and a valid socket as its
    // goal.
    if (row && inSockets) PlayChipFly(row, socket, std::move(chip));
}

// If the flight cannot be set up, each early return redraws the sockets, so the chip still appears
// in its place.
void EquipmentSlot::PlayChipFly(engine::Node* row, int32_t socket, std::shared_ptr<Chip> chip) {
    auto* screen = GetNode()->GetComponentInParent<EquipmentPopup>();
    ChipSlotIndicator* indicator = _chipSlotIndicators[socket].Get();
    if (!screen || !indicator) {
        UpdateChipSlots();
        return;
    }
    engine::Node* fly = EquipmentFly::Create(_trailEffect, screen->GetNode(), row->Position(),
                                             ResourceUtility::GetRarityColor(chip->rarity));
    if (!fly) {
        UpdateChipSlots();
        return;
    }
    // Only one chip flies at a time for a slot, so the node of the earlier flight goes before the
    // new one is stored.
    if (_tIcon) _tIcon->Destroy();
    _tIcon = engine::Ref<engine::Node>(fly);
    if (auto* cell = fly->GetComponentInChildren<ChipInventoryItem>(true))
        cell->Initialize(chip, true, false);
    // Has to run before _equipSequence is overwritten below, or the earlier flight could no longer
    // be stopped through it.
    KillChipFly();
    // The callback holds a handle instead of the raw pointer, so it can test whether the indicator
    // still exists when the flight ends.
    engine::Ref<ChipSlotIndicator> target(indicator);
    engine::Sequence* sequence = EquipmentFly::Fly(fly, indicator->GetNode()->Position(), _flyDuration,
                                                   _flyEase, kFlyEndScale, kFlyEndAlpha);
    // On landing the success effect plays, the flying node is removed and the handle is cleared
    // before the sockets are redrawn from the current chip links.
    sequence->OnComplete(this, [this, target, chip] {
        if (target) EquipmentChipLinks::PlayIndicatorSuccess(target.Get(), chip);
        if (_tIcon) _tIcon->Destroy();
        _equipSequence = {};
        UpdateChipSlots();
    });
    _equipSequence = engine::Ref<engine::Sequence>(sequence);
    EquipmentChipLinks::PlayIndicatorStay(indicator);
}

// Stops the movement only; the flying node stays until its owner destroys it. Calling it with no
// flight running does nothing harmful, since the handle is tested first.
void EquipmentSlot::KillChipFly() {
    if (_equipSequence) _equipSequence->Kill();
    _equipSequence = {};
}

// ---------------------------------------------------------------- taps

void EquipmentSlot::OnSlotClicked() {
    // Sent before any mode is tested, so listeners hear taps on display-only, read-only and empty
    // slots too.
    OnSlotDetailClicked.Emit(_equipmentType);
    if (_isDisplayOnly) return;
    if (_isReadOnly) {
        OpenReadOnlyDetail();
        return;
    }
    // Passes the slot type and not the item. A placeholder counts as an item here, so its detail
    // opens as well.
    if (_currentEquipment && UIManager::Find())
        ScreenRegistry::ShowByName("EquipmentDetailPopup", UIParams{_equipmentType});
}

void EquipmentSlot::OpenReadOnlyDetail() {
    // Unlike the editable detail, this one receives the item itself with its chips and level.
    if (!_currentEquipment || !UIManager::Find()) return;
    RankingEquipmentDetailPopup::ChipMap chips;
    // Only filled sockets enter the map, keyed by socket number: chips in sockets 0 and 2 give the
    // keys 0 and 2, and socket 1 is absent.
    for (size_t i = 0; i < _chipSlotIndicators.size(); ++i)
        if (auto chip = EquipmentChipLinks::GetEquippedChip(_equipmentType, static_cast<int32_t>(i)))
            chips[static_cast<int32_t>(i)] = chip;
    const int32_t level = EquipmentScreens::EnhancementLevel(_equipmentType);
    ScreenRegistry::ShowByName("RankingEquipmentDetailPopup", UIParams{_currentEquipment, chips, level});
}

}  // namespace cb
