/*
 * Passes the equipment screens' chip questions and commands on to the chip manager, the chip
 * widgets and the chip popups, and keeps no chip state of its own. Questions fall back to false,
 * null or an empty container when the manager is absent, and commands then do nothing. A screen
 * attaches with Listen and detaches with StopListening, giving the same owner to both. The row,
 * socket and indicator helpers need no manager: they check the widget pointer and forward.
 */
#include "meta/equipment/ui/equipment_chip_links.h"

#include "core/managers/managers.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/chips/chip_manager.h"
#include "meta/chips/chip_slot_widgets.h"
#include "meta/chips/ui/chip_all_stat_popup_ui.h"
#include "meta/chips/ui/chip_detail_popup.h"
#include "meta/chips/ui/composition_check_popup.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

// Looked up afresh for each call and not cached, so no stale manager is kept between calls. The
// result can be empty, which is why the callers test it before use.
engine::Ref<ChipManager> Chips() { return Managers::Find<ChipManager>(); }

}  // namespace

void EquipmentChipLinks::Listen(engine::Object* owner, ChipEquipped onEquipped,
                                std::function<void()> onInventoryChanged,
                                std::function<void()> onSlotUnlocked) {
    auto chips = Chips();
    // Without a manager nothing is attached and nothing is retried later, so the screen has to
    // call Listen again to hear a manager that appears afterwards.
    if (!chips || !owner) return;
    if (onEquipped) chips->OnChipEquipped.Connect(owner, std::move(onEquipped));
    if (onInventoryChanged) chips->OnChipInventoryChanged.Connect(owner, std::move(onInventoryChanged));
    // The signal carries a slot type and a socket, which the wrapper drops, so the listener has to
    // re-read the sockets it shows. The emptiness test must come before the wrapping: the lambda
    // itself is never empty, and calling an empty std::function inside it would throw.
    if (onSlotUnlocked)
        chips->OnSlotUnlocked.Connect(owner, [onSlotUnlocked = std::move(onSlotUnlocked)](
                                                 EquipmentType, int32_t) { onSlotUnlocked(); });
}

// Detaches by owner and not by callback, so a connection the same owner made to these three
// signals elsewhere goes as well.
void EquipmentChipLinks::StopListening(engine::Object* owner) {
    auto chips = Chips();
    if (!chips || !owner) return;
    chips->OnChipEquipped.DisconnectOwner(owner);
    chips->OnChipInventoryChanged.DisconnectOwner(owner);
    chips->OnSlotUnlocked.DisconnectOwner(owner);
}

bool EquipmentChipLinks::IsSlotUnlocked(EquipmentType type, int32_t socket) {
    auto chips = Chips();
    return chips && chips->IsSlotUnlocked(type, socket);
}

// Null stands for an empty socket and for a missing manager alike; a caller that must tell a
// locked socket apart asks IsSlotUnlocked first.
std::shared_ptr<Chip> EquipmentChipLinks::GetEquippedChip(EquipmentType type, int32_t socket) {
    auto chips = Chips();
    return chips ? chips->GetEquippedChip(type, socket) : nullptr;
}

// Socket by socket, as the chip manager's map walks them. Only this type's sockets are read: a copy
// of every type's, made for each inventory row, was a third of the equipment screen's opening.
std::vector<std::shared_ptr<Chip>> EquipmentChipLinks::EquippedChipsOf(EquipmentType type) {
    auto chips = Chips();
    return chips ? chips->GetEquippedChipsInSlotType(type) : std::vector<std::shared_ptr<Chip>>{};
}

const std::vector<std::shared_ptr<Chip>>& EquipmentChipLinks::Inventory() {
    // Static because the function returns a reference: a local empty list would be gone by the
    // time the caller read it.
    static const std::vector<std::shared_ptr<Chip>> kNone;
    auto chips = Chips();
    return chips ? chips->ChipInventory() : kNone;
}

EquipmentChipLinks::PresetBadges EquipmentChipLinks::BuildInventoryPresetBadgeMap() {
    PresetBadges badges;
    auto chips = Chips();
    if (!chips) return badges;
    // The second half of the key is cast to a plain integer to fit PresetBadges, so effect 12 with
    // the rarity of value 3 is found under {12, 3}.
    for (const auto& [key, number] : chips->BuildInventoryPresetBadgeMap())
        badges[{key.first, static_cast<int32_t>(key.second)}] = number;
    return badges;
}

bool EquipmentChipLinks::HasSameEffect(const Chip& a, const Chip& b) { return a.HasSameEffect(&b); }

// True means the worn chip holds its own, so putting the candidate in gains nothing; two equal
// chips also give true. The argument order matters: swapped, the call answers for the other chip.
bool EquipmentChipLinks::IsBetterOrEqual(const Chip& equipped, const Chip& candidate) {
    return equipped.IsBetterThan(&candidate) || equipped.IsEqualTo(&candidate);
}

