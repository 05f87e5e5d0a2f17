// The gear that the wallet's reward tokens make.
#include "meta/equipment/equipment_manager.h"

namespace cb {

std::shared_ptr<Equipment> EquipmentManager::AddRewardEquipment(EquipmentRarity rarity, EquipmentType slot,
                                                                EquipmentTier tier, bool autoSave) {
    EquipmentPtr piece = CreateEquipment(rarity, slot, tier);
    if (piece) AddToInventory(piece, autoSave);
    return piece;
}

void EquipmentManager::SaveRewardEquipment() { SaveEquipmentDataAsync().Forget(); }

}  // namespace cb
