/*
 * Draws chip slots from a chip source and turns presses on them into callbacks or popups. A panel
 * is first given its sources and callbacks by Initialize, and until then its Refresh returns at
 * once. Refresh then walks the big slots, asks the source which sockets are worn, open or locked,
 * and pushes the answer into each slot and its pips. Presses travel the other way, from a slot
 * through the handler the panel put on it to the panel's owner. The detail screens' socket lines
 * follow the same pattern through one static draw call. Nothing here changes the loadout, so after
 * a change somebody has to ask for a refresh.
 */
#include "modes/vanguard/screens/vanguard_chip_slot.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/equipment/ui/equipment_fly.h"
#include "meta/upgrades/card_visual_config.h"
#include "modes/vanguard/screens/vanguard_unit_setup_popup.h"
#include "modes/vanguard/vanguard_chips.h"
#include "modes/vanguard/vanguard_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(VanguardChipSlot, "_unitIcon", "_background", "_emptyUnitMark", "_equippedButton",
                   "_unlockCostText");
REGISTER_COMPONENT(VanguardExclusiveChipRow, "_infoButton");
REGISTER_COMPONENT(VanguardGeneralChipPanel);
REGISTER_COMPONENT(VanguardExclusiveChipPanel);
REGISTER_COMPONENT(VanguardChipSlotDisplay, "_slotBackground", "_chiprarityBG", "_chipIcon",
                   "_unlockableOverlay", "_unequippedOverlay", "_unlockButton", "_unequipButton",
                   "_unlockCostText", "_effectText", "_lockOverlay", "_unequippedLabel");

namespace {

constexpr float kToastSeconds = 2;
constexpr float kFlyEndScale = 0.2f;
constexpr float kFlyEndAlpha = 0.7f;
// The unit value that stands for no unit. IsUnit treats it like an empty optional, so both forms
// of absence take the same path.
constexpr int32_t kNoUnit = 9999;

// Joins the sprite tag and the number with one space, so a cost of 50 reads as the icon followed
// by 50. The big slot and the socket line share it.
std::string CostText(int32_t cost) {
    return engine::Compose("{0} {1}", VanguardChipSlot::UnlockCostSpriteTag, cost);
}

bool IsUnit(std::optional<EUnitType> unit) { return unit && static_cast<int32_t>(*unit) != kNoUnit; }

}  // namespace

// ---- the big slot ----

void VanguardChipSlot::Awake() {
    if (_equippedButton) _equippedButton->OnClick(this, &VanguardChipSlot::OnEquippedPressed);
}

void VanguardChipSlot::OnDestroy() {
    // A flying chip is parented to the popup's node, not to this slot, so it has to be destroyed
    // here by hand. The sequence goes first because its closing callback uses this slot.
    if (_equipSequence) _equipSequence->Kill();
    if (_flyingChip) _flyingChip->Destroy();
}

void VanguardChipSlot::OnEquippedPressed() {
    // A handler set by a panel replaces the default. With none set, the press opens the detail
    // popup for the unit last given to SetUnit.
    if (OnEquippedSlotClicked) return OnEquippedSlotClicked();
    ScreenRegistry::ShowByName("VanguardUnitDetailPopup", UIParams{_unitType});
}

void VanguardChipSlot::OnPointerClick(engine::PointerEvent&) {
    // The state check matters because a panel does not clear OnUnlockClicked when a cell becomes
    // open. Without it, a click on an opened cell could still ask for an unlock.
    if (_state == EChipSlotState::Unlockable && OnUnlockClicked) OnUnlockClicked();
}

// Reports what SetUnit last showed, not what the deploy source holds now, so it is only as fresh
// as the last refresh.
std::optional<EUnitType> VanguardChipSlot::DeployedUnit() const {
    return _unitApplied && _unitShown ? std::optional<EUnitType>(_unitType) : std::nullopt;
}

