// The chip badges: the chip tab lights while some inventory chip would fill a free socket or
// replace a weaker chip of its effect, and the synthesis page while a synthesis is possible.
#include "core/events/event_manager.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/chips/chip_manager.h"

namespace cb {

namespace {

// Turns the chip manager's state into two badge flags. An inventory change reruns both checks,
// while the synthesis events touch the synthesis flag alone. The equip check walks the inventory
// until one chip qualifies; the synthesis answer is taken from the manager as it comes. Nothing is
// cached here: each check looks the manager up again.
constexpr std::string_view kChipTab = "Lobby.Character.ChipTab";
constexpr std::string_view kChipSynthesis = "Lobby.Character.ChipSynthesis";

// Never when a chip of the same effect that is as good or better is socketed already.
bool CanChipTriggerAttention(const ChipManager& chips, const Chip* chip) {
    if (!chip) return false;
    bool answer = false;
    for (int32_t index = 0; index < RedDotManager::ChipSlotCount; ++index)
        if (chips.IsSlotUnlocked(chip->slotType, index) && !chips.GetEquippedChip(chip->slotType, index))
            answer = true;
    for (const ChipPtr& equipped : chips.GetEquippedChipsInSlotType(chip->slotType)) {
        if (!equipped->HasSameEffect(chip)) continue;
        // An equal or better chip of the effect overrides a free socket found above. With two open
        // sockets, one empty and one holding an equal chip, the answer is true after the first
        // loop, yet the result is false.
        if (equipped->IsBetterThan(chip) || equipped->IsEqualTo(chip)) return false;
        answer = true;
    }
    return answer;
}

bool HasEquippableChip(const ChipManager& chips) {
    for (const ChipPtr& chip : chips.ChipInventory())
        if (chip && CanChipTriggerAttention(chips, chip.get())) return true;
    return false;
}

}  // namespace

void RedDotManager::WireChipEvents(bool subscribe) {
    WireEvent(subscribe, GameEventType::ChipSynthesizeAvailable, this,
              &RedDotManager::OnChipSynthesizeAvailable);
    WireEvent(subscribe, GameEventType::ChipSynthesizeCompleted, this,
              &RedDotManager::OnChipSynthesizeCompleted);
    // The signals belong to the manager, so they are wired only when it is found; the two events
    // above do not depend on it.
    if (auto chips = Managers::Find<ChipManager>()) {
        WireSignal(subscribe, chips->OnChipInventoryChanged, this,
                   &RedDotManager::OnChipInventoryChangedForRedDot);
        WireSignal(subscribe, chips->OnChipEquipped, this, &RedDotManager::OnChipEquippedForRedDot);
        WireSignal(subscribe, chips->OnSlotUnlocked, this, &RedDotManager::OnChipSlotUnlockedForRedDot);
    }
}

void RedDotManager::OnChipInventoryChangedForRedDot() {
    CheckChipEquipAvailability();
    CheckChipSynthesizeAvailability();
}

void RedDotManager::CheckChipSynthesizeAvailability() {
    auto chips = Managers::Find<ChipManager>();
    // Without a manager this badge keeps its last state, whereas the equip check turns its own
    // off.
    if (!chips) return;
    SetRedDotActive(std::string(kChipSynthesis), chips->CheckCompositionAvailableChips());
}

void RedDotManager::OnChipSynthesizeAvailable() {
    auto chips = Managers::Find<ChipManager>();
    if (!chips) return;
    SetRedDotActive(std::string(kChipSynthesis), chips->SetCompositionAvailableChipsDTO() > 0);
}

void RedDotManager::OnChipSynthesizeCompleted() {
    // Switched off first, so the badge is out even if the recheck finds no manager; the recheck
    // lights it again when another synthesis is possible.
    SetRedDotActive(std::string(kChipSynthesis), false);
    CheckChipSynthesizeAvailability();
}

void RedDotManager::CheckChipEquipAvailability() {
    auto chips = Managers::Find<ChipManager>();
    SetRedDotActive(std::string(kChipTab), chips && HasEquippableChip(*chips));
}

}  // namespace cb
