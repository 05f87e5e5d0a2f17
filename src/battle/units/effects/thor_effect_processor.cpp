/*
 * Routes a card effect to one of two switches, one for the common kinds and one for Thor's own,
 * and each handled case makes a single call on the ThorController. ProcessCardEffect first passes
 * CanApplyEffect, which covers both the target and the two id blocks, so the private methods can
 * take a typed, non-null pointer for granted. Their bool travels back unchanged to the caller:
 * false means that no hook was called.
 */
#include "battle/units/effects/thor_effect_processor.h"

#include "battle/units/effects/card_effect_processors.h"
#include "battle/units/thor/thor_controller.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {
// The unnamed namespace keeps this constant local to the file, which matters because other
// processors use the same name, in the Turret's case with a different bound.
constexpr uint32_t kCommonLast = 6;
constexpr uint32_t kThorFirst = 1100;
constexpr uint32_t kThorLast = 1120;

}  // namespace

bool ThorEffectProcessor::SupportsEffect(ECardEffectType effectType) const {
    return InRange(effectType, 0, kCommonLast) || InRange(effectType, kThorFirst, kThorLast);
}

bool ThorEffectProcessor::CanApplyEffect(const CardEffectData& effectData, UnitController* targetUnit) const {
    return LiveUnitOf<ThorController>(targetUnit) && SupportsEffect(effectData.effectType);
}

bool ThorEffectProcessor::ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) {
    if (!CanApplyEffect(effectData, targetUnit)) return false;
    // Needs no check of its own, since CanApplyEffect has already matched the target against
    // ThorController; moving the cast above that test would lose the guarantee.
    auto* thor = static_cast<ThorController*>(targetUnit);
    if (InRange(effectData.effectType, 0, kCommonLast)) return ProcessCommonEffect(effectData, thor);
    // No second range test is needed: SupportsEffect admits two blocks and the common one has just
    // been handled. If a third block is ever admitted there, it would land in this call and needs
    // its own branch.
    return ProcessThorSpecificEffect(effectData, thor);
}

bool ThorEffectProcessor::ProcessCommonEffect(const CardEffectData& effect, ThorController* thor) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::CommonIncreaseDamage:
            thor->ModifyDamageMultiplier(v / 100);
            return true;
        case ECardEffectType::CommonDecreaseDamage:
            thor->ModifyDamageMultiplier(-v / 100);
            return true;
        case ECardEffectType::CommonIncreaseAttackSpeed:
            thor->ModifyAttackSpeed(v / 100);
            return true;
        case ECardEffectType::CommonDecreaseCooltime:
            // The value is neither divided nor negated, because this hook counts acceleration
            // upwards: 20 arrives as 20. Thor's own acceleration kind calls the same hook on the
            // same scale.
            thor->IncreaseCooldownAcceleration(v);
            return true;
        case ECardEffectType::CommonAddKnockback:
            thor->EnableKnockback(1);
            return true;
        case ECardEffectType::CommonIncreaseKnockback:
            // Strength is 1 plus the share, so 50 sends 1.5 and a negative value such as -20 sends
            // 0.8.
            thor->EnableKnockback(1 + v / 100);
            return true;
        default:  // the cooldown increase does not apply to Thor
            // SupportsEffect still says true for a common kind that ends here, so callers must
            // look at the result of ProcessCardEffect to learn whether it took effect.
            return false;
    }
}

bool ThorEffectProcessor::ProcessThorSpecificEffect(const CardEffectData& effect, ThorController* thor) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::ThorIncreaseHammerBounceCount:
            thor->AddHammerBounceCount(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::ThorIncreaseChargingTime:
            thor->AddChargingTime(v);
            return true;
        case ECardEffectType::ThorChargingTimeBasedExplosionRadius:
            // The flag is the whole message and the card value is dropped. In this switch each
            // hook with such a flag receives true, so no card handled here turns a feature off.
            thor->EnableChargingTimeBasedExplosion(true);
            return true;
        case ECardEffectType::ThorIncreaseCooldownAcceleration:
            thor->IncreaseCooldownAcceleration(v);
            return true;
        case ECardEffectType::ThorCreateLightningFieldAfterExplosion:
            thor->EnableLightningFieldAfterExplosion(true, v);
            return true;
        case ECardEffectType::ThorCreateWrathLightningOnHit:
            // The integer conversion serves the hooks that take a whole number; the field and
            // rupture hooks with the same flag take the float directly.
            thor->EnableWrathLightningOnHit(true, engine::SaturatingCast(v));
            return true;
        case ECardEffectType::ThorIncreaseExplosionRadiusAndParalysis:
            thor->IncreaseExplosionRadiusAndEnableParalysis(v);
            return true;
        case ECardEffectType::ThorIncreaseLightningFieldDamage:
            thor->IncreaseLightningFieldDamage(v);
            return true;
        case ECardEffectType::ThorIncreaseLightningFieldDuration:
            thor->IncreaseLightningFieldDuration(v);
            return true;
        case ECardEffectType::ThorIncreaseLightningFieldSizeAndReduceOuterDamage:
            thor->IncreaseHammerExplosionRadiusAndReduceOuterDamage(v);
            return true;
        case ECardEffectType::ThorCreateWrathLightningWhileCharging:
            thor->EnableWrathLightningWhileCharging(true, engine::SaturatingCast(v));
            return true;
        case ECardEffectType::ThorCreateRefractionLaserWhileCharging:
            thor->EnableRefractionLaserWhileCharging(true, engine::SaturatingCast(v));
            return true;
        case ECardEffectType::ThorCreateWrathLightningFromField:
            thor->EnableWrathLightningFromField(true, v);
            return true;
        case ECardEffectType::ThorCreateMiniLightningOnAttack:
            thor->EnableMiniLightningOnAttack(true, engine::SaturatingCast(v));
            return true;
        case ECardEffectType::ThorCreateRuptureLaserOnHit:
            thor->EnableRuptureLaserOnHit(true, v);
            return true;
        case ECardEffectType::ThorIncreaseAttackRadius:
            thor->IncreaseAttackRadius(v);
            return true;
        case ECardEffectType::ThorSameTargetStackDamage:
            // The step per stack is a constant of ThorController and the card supplies only the
            // second argument, so a card with another value changes that argument and leaves the
            // step alone.
            thor->EnableSameTargetStackDamage(ThorController::SAME_TARGET_STACK_STEP_PERCENT, v);
            return true;
        case ECardEffectType::ThorIncreaseAttackDuration:
            thor->IncreaseAttackDuration(v);
            return true;
        case ECardEffectType::ThorIncreaseDamageInterval:
            thor->IncreaseDamageInterval(v);
            return true;
        case ECardEffectType::ThorCreateWrathLightningWhileAttacking:
            thor->EnableCreateWrathLightningWhileAttacking();
            return true;
        case ECardEffectType::ThorCombineWithSnowball:
            // Neither this kind nor the one above reads the value, so a card value of 0 applies
            // them just the same.
            thor->CombineWithSnowball();
            return true;
        default:
            return false;
    }
}

}  // namespace cb