// Tests the manager's list as it stands; CheckCompositionAvailableChips is a separate call and is
// not made from here.
bool EquipmentChipLinks::HasSynthesisGroups() {
    auto chips = Chips();
    return chips && !chips->GetCompositionAvailableChipsDTO().empty();
}

// The popup reads the manager's live list, so the syntheses it runs are the ones shown.
void EquipmentChipLinks::ShowSynthesisPopup() {
    auto chips = Chips();
    auto ui = UIManager::Find();
    // The parameter is a pointer into the chip manager, so it is good only for as long as the
    // manager keeps that list.
    if (chips && ui) ui->Show<CompositionCheckPopup>({&chips->GetCompositionAvailableChipsDTO()});
}

void EquipmentChipLinks::CheckCompositionAvailableChips() {
    if (auto chips = Chips()) chips->CheckCompositionAvailableChips();
}

// False covers a missing manager as well as an unlock that did not happen. An exception from the
// manager passes through to whoever awaits this task.
engine::Task<bool> EquipmentChipLinks::UnlockSlotAsync(EquipmentType type, int32_t socket) {
    auto chips = Chips();
    if (!chips) co_return false;
    co_return co_await chips->UnlockSlotAsync(type, socket);
}

bool EquipmentChipLinks::UnequipChip(EquipmentType type, int32_t socket) {
    auto chips = Chips();
    return chips && chips->UnequipChip(type, socket, true);
}

// This and the row setters below ignore a null row, so a caller can pass the result of a component
// lookup without testing it.
void EquipmentChipLinks::SetRowBlocked(ChipInventoryItem* row, bool blocked) {
    if (row) row->SetBlocked(blocked);
}
void EquipmentChipLinks::SetRowAttention(ChipInventoryItem* row, bool attention) {
    if (row) row->SetAttention(attention);
}
void EquipmentChipLinks::SetRowPresetNumbers(ChipInventoryItem* row, const std::string& numbers) {
    if (row) row->SetPresetNumbers(numbers);
}
void EquipmentChipLinks::SetRowSelected(ChipInventoryItem* row, bool selected) {
    if (row) row->SetSelected(selected);
}
void EquipmentChipLinks::SetRowNewIcon(ChipInventoryItem* row, bool shown) {
    if (row) row->SetNewIconState(shown);
}
void EquipmentChipLinks::SetRowInactive(ChipInventoryItem* row) {
    if (row) row->SetInactive();
}

// The host's callbacks replace whatever the socket answered before.
void EquipmentChipLinks::SetSocketCallbacks(ChipSlotDisplay* display, std::function<void()> onUnlock,
                                            std::function<void()> onTakeOut) {
    if (!display) return;
    // Both signals are cleared even if the new callback is empty, so an empty function switches
    // that tap off. Without the clearing, a display set up three times would run three handlers on
    // one tap.
    display->OnUnlockClicked.Clear();
    display->OnUnequipClicked.Clear();
    // The display owns the connection, not the host, so a callback can still fire after the host
    // is gone and has to check for that itself.
    if (onUnlock) display->OnUnlockClicked.Connect(display, std::move(onUnlock));
    if (onTakeOut) display->OnUnequipClicked.Connect(display, std::move(onTakeOut));
}

void EquipmentChipLinks::PlaySocketUnlockEffect(ChipSlotDisplay* display) {
    if (display) display->PlayEffect();
}

void EquipmentChipLinks::PlayIndicatorStay(ChipSlotIndicator* indicator) {
    if (indicator) indicator->PlayStayAnimation();
}
void EquipmentChipLinks::PlayIndicatorSuccess(ChipSlotIndicator* indicator,
                                              const std::shared_ptr<Chip>& chip) {
    // A landing needs its chip: with none, nothing is played and the indicator stays in the
    // animation it was in.
    if (indicator && chip) indicator->PlaySuccessAnimation(chip);
}

void EquipmentChipLinks::ShowChipDetail(const std::shared_ptr<Chip>& chip) {
    if (auto ui = UIManager::Find()) ui->Show<ChipDetailPopup>({chip});
}

void EquipmentChipLinks::HideChipDetail() {
    if (auto ui = UIManager::Find()) ui->Hide<ChipDetailPopup>();
}

// Without a UI manager the answer is false, the same as for a closed popup.
bool EquipmentChipLinks::IsChipDetailOpen() {
    auto ui = UIManager::Find();
    return ui && ui->IsOpened<ChipDetailPopup>();
}

void EquipmentChipLinks::ShowAllChipStats() {
    if (auto ui = UIManager::Find()) ui->Show<ChipAllStatPopupUI>();
}

void EquipmentChipLinks::CreateTestChips() {
    if (auto chips = Chips()) chips->CreateTestChips();
}
void EquipmentChipLinks::RemoveTestChips() {
    if (auto chips = Chips()) chips->RemoveTestChips();
}

}  // namespace cb
