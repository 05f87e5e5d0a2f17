// The chips that the wallet's reward tokens make.
#include "meta/chips/chip_manager.h"

namespace cb {

// Gives null and adds nothing when no row can be drawn for the rarity.
std::shared_ptr<Chip> ChipManager::AddRewardChip(EChipRarityType rarity) {
    const ChipEffectData* row = SelectRandomEffect(rarity);
    if (!row) return nullptr;
    ChipPtr chip = MakeChip(*row, rarity);
    AddToInventory(chip, false, EChipAcquireSource::StageDrop);
    return chip;
}

std::shared_ptr<Chip> ChipManager::AddRewardChipById(int32_t chipEffectDataId) {
    ChipPtr chip = CreateChipByID(chipEffectDataId, 1);
    if (chip) AddToInventory(chip, false, EChipAcquireSource::StageDrop);
    return chip;
}

// Starts the save without waiting for it, so the caller learns nothing of its outcome; if a save
// is already running, this one returns at once.
void ChipManager::SaveRewardChips() { SaveChipDataAsync().Forget(); }

}  // namespace cb
