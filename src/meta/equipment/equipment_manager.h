// The player's equipped items and what they add in battle. Only what the battle and the lobby read
// is declared so far.
#pragma once
#include <cstdint>
#include <memory>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/values/enum_names.h"

namespace cb {

class Equipment;

CB_ENUM(EEquipmentEffectType, int32_t, None = 0, UnitFamilyTwoDeployDamageHuman = 1,
        UnitFamilyTwoDeployDamageMachine = 2, UnitFamilyTwoDeployDamageAlien = 3,
        UnitFamilyTwoDeployDamageNature = 4, UnitFamilyTwoDeployDamageAncient = 5, NormalEliteStageDamage = 6,
        HumanTypeThroughDamage = 7, MachineTypeThroughDamage = 8, AlienTypeThroughDamage = 9,
        NatureTypeThroughDamage = 10, AncientTypeThroughDamage = 11, CurrentPartBonusStatAdd = 12,
        Level18AllUnitCooldown = 13, CardChoiceAdd = 14, NormalEliteStageExpAdd = 15,
        HighestStarUnitCooldown = 16)

class EquipmentManager : public BaseManager {
public:
    float GetEquippedEffectValue(EEquipmentEffectType type) const;
    float GetTotalEquipmentAttackPower() const;
    float GetUnitFamilyTwoDeployDamage(EUnitRaceType race) const;  // percent
    float GetUnitSpecificAttackBonus(EUnitType unitType) const;
    // Whether some equipped item can be enhanced now.
    bool CheckAvailableEnhancements() const {
        UNBUILT("equipment");
        return false;
    }
    std::shared_ptr<Equipment> GetEquippedItem(EquipmentType) const {
        UNBUILT("equipment");
        return nullptr;
    }
};

}  // namespace cb
