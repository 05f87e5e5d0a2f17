#include "meta/equipment/ui/equipment_chip_links.h"

#include "core/managers/unbuilt.h"
#include "meta/chips/chip.h"

namespace cb {

void EquipmentChipLinks::Listen(engine::Object*, ChipEquipped, std::function<void()>, std::function<void()>) {
    UNBUILT("chips");
}

void EquipmentChipLinks::StopListening(engine::Object*) { UNBUILT("chips"); }

bool EquipmentChipLinks::IsSlotUnlocked(EquipmentType, int32_t) {
    UNBUILT("chips");
    return false;
}

std::shared_ptr<Chip> EquipmentChipLinks::GetEquippedChip(EquipmentType, int32_t) {
    UNBUILT("chips");
    return nullptr;
}

std::vector<std::shared_ptr<Chip>> EquipmentChipLinks::EquippedChipsOf(EquipmentType) {
    UNBUILT("chips");
    return {};
}

std::vector<std::shared_ptr<Chip>> EquipmentChipLinks::Inventory() {
    UNBUILT("chips");
    return {};
}

EquipmentChipLinks::PresetBadges EquipmentChipLinks::BuildInventoryPresetBadgeMap() {
    UNBUILT("chips");
    return {};
}

bool EquipmentChipLinks::HasSameEffect(const Chip& a, const Chip& b) {
    return a.chipEffectDataId == b.chipEffectDataId;
}

bool EquipmentChipLinks::IsBetterOrEqual(const Chip&, const Chip&) {
    UNBUILT("chips");
    return false;
}

bool EquipmentChipLinks::HasSynthesisGroups() {
    UNBUILT("chips");
    return false;
}

void EquipmentChipLinks::ShowSynthesisPopup() { UNBUILT("chips"); }
void EquipmentChipLinks::CheckCompositionAvailableChips() { UNBUILT("chips"); }

engine::Task<bool> EquipmentChipLinks::UnlockSlotAsync(EquipmentType, int32_t) {
    UNBUILT("chips");
    co_return false;
}

bool EquipmentChipLinks::UnequipChip(EquipmentType, int32_t) {
    UNBUILT("chips");
    return false;
}

void EquipmentChipLinks::SetRowBlocked(ChipInventoryItem*, bool) { UNBUILT("chips"); }
void EquipmentChipLinks::SetRowAttention(ChipInventoryItem*, bool) { UNBUILT("chips"); }
void EquipmentChipLinks::SetRowPresetNumbers(ChipInventoryItem*, const std::string&) { UNBUILT("chips"); }
void EquipmentChipLinks::SetRowSelected(ChipInventoryItem*, bool) { UNBUILT("chips"); }
void EquipmentChipLinks::SetRowNewIcon(ChipInventoryItem*, bool) { UNBUILT("chips"); }
void EquipmentChipLinks::SetRowInactive(ChipInventoryItem*) { UNBUILT("chips"); }

void EquipmentChipLinks::SetSocketCallbacks(ChipSlotDisplay*, std::function<void()>, std::function<void()>) {
    UNBUILT("chips");
}
void EquipmentChipLinks::PlaySocketUnlockEffect(ChipSlotDisplay*) { UNBUILT("chips"); }

void EquipmentChipLinks::PlayIndicatorStay(ChipSlotIndicator*) { UNBUILT("chips"); }
void EquipmentChipLinks::PlayIndicatorSuccess(ChipSlotIndicator*, const std::shared_ptr<Chip>&) {
    UNBUILT("chips");
}

void EquipmentChipLinks::ShowChipDetail(const std::shared_ptr<Chip>&) { UNBUILT("chips"); }
void EquipmentChipLinks::HideChipDetail() { UNBUILT("chips"); }

bool EquipmentChipLinks::IsChipDetailOpen() {
    UNBUILT("chips");
    return false;
}

void EquipmentChipLinks::ShowAllChipStats() { UNBUILT("chips"); }
void EquipmentChipLinks::CreateTestChips() { UNBUILT("chips"); }
void EquipmentChipLinks::RemoveTestChips() { UNBUILT("chips"); }

}  // namespace cb
