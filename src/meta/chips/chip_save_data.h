// The saved "chips" document: the chips in every socket, the inventory stacks in order, and which
// sockets are open. The same entry form makes up the chip part of a loadout preset.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

struct ChipItemSaveData {
    std::string chipId;
    int32_t chipEffectDataId = 0;
    int32_t rarity = 0;
    float effectValue = 0;  // 0 in the document (the row gives it); the chip's value in a preset
    int32_t quantity = 1;
    bool isLocked = false;
    FIELDS(chipId, chipEffectDataId, rarity, effectValue, quantity, isLocked)
};

struct EquippedChipSaveData {
    int32_t equipmentType = 0;
    int32_t slotIndex = 0;
    std::optional<ChipItemSaveData> chip;
    FIELDS(equipmentType, slotIndex, chip)
};

struct ChipSlotUnlockSaveData {
    int32_t equipmentType = 0;
    int32_t slotIndex = 0;
    bool isUnlocked = false;
    FIELDS(equipmentType, slotIndex, isUnlocked)
};

struct ChipSaveDataType {
    std::vector<std::optional<EquippedChipSaveData>> equippedChips;
    std::vector<std::optional<ChipItemSaveData>> inventoryChips;
    std::vector<std::optional<ChipSlotUnlockSaveData>> unlockedSlots;
    FIELDS(equippedChips, inventoryChips, unlockedSlots)
};

// The chip part of a loadout preset, kept by the preset service under the key "chip".
struct ChipPresetData {
    std::optional<std::vector<EquippedChipSaveData>> equippedChips = std::vector<EquippedChipSaveData>{};
    FIELDS(equippedChips)

    // New entries with their slot, index, id, row, rarity, quantity and lock; effect values 0,
    // so the copy matches by row and rarity alone.
    std::shared_ptr<ChipPresetData> DeepCopy() const;
};

}  // namespace cb
