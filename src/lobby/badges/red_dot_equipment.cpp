// The equipment badges: a slot lights when the inventory holds a stronger item for it, and the
// workshop's promotion badge of a slot when its worn item can be promoted and paid for.
#include "engine/values/composite_format.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/equipment/equipment_manager.h"

namespace cb {

void RedDotManager::CheckEquipmentUpgradeAvailability() {
    auto equipment = Managers::Find<EquipmentManager>();
    if (!equipment) return;
    bool any = false;
    for (EquipmentType slot : EquipmentManager::CachedEquipmentTypes()) {
        const bool better = equipment->HasBetterEquipmentInInventory(slot);
        SetRedDotActive(engine::Compose("Lobby.Character.Equipment.{0}", slot), better);
        any = any || better;
    }
    SetRedDotActive("Lobby.Character.Equipment", any);
}

void RedDotManager::CheckEquipmentPromotionAvailability() {
    auto equipment = Managers::Find<EquipmentManager>();
    if (!equipment) return;
    for (const auto& [slot, item] : equipment->EquippedItems())
        SetRedDotActive(engine::Compose("Lobby.Character.Workshop.Promotion.{0}", slot),
                        equipment->CanPromoteType(slot));
}

}  // namespace cb
