// The value records that carry one hit through the damage calculator: every input of the unit
// formula, the outcome of a unit hit and of a minion hit. Plain values: copied, never shared.
#pragma once
#include <cstdint>

#include "core/data/shared_enums.h"
#include "engine/values/enum_names.h"

namespace cb {

// The looks of the floating numbers and short texts of a battle.
CB_ENUM(EDamageTextType, int32_t, Normal = 0, Critical = 1, Debuff = 2, Magic = 3, Fire = 4, Ice = 5,
        Poison = 6, Heal = 7, BaseDamage = 8, Defense = 9)

struct DamageCalculationData {
    EUnitType unitType = EUnitType::Marine;
    float baseAttackPower = 0;      // base attack plus the unit's equipment and relic race attack
    float attackMultiplier = 0;     // the unit's own damage coefficient from its parameter row
    float upgradeMultiplier = 1;    // bonus fraction of the unit's permanent level
    float percentageModifiers = 1;  // all percentage bonuses on a base of 1
    float criticalChance = 0;       // 0 to 1
    float criticalMultiplier = 1;
    float additionalDamage = 0;  // flat, after the multiplications
    float distanceMultiplier = 1;
    float heroUpgradeDamageBonus = 0;  // fractions
    float steampackDamageBonus = 0;

    DamageCalculationData() = default;
    DamageCalculationData(EUnitType unit, float attackPower, float multiplier)
        : unitType(unit), baseAttackPower(attackPower), attackMultiplier(multiplier) {}
};

struct DamageResult {
    float baseDamage = 0;   // before the critical factor and every final multiplier
    float finalDamage = 0;  // what to deal
    bool isCritical = false;
    DamageCalculationData calculationData;

    DamageResult() = default;
    DamageResult(float base, float final, bool critical, const DamageCalculationData& data)
        : baseDamage(base), finalDamage(final), isCritical(critical), calculationData(data) {}
};

struct MinionDamageResult {
    float baseDamage = 0;
    float finalDamage = 0;
    bool isCritical = false;
    int32_t minionId = 0;
    float distanceMultiplier = 1;
    float criticalChance = 0;  // a fraction
    float criticalMultiplier = 1;

    MinionDamageResult() = default;
    MinionDamageResult(float base, float final, bool critical, int32_t id, float distance, float chance,
                       float multiplier)
        : baseDamage(base),
          finalDamage(final),
          isCritical(critical),
          minionId(id),
          distanceMultiplier(distance),
          criticalChance(chance),
          criticalMultiplier(multiplier) {}
};

// A unit's critical chance (a probability) and the factor of a critical hit.
struct CriticalInfo {
    float chance = 0;
    float multiplier = 1;
};

}  // namespace cb