// Only Unlockable looks different at this level: Empty and Equipped both show the equipped object.
// The chip argument is not used, as chips are drawn by the pips.
void VanguardChipSlot::SetState(EChipSlotState state, std::shared_ptr<Chip>) {
    _state = state;
    const bool unlockable = state == EChipSlotState::Unlockable;
    if (_unlockableObject) _unlockableObject->SetActive(unlockable);
    if (_equippedObject) _equippedObject->SetActive(!unlockable);
}

void VanguardChipSlot::SetUnlockCost(int32_t cost) {
    // A cost below 1 blanks the text, so 0 shows nothing while 1 shows the icon and the number.
    if (_unlockCostText) _unlockCostText->SetText(cost < 1 ? std::string() : CostText(cost));
}

void VanguardChipSlot::SetIndicatorCount(int count) {
    // Pips past the count are hidden, not removed. With six pips and a count of 4, pips 0 to 3 are
    // active and 4 and 5 are not.
    for (size_t i = 0; i < _indicators.size(); ++i)
        if (_indicators[i]) _indicators[i]->GetNode()->SetActive(static_cast<int>(i) < count);
}

// Gives null for an index outside the list, which lets callers pass sockets this slot has no pip
// for.
ChipSlotIndicator* VanguardChipSlot::Indicator(int index) const {
    return index >= 0 && index < static_cast<int>(_indicators.size())
               ? _indicators[static_cast<size_t>(index)].Get()
               : nullptr;
}

void VanguardChipSlot::SetIndicatorState(int index, EChipSlotState state, std::shared_ptr<Chip> chip) {
    if (ChipSlotIndicator* indicator = Indicator(index)) indicator->SetState(state, std::move(chip));
}

void VanguardChipSlot::StopIndicatorEffects() {
    for (const auto& indicator : _indicators)
        if (indicator) indicator->StopEquipEffects();
}

// The first unit always takes effect; later the icon is loaded again only for a new unit.
void VanguardChipSlot::SetUnit(std::optional<EUnitType> unit) {
    const bool shown = IsUnit(unit);
    // Every form of no unit becomes kNoUnit here, so an empty optional and an explicit 9999
    // compare equal in the check below.
    const EUnitType type = shown ? *unit : static_cast<EUnitType>(kNoUnit);
    if (_unitApplied && type == _unitType && shown == _unitShown) return;
    _unitApplied = true;
    _unitShown = shown;
    _unitType = type;
    if (_unitIcon) {
        _unitIcon->GetNode()->SetActive(shown);
        // The old sprite stays in place when the new one fails to load. For no unit the icon is
        // just hidden and nothing is loaded.
        if (shown)
            if (auto sprite = ResourceUtility::LoadSprite(CardVisualConfig::GetUnitIconPath(type)))
                _unitIcon->SetSprite(sprite->path);
    }
    if (_emptyUnitMark) _emptyUnitMark->SetActive(!shown);
}

engine::Color VanguardChipSlot::GetRarityColor(EChipRarityType rarity) {
    switch (rarity) {
        case EChipRarityType::Common:
            return {0.8f, 0.8f, 0.8f, 1};
        case EChipRarityType::Uncommon:
            return {0.2f, 0.8f, 0.2f, 1};
        case EChipRarityType::Rare:
            return {0.2f, 0.2f, 0.8f, 1};
        case EChipRarityType::Epic:
            return {0.8f, 0.2f, 0.8f, 1};
        case EChipRarityType::Legendary:
            return {1, 1, 0.2f, 1};
        case EChipRarityType::Mythic:
            return {0.9f, 0.7f, 0.2f, 1};
        case EChipRarityType::Transcend:
            return {0.9f, 0.1f, 0.1f, 1};
    }
    // Reached only by a value outside the cases above, which gets plain white.
    return {1, 1, 1, 1};
}

