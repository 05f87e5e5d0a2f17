/*
 * Defines four of the manager's getters for attack and effect values; each runs UNBUILT with the
 * tag "equipment" and returns 0, whatever its argument.
 */
#include "meta/equipment/equipment_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

float EquipmentManager::GetEquippedEffectValue(EEquipmentEffectType) const {
    UNBUILT("equipment");
    return 0;
}
float EquipmentManager::GetTotalEquipmentAttackPower() const {
    UNBUILT("equipment");
    return 0;
}
float EquipmentManager::GetUnitFamilyTwoDeployDamage(EUnitRaceType) const {
    UNBUILT("equipment");
    return 0;
}
float EquipmentManager::GetUnitSpecificAttackBonus(EUnitType) const {
    UNBUILT("equipment");
    return 0;
}

}  // namespace cb
