// The saved "equipment" document: the worn item of each slot, the inventory in order and each
// slot's enhancement level. The same item form carries the items of a loadout preset.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

class Equipment;

struct BonusOptionSaveData {
    int32_t statType = 0;  // an EquipmentBonusType value
    float value = 0;
    FIELDS(statType, value)
};

struct EquipmentItemSaveData {
    // Items written before the line list existed carry only the two legacy lines.
    static constexpr int32_t kCurrentSaveVersion = 2;

    std::string equipmentId;
    int32_t rarity = 0;
    int32_t equipmentType = 0;
    int32_t tier = 0;
    float attackPower = 0;
    int32_t bonusType = 0;
    float bonusValue = 0;
    int32_t secondaryBonusType = 0;
    float secondaryBonusValue = 0;
    std::string iconPath;
    int32_t quantity = 1;
    bool isLocked = false;
    int32_t accumulatedRefineCost = 0;
    int32_t saveVersion = 0;
    std::vector<std::optional<BonusOptionSaveData>> bonusOptions;
    int32_t effectType = 0;
    int32_t effectId = 0;
    int32_t accumulatedPromotionStone = 0;
    FIELDS(equipmentId, rarity, equipmentType, tier, attackPower, bonusType, bonusValue, secondaryBonusType,
           secondaryBonusValue, iconPath, quantity, isLocked, accumulatedRefineCost, saveVersion,
           bonusOptions, effectType, effectId, accumulatedPromotionStone)
};

struct EquippedEquipmentSaveData {
    int32_t equipmentType = 0;
    std::optional<EquipmentItemSaveData> equipment;
    FIELDS(equipmentType, equipment)
};

struct EquipmentEnhancementSaveData {
    int32_t equipmentType = 0;
    int32_t enhancementLevel = 0;
    FIELDS(equipmentType, enhancementLevel)
};

struct EquipmentSaveDataType {
    std::vector<std::optional<EquippedEquipmentSaveData>> equippedEquipments;
    std::vector<std::optional<EquipmentItemSaveData>> inventoryEquipments;
    std::vector<std::optional<EquipmentEnhancementSaveData>> enhancementData;
    FIELDS(equippedEquipments, inventoryEquipments, enhancementData)
};

struct EquipmentSaveConvert {
    // Every line in order, None lines included.
    static std::vector<std::optional<BonusOptionSaveData>> ToBonusOptionSaveData(const Equipment* equipment);
    // The item's lines and effect from a saved item (the line list, or the two legacy lines).
    static void ApplyBonusOptions(Equipment& equipment, const EquipmentItemSaveData& saveData);
    static std::vector<std::optional<BonusOptionSaveData>> CloneBonusOptionSaveData(
        const std::vector<std::optional<BonusOptionSaveData>>& source);
};

// What a loadout preset keeps of the equipment: a snapshot of each worn real item.
struct EquipmentPresetData {
    std::vector<EquippedEquipmentSaveData> equippedEquipments;
    FIELDS(equippedEquipments)

    // New entries and item snapshots: the icon path left empty and the quantity at 1.
    std::shared_ptr<EquipmentPresetData> DeepCopy() const;
};

}  // namespace cb