// Needs a pip for the socket, a VanguardUnitSetupPopup above this node to fly in, and a chip. If
// one is missing, or the template yields no node, it takes the short path without a flight.
void VanguardChipSlot::PlayChipEquipAnimation(engine::Vec2 fromWorld, int socket, std::shared_ptr<Chip> chip,
                                              std::function<void()> onComplete) {
    ChipSlotIndicator* target = Indicator(socket);
    auto* popup = GetNode()->GetComponentInParent<VanguardUnitSetupPopup>(true);
    engine::Node* layer = popup ? popup->GetNode() : nullptr;
    engine::Node* fly = target && layer && chip ? EquipmentFly::Create(_flyTemplate, layer, fromWorld,
                                                                       GetRarityColor(chip->rarity))
                                                : nullptr;
    // The pip still plays its success animation when it exists, and onComplete runs before this
    // call returns. Callers must therefore be ready for the callback straight away.
    if (!fly) {
        if (target) target->PlaySuccessAnimation(chip);
        if (onComplete) onComplete();
        return;
    }
    if (auto* cell = fly->GetComponentInChildren<ChipInventoryItem>(true))
        cell->Initialize(chip, true, false);
    _flyingChip = engine::Ref<engine::Node>(fly);
    if (_equipSequence) _equipSequence->Kill();
    engine::Sequence* sequence = EquipmentFly::Fly(fly, target->GetNode()->Position(), _flyDuration, _flyEase,
                                                   kFlyEndScale, kFlyEndAlpha);
    // The pip is held by a Ref and tested when the flight ends, since it may be gone by then.
    engine::Ref<ChipSlotIndicator> pip(target);
    // Runs at the end of the flight. The flying chip is destroyed and its reference cleared before
    // onComplete, so the callback may start another flight without this one clearing the new
    // reference.
    sequence->AppendCallback(this, [this, pip, chip, onComplete] {
        if (pip) pip->PlaySuccessAnimation(chip);
        if (_flyingChip) _flyingChip->Destroy();
        _flyingChip = {};
        if (onComplete) onComplete();
    });
    _equipSequence = engine::Ref<engine::Sequence>(sequence);
}

// ---- a lineup row ----

void VanguardExclusiveChipRow::Awake() {
    if (_infoButton) _infoButton->OnClick(this, &VanguardExclusiveChipRow::OpenCardInfoPopup);
}

// Collects the units shown in this row in slot order, each once. Slots showing A, nothing, B and A
// give A, B.
void VanguardExclusiveChipRow::OpenCardInfoPopup() {
    std::vector<EUnitType> units;
    for (const auto& slot : _slots)
        if (std::optional<EUnitType> unit = slot ? slot->DeployedUnit() : std::nullopt;
            unit && std::find(units.begin(), units.end(), *unit) == units.end())
            units.push_back(*unit);
    // The popup is not opened with an empty list; the player gets a toast instead.
    if (units.empty())
        return ToastManager::ShowToast(LocalizationManager::GetLocalizedText("vanguard_no_deployed_unit"),
                                       kToastSeconds, ToastType::Default);
    ScreenRegistry::ShowByName("VanguardCardInfoPopup", UIParams{units});
}

// ---- the slot types ----

void VanguardGeneralChipPanel::Initialize(IVanguardChipProvider* chips,
                                          std::function<void(int)> onSlotClicked) {
    // Only stores the source and wires the slots. Nothing is drawn from the source until Refresh,
    // and the pointer is borrowed, so the source must outlive its use here.
    _chips = chips;
    _onSlotClicked = std::move(onSlotClicked);
    for (size_t i = 0; i < _slots.size(); ++i) {
        VanguardChipSlot* slot = _slots[i].Get();
        if (!slot) continue;
        slot->SetIndicatorCount(_subSlotCount);
        // The position in the slot list is the owner key given to the chip source and to the click
        // callback. Reordering the list would therefore change which owner each slot shows.
        const int owner = static_cast<int>(i);
        slot->OnEquippedSlotClicked = [this, owner] {
            if (_onSlotClicked) _onSlotClicked(owner);
        };
    }
}

