/*
 * Lights the chip tab and synthesis badges from the chip manager's state. Wire ties game events
 * and manager signals to the checks: an inventory change or an equip runs both checks, and an
 * unlocked socket only the equip check. The equip check stops at the first inventory chip worth
 * equipping.
 */
#include "meta/chips/chip_badges.h"

#include "core/events/event_manager.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "meta/chips/chip_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<ChipBadges> kChipBadges("Chips");

constexpr std::string_view kChipTab = "Lobby.Character.ChipTab";
constexpr std::string_view kChipSynthesis = "Lobby.Character.ChipSynthesis";

// Never when a chip of the same effect that is as good or better is socketed already.
bool CanChipTriggerAttention(const ChipManager& chips, const Chip* chip) {
    if (!chip) return false;
    bool answer = false;
    // A free, unlocked socket speaks for the chip but doesn't settle it: the loop below can still
    // refuse.
    for (int32_t index = 0; index < ChipBadges::ChipSlotCount; ++index)
        if (chips.IsSlotUnlocked(chip->slotType, index) && !chips.GetEquippedChip(chip->slotType, index))
            answer = true;
    for (const ChipPtr& equipped : chips.GetEquippedChipsInSlotType(chip->slotType)) {
        if (!equipped->HasSameEffect(chip)) continue;
        // IsEqualTo ignores rarity, so a rarer chip with the same values as a socketed one doesn't
        // light the badge, even with a socket free.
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

// The chip manager outlives the badges' clean-up, so its signals are left too.
void ChipBadges::Wire(bool subscribe) {
    // The game events come before the manager lookup, so they are unwired even when no chip
    // manager is found.
    WireEvent(subscribe, GameEventType::ChipSynthesizeAvailable, this,
              &ChipBadges::OnChipSynthesizeAvailable);
    WireEvent(subscribe, GameEventType::ChipSynthesizeCompleted, this,
              &ChipBadges::OnChipSynthesizeCompleted);
    auto chips = Managers::Find<ChipManager>();
    if (!chips) return;
    WireFeatureSignal(subscribe, chips->OnChipInventoryChanged,
                      [this] { OnChipInventoryChangedForRedDot(); });
    WireFeatureSignal(subscribe, chips->OnChipEquipped, [this] { OnChipEquippedForRedDot(); });
    WireFeatureSignal(subscribe, chips->OnSlotUnlocked, [this] { OnChipSlotUnlockedForRedDot(); });
}

void ChipBadges::OnChipInventoryChangedForRedDot() {
    CheckChipEquipAvailability();
    CheckChipSynthesizeAvailability();
}

void ChipBadges::CheckChipSynthesizeAvailability() {
    auto chips = Managers::Find<ChipManager>();
    if (!chips) return;
    SetActive(std::string(kChipSynthesis), chips->CheckCompositionAvailableChips());
}

void ChipBadges::OnChipSynthesizeAvailable() {
    auto chips = Managers::Find<ChipManager>();
    if (!chips) return;
    SetActive(std::string(kChipSynthesis), chips->SetCompositionAvailableChipsDTO() > 0);
}

void ChipBadges::OnChipSynthesizeCompleted() {
    // The check below returns without touching the badge when there is no manager, so it is put
    // out first.
    SetActive(std::string(kChipSynthesis), false);
    CheckChipSynthesizeAvailability();
}

void ChipBadges::CheckChipEquipAvailability() {
    auto chips = Managers::Find<ChipManager>();
    // Without a manager this badge goes out, whereas the synthesis check leaves its badge as it
    // was.
    SetActive(std::string(kChipTab), chips && HasEquippableChip(*chips));
}

}  // namespace cb
