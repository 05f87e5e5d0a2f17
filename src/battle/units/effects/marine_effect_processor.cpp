/*
 * Turns one card effect into at most one modifier call on a MarineController and reports through
 * the bool whether a call was made. ProcessCardEffect vets the target and the kind through
 * CanApplyEffect, then picks one of two switches by the numeric block the kind falls in. The
 * accepted range is wider than the two blocks that have a switch, so a true from SupportsEffect or
 * CanApplyEffect does not promise that the effect gets applied. The class itself keeps no state
 * between calls.
 */
#include "battle/units/effects/marine_effect_processor.h"

#include "battle/units/effects/card_effect_processors.h"
#include "battle/units/marine/marine_controller.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {
constexpr uint32_t kCommonLast = 6;
// Upper end of what SupportsEffect admits. Kinds 50 and 150 pass that test, yet they lie in
// neither block with a switch, and ProcessCardEffect answers false for them.
constexpr uint32_t kAcceptedLast = 199;
constexpr uint32_t kMarineFirst = 100;
constexpr uint32_t kMarineLast = 117;

}  // namespace

bool MarineEffectProcessor::SupportsEffect(ECardEffectType effectType) const {
    return InRange(effectType, 0, kAcceptedLast);
}

bool MarineEffectProcessor::CanApplyEffect(const CardEffectData& effectData,
                                           UnitController* targetUnit) const {
    return LiveUnitOf<MarineController>(targetUnit) && SupportsEffect(effectData.effectType);
}

bool MarineEffectProcessor::ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) {
    // The cast yields null for a null target as well as for a unit of another class, so both leave
    // here before effectData is read.
    auto* marine = dynamic_cast<MarineController*>(targetUnit);
    if (!marine) return false;
    // The check, the dispatch and the switch all read this local copy, so they agree on one set of
    // values even if the object behind the reference changes during the call.
    const CardEffectData copy = effectData;
    if (!CanApplyEffect(copy, targetUnit)) return false;
    if (InRange(copy.effectType, 0, kCommonLast)) return ProcessCommonEffect(copy, marine);
    if (InRange(copy.effectType, kMarineFirst, kMarineLast)) return ProcessMarineSpecificEffect(copy, marine);
    return false;
}

bool MarineEffectProcessor::ProcessCommonEffect(const CardEffectData& effect, MarineController* marine) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::CommonIncreaseDamage:
            // The card value is a percentage and the hook receives a share: 15 becomes 0.15, while
            // the decrease kind below sends -0.15 to the same hook.
            marine->ModifyDamageMultiplier(v / 100);
            return true;
        case ECardEffectType::CommonDecreaseDamage:
            marine->ModifyDamageMultiplier(-v / 100);
            return true;
        case ECardEffectType::CommonIncreaseAttackSpeed:
            marine->ModifyAttackSpeed(v / 100);
            return true;
        case ECardEffectType::CommonAddKnockback:
            marine->EnableKnockback(1);
            return true;
        case ECardEffectType::CommonIncreaseKnockback:
            // The base strength of 1 is part of the sum: 50 sends 1.5, and 0 sends the same 1 as
            // the plain knockback kind, which ignores its value.
            marine->EnableKnockback(1 + v / 100);
            return true;
        default:
            return false;
    }
}

bool MarineEffectProcessor::ProcessMarineSpecificEffect(const CardEffectData& effect,
                                                        MarineController* marine) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::MarineIncreaseProjectileCount:
        // Both kinds end in one call, so for equal values the hero cannot tell which of them
        // arrived.
        case ECardEffectType::MarineIncreaseProjectileCountOnly:
            marine->ModifyProjectileCount(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::MarineAddAuxiliaryProjectile:
            marine->EnableAuxiliaryProjectiles();
            return true;
        case ECardEffectType::MarineIncreasePenetration:
            marine->ModifyPenetration(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::MarineIncreaseSteampackDuration:
            marine->IncreaseSteampackDuration();
            return true;
        case ECardEffectType::MarineDecreaseSteampackTrigger:
            marine->DecreaseSteampackTrigger();
            return true;
        case ECardEffectType::MarineIncreaseSteampackEffect:
            marine->EnableSteampackEffect();
            return true;
        case ECardEffectType::MarineTriggerStormOnKill:
            // The value goes on unscaled, here and in the other float calls of this switch: 15
            // arrives as 15, not as 0.15.
            marine->EnableStormTriggerOnHit(v);
            return true;
        case ECardEffectType::MarineIncreasePenetrationBasic:
            marine->ModifyBasicPenetration(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::MarineAddExplosionOnHit:
            marine->EnableExplosionOnHit(v);
            return true;
        case ECardEffectType::MarineAddAuxiliaryOnHit:
            marine->EnableAuxiliaryOnHit(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::MarineIncreaseExplosionRadius:
            marine->ModifyExplosionRadius(v);
            return true;
        case ECardEffectType::MarineAddProjectileReflection:
            marine->AddProjectileReflection(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::MarineChangeDamageToMachine:
            marine->ChangeDamageTypeToMachine();
            return true;
        case ECardEffectType::MarineIncreaseExplosionDamageAndChance:
            marine->IncreaseExplosionDamageAndChance(v);
            return true;
        case ECardEffectType::MarineTriggerRuptureOnHit:
            marine->EnableRuptureOnHit(v);
            return true;
        case ECardEffectType::MarineAddDisruptOnHit:
            marine->EnableDisruptOnHit(v);
            return true;
        default:
            return false;
    }
}

}  // namespace cb