void VanguardGeneralChipPanel::Refresh() {
    if (!_chips) return;
    for (size_t i = 0; i < _slots.size(); ++i) {
        // Running equip effects are stopped before a full redraw. RefreshSlot on its own leaves
        // them running, so a single slot can be updated while its pip still animates.
        if (_slots[i]) _slots[i]->StopIndicatorEffects();
        RefreshSlot(static_cast<int>(i));
    }
}

// Reads all kSockets sockets, whatever number of pips is shown. A socket without a pip is ignored
// by the slot, but a chip in it still counts towards the slot's own state.
void VanguardGeneralChipPanel::RefreshSlot(int ownerKey) {
    VanguardChipSlot* slot = GetSlot(ownerKey);
    if (!_chips || !slot) return;
    bool any = false;
    for (int socket = 0; socket < kSockets; ++socket) {
        std::shared_ptr<Chip> chip = _chips->GetEquippedChip(EVanguardChipKind::General, ownerKey, socket);
        // A worn chip is drawn as equipped without asking about the lock; only a socket without a
        // chip is checked for being open.
        if (chip) {
            any = true;
            slot->SetIndicatorState(socket, EChipSlotState::Equipped, chip);
        } else {
            const bool open = _chips->IsChipSlotUnlocked(EVanguardChipKind::General, ownerKey, socket);
            slot->SetIndicatorState(socket, open ? EChipSlotState::Empty : EChipSlotState::Unlockable,
                                    nullptr);
        }
    }
    // One chip in any socket is enough for Equipped. This panel never puts the big slot itself in
    // the Unlockable state.
    slot->SetState(any ? EChipSlotState::Equipped : EChipSlotState::Empty, nullptr);
}

VanguardChipSlot* VanguardGeneralChipPanel::GetSlot(int ownerKey) const {
    return ownerKey >= 0 && ownerKey < static_cast<int>(_slots.size())
               ? _slots[static_cast<size_t>(ownerKey)].Get()
               : nullptr;
}

// ---- the lineup's cells ----

void VanguardExclusiveChipPanel::Initialize(IVanguardChipProvider* chips, VanguardDeployProvider* deploy,
                                            std::function<void(int)> onUnlock,
                                            std::function<void()> onDeployRequest) {
    // Both sources are borrowed pointers. A null deploy source is allowed: Refresh then leaves the
    // slots' units alone and draws the open cells as having no unit.
    _chips = chips;
    _deploy = deploy;
    _onUnlock = std::move(onUnlock);
    _onDeployRequest = std::move(onDeployRequest);
}

void VanguardExclusiveChipPanel::Refresh() {
    if (!_chips) return;
    for (size_t i = 0; i < _rows.size(); ++i) {
        if (!_rows[i]) continue;
        const auto& slots = _rows[i]->Slots();
        for (size_t j = 0; j < slots.size(); ++j) {
            VanguardChipSlot* slot = slots[j].Get();
            if (!slot) continue;
            slot->StopIndicatorEffects();
            slot->SetIndicatorCount(_subSlotCount);
            // Cells are numbered row by row. With three columns, row 2 and column 1 give 3 * 2 + 1
            // = 7. A missing row or slot is skipped but keeps its number, so later cells do not
            // shift.
            const int index = _columns * static_cast<int>(i) + static_cast<int>(j);
            // The first cell of each row is drawn open without asking the chip source; the others
            // need its consent.
            if (j == 0 || _chips->IsSlotUnlocked(EVanguardChipKind::Exclusive, index)) {
                slot->SetState(EChipSlotState::Equipped, nullptr);
                std::optional<EUnitType> unit = _deploy ? _deploy->GetSlotUnit(index) : std::nullopt;
                if (_deploy) slot->SetUnit(unit);
                // A cell with a unit gets no handler, so its press falls through to the slot's
                // default, the unit detail popup. An empty cell asks for a deployment instead.
                if (IsUnit(unit))
                    slot->OnEquippedSlotClicked = nullptr;
                else
                    slot->OnEquippedSlotClicked = _onDeployRequest;
                SyncIndicators(*slot, unit);
            } else {
                const int32_t cost = _chips->GetSlotUnlockCost(EVanguardChipKind::Exclusive, index);
                slot->SetUnlockCost(cost);
                // A cost below 1 means there is nothing to buy. The handler is then cleared, so
                // one from an earlier refresh cannot fire, and the cost text is blank.
                if (cost >= 1)
                    slot->OnUnlockClicked = [this, index] {
                        if (_onUnlock) _onUnlock(index);
                    };
                else
                    slot->OnUnlockClicked = nullptr;
                slot->SetState(EChipSlotState::Unlockable, nullptr);
            }
        }
    }
}

