/*
 * Applies a card effect to a NinjaController through a single switch, with one call on the
 * controller for each handled kind. CanApplyEffect is the gate for both the target and the kind,
 * and ProcessCardEffect relies on it for its cast. Of the common kinds only the two damage ones
 * pass, so the others are refused before the switch. A true result says that a hook was called,
 * not that the unit changed.
 */
#include "battle/units/effects/ninja_effect_processor.h"

#include "battle/units/effects/card_effect_processors.h"
#include "battle/units/ninja/ninja_controller.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {

constexpr uint32_t kNinjaFirst = 1000;
constexpr uint32_t kNinjaLast = 1013;

// The halves are settled first, so the conversion receives a whole number: 2.5 gives 2, 3.5 gives
// 4 and 2.6 gives 3. A plain cast would cut 2.6 down to 2.
int32_t Nearest(float v) { return engine::RoundToInt<int32_t>(engine::RoundHalfEven(v)); }

}  // namespace

bool NinjaEffectProcessor::SupportsEffect(ECardEffectType effectType) const {
    // The two common kinds are named one by one, since a range over the common block would also
    // admit kinds that have no case in the switch.
    return effectType == ECardEffectType::CommonIncreaseDamage ||
           effectType == ECardEffectType::CommonDecreaseDamage ||
           InRange(effectType, kNinjaFirst, kNinjaLast);
}

bool NinjaEffectProcessor::CanApplyEffect(const CardEffectData& effectData,
                                          UnitController* targetUnit) const {
    return LiveUnitOf<NinjaController>(targetUnit) && SupportsEffect(effectData.effectType);
}

bool NinjaEffectProcessor::ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) {
    if (!CanApplyEffect(effectData, targetUnit)) return false;
    // static_cast makes no runtime check, so it must stay behind the CanApplyEffect test that has
    // just accepted the target as a NinjaController.
    auto* ninja = static_cast<NinjaController*>(targetUnit);
    const float v = effectData.effectValue;
    switch (effectData.effectType) {
        case ECardEffectType::CommonIncreaseDamage:
            ninja->ModifyDamageMultiplier(v / 100);
            return true;
        case ECardEffectType::CommonDecreaseDamage:
            ninja->ModifyDamageMultiplier(-v / 100);
            return true;
        case ECardEffectType::NinjaAddMainAttack:
            ninja->IncreaseCardShadowCloneCount(Nearest(v));
            return true;
        case ECardEffectType::NinjaIncreaseExtraAttackLimit:
            ninja->SetExtraAttackLimit(Nearest(v));
            return true;
        case ECardEffectType::NinjaThrowShurikenAfterAttack:
            // The value only acts as an on or off choice: 30 gives a chance of 1, not 0.3, and 0
            // or less gives 0.
            ninja->SetShurikenThrowChance(v > 0 ? 1 : 0);
            return true;
        case ECardEffectType::NinjaShurikenSplitChance:
            ninja->SetShurikenSplitChance(v / 100);
            return true;
        case ECardEffectType::NinjaEnemyHealthBasedDamage:
            ninja->SetEnemyHealthBasedDamageMax(v);
            return true;
        case ECardEffectType::NinjaAddExplosionOnAttack:
            // A value of 0 or less still makes the call, with false, and is reported as applied.
            ninja->SetExplosionOnAttack(v > 0);
            return true;
        case ECardEffectType::NinjaIncreaseExplosionRadius:
            ninja->SetExplosionRadiusBonus(v);
            return true;
        case ECardEffectType::NinjaIncreaseExplosionDamage:
            ninja->SetExplosionDamageBonus(v);
            return true;
        case ECardEffectType::NinjaIncreaseCriticalChance:
            // Passed on unscaled: 15 arrives as 15, whereas the split chance above arrives as
            // 0.15.
            ninja->SetCriticalChanceBonus(v);
            return true;
        case ECardEffectType::NinjaAddWeaknessDebuff:
            ninja->SetWeaknessDebuff(v > 0);
            return true;
        case ECardEffectType::NinjaIncreaseAllShurikenSplitChance:
            ninja->SetAllShurikenSplitBonus(v);
            return true;
        case ECardEffectType::NinjaIncreaseDamageOnKill:
            ninja->SetDamageOnKillMax(v);
            return true;
        case ECardEffectType::NinjaPlaceFloatingMineOnAttack:
            // Reported as applied; no strike places the mine, so the card table offers none of it.
            ninja->SetFloatingMineOnAttack(v > 0);
            return true;
        case ECardEffectType::NinjaCreateWrathLightningOnAttackPercent:
            ninja->SetWrathLightningOnKill(v);
            return true;
        default:
            return false;
    }
}

}  // namespace cb