// Expects a chip source when there is a unit; both callers check for it first.
void VanguardExclusiveChipPanel::SyncIndicators(VanguardChipSlot& slot, std::optional<EUnitType> unit) {
    // With no unit there is no owner to ask about, so a fixed picture is drawn: the first socket
    // empty, the rest locked.
    if (!IsUnit(unit)) {
        for (int socket = 0; socket < _subSlotCount; ++socket)
            slot.SetIndicatorState(socket, socket == 0 ? EChipSlotState::Empty : EChipSlotState::Unlockable,
                                   nullptr);
        return;
    }
    // Exclusive chips are looked up by the unit's value, not by the cell index, so they follow a
    // unit that moves to another cell.
    const auto owner = static_cast<int32_t>(*unit);
    for (int socket = 0; socket < _subSlotCount; ++socket) {
        std::shared_ptr<Chip> chip = _chips->GetEquippedChip(EVanguardChipKind::Exclusive, owner, socket);
        if (chip)
            slot.SetIndicatorState(socket, EChipSlotState::Equipped, chip);
        else
            slot.SetIndicatorState(socket,
                                   _chips->IsChipSlotUnlocked(EVanguardChipKind::Exclusive, owner, socket)
                                       ? EChipSlotState::Empty
                                       : EChipSlotState::Unlockable,
                                   nullptr);
    }
}

// Redraws only the pips of the cell that already shows this unit. It does nothing when no cell
// does, and a changed deployment needs the full Refresh.
void VanguardExclusiveChipPanel::RefreshSlot(EUnitType unit) {
    if (!_chips) return;
    if (VanguardChipSlot* slot = FindSlotByUnit(unit)) SyncIndicators(*slot, unit);
}

VanguardChipSlot* VanguardExclusiveChipPanel::FindSlotByUnit(EUnitType unit) const {
    // The sentinel is turned away first. Slots with no unit cannot match either, because their
    // DeployedUnit is empty and an empty optional equals no unit. The first match in row order
    // wins.
    if (static_cast<int32_t>(unit) == kNoUnit) return nullptr;
    for (const auto& row : _rows)
        if (row)
            for (const auto& slot : row->Slots())
                if (slot && slot->DeployedUnit() == unit) return slot.Get();
    return nullptr;
}

// ---- a socket line ----

void VanguardChipSlotDisplay::SetVanguardSlot(int slotIndex, int unlockedCount, std::shared_ptr<Chip> chip,
                                              int32_t unlockCost) {
    // Stored before any SetState call, so GetUnlockCostText already gives the new cost if it is
    // asked during one.
    _unlockCost = unlockCost;
    // Brings back the label's default text in case SetUnequippable replaced it earlier on this
    // line.
    SetUnequippedLocalizeEnabled(true);
    // At least one socket counts as open. A count of 0 is read as 1, and with a count of 2 sockets
    // 0 and 1 take chips, 2 is for sale and 3 onwards are locked.
    const int unlocked = std::max(1, unlockedCount);
    SetLockOverlay(slotIndex > unlocked);
    if (slotIndex < unlocked)
        SetState(chip ? EChipSlotState::Equipped : EChipSlotState::Empty, chip);
    else if (slotIndex == unlocked)
        SetState(EChipSlotState::Unlockable, nullptr);
    else
        SetState(EChipSlotState::Empty, nullptr);
}

void VanguardChipSlotDisplay::DrawSockets(const std::vector<engine::Ref<VanguardChipSlotDisplay>>& lines,
                                          IVanguardChipProvider& chips, EVanguardChipKind kind, int32_t owner,
                                          const engine::Object* host, std::function<void(int)> onUnequip,
                                          std::function<void(int)> onUnlock) {
    // The open sockets are counted, not remembered one by one, so this relies on sockets opening
    // in order from 0. Missing lines still count, because the loop goes by index.
    int open = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (chips.IsChipSlotUnlocked(kind, owner, static_cast<int32_t>(i))) ++open;
    for (size_t i = 0; i < lines.size(); ++i) {
        VanguardChipSlotDisplay* line = lines[i].Get();
        if (!line) continue;
        const int socket = static_cast<int>(i);
        // Lines are reused between draws. Without clearing, each draw would add another handler
        // and one press would act several times, perhaps for a former owner.
        for (auto* signal : {&line->OnUnequipClicked, &line->OnEmptySlotClicked, &line->OnEquippedChipClicked,
                             &line->OnUnlockClicked})
            signal->Clear();
        line->OnUnequipClicked.Connect(host, [onUnequip, socket] {
            if (onUnequip) onUnequip(socket);
        });
        if (socket == open)
            line->OnUnlockClicked.Connect(host, [onUnlock, socket] {
                if (onUnlock) onUnlock(socket);
            });
        // Chips are asked for only in open sockets and a cost only for the one on sale; the other
        // lines get no chip and a cost of 0.
        std::shared_ptr<Chip> chip = socket < open ? chips.GetEquippedChip(kind, owner, socket) : nullptr;
        const int32_t cost = socket == open ? chips.GetChipSlotUnlockCost(kind, owner, socket) : 0;
        line->SetVanguardSlot(socket, open, chip, cost);
    }
}

void VanguardChipSlotDisplay::SetUnequippable(const std::string& text) {
    SetLockOverlay(false);
    SetState(EChipSlotState::Empty, nullptr);
    // Must come before SetText. The first call remembers the label's default text, and writing the
    // reason first would make the reason the default.
    SetUnequippedLocalizeEnabled(false);
    if (_unequippedLabel) _unequippedLabel->SetText(text);
}

void VanguardChipSlotDisplay::SetLockOverlay(bool locked) {
    if (!_lockOverlay) return;
    _lockOverlay->SetActive(locked);
    // The overlay catches presses only while it is locked, so it does not block the line's buttons
    // otherwise.
    if (auto* image = _lockOverlay->GetComponent<engine::UiImage>()) image->raycastTarget = locked;
}

// The label's own text, remembered at first use, comes back while the localization is on.
void VanguardChipSlotDisplay::SetUnequippedLocalizeEnabled(bool enabled) {
    if (!_unequippedLabel) return;
    if (!_unequippedDefaultCached) {
        _unequippedDefault = _unequippedLabel->text;
        _unequippedDefaultCached = true;
    }
    // Turning it off leaves the current text alone; the caller then writes its own.
    if (enabled) _unequippedLabel->SetText(_unequippedDefault);
}

// Unlike the big slot's SetUnlockCost, this does not blank a low cost: 0 still gives the icon and
// a 0.
std::string VanguardChipSlotDisplay::GetUnlockCostText() const { return CostText(_unlockCost); }

}  // namespace cb
