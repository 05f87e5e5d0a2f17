/*
 * Turns a card effect of the Dragoon's block into one call on the Dragoon. The checks run first,
 * then common kinds are turned away, and what remains goes to a single switch. Card numbers are
 * passed on without dividing by 100, so any conversion is up to the hooks.
 */
#include "battle/units/effects/dragoon_effect_processor.h"

#include "battle/units/dragoon/dragoon_controller.h"
#include "battle/units/effects/card_effect_processors.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {
constexpr uint32_t kCommonLast = 99;
// The block is wider than the set of kinds with a case, so a new Dragoon kind up to 799 needs a
// case but no change here.
constexpr uint32_t kDragoonFirst = 700;
constexpr uint32_t kDragoonLast = 799;

}  // namespace

// Common kinds count as supported although ProcessCardEffect returns false for them. A caller must
// therefore go by the result of ProcessCardEffect and not by this answer.
bool DragoonEffectProcessor::SupportsEffect(ECardEffectType effectType) const {
    return InRange(effectType, 0, kCommonLast) || InRange(effectType, kDragoonFirst, kDragoonLast);
}

bool DragoonEffectProcessor::CanApplyEffect(const CardEffectData& effectData,
                                            UnitController* targetUnit) const {
    // The target test also covers null, since a dynamic_cast of a null pointer gives null.
    return LiveUnitOf<DragoonController>(targetUnit) && SupportsEffect(effectData.effectType);
}

bool DragoonEffectProcessor::ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) {
    if (!CanApplyEffect(effectData, targetUnit)) return false;
    // The common block reaches the Dragoon but has no rule for it.
    if (InRange(effectData.effectType, 0, kCommonLast)) return false;
    // The static_cast relies on CanApplyEffect, which has already proved by dynamic_cast that the
    // target is a Dragoon. Moving this call above that check would make the cast undefined for
    // other units.
    return ProcessDragoonEffect(effectData, static_cast<DragoonController*>(targetUnit));
}

bool DragoonEffectProcessor::ProcessDragoonEffect(const CardEffectData& effect, DragoonController* dragoon) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::DragoonIncreaseLaserDuration:
            // A card value of 20 reaches the hook as 20, not as 0.2.
            dragoon->IncreaseLaserDuration(v);
            return true;
        case ECardEffectType::DragoonDecreaseLaserCooldown:
            dragoon->DecreaseLaserCooldown(v);
            return true;
        case ECardEffectType::DragoonDecreaseLaserInterval:
            dragoon->DecreaseLaserInterval(v);
            return true;
        case ECardEffectType::DragoonStackDamageOnSameTarget:
            dragoon->EnableSameTargetDamageStack(v);
            return true;
        case ECardEffectType::DragoonStackDamageOnTargetSwitch:
            dragoon->EnableTargetSwitchDamageStack(v);
            return true;
        case ECardEffectType::DragoonIncreaseRefractionCount:
            // Refraction count, auxiliary laser and the stats boost are the cases that take a
            // whole number, so they convert the float through SaturatingCast; the other cases pass
            // it unchanged.
            dragoon->IncreaseRefractionCount(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::DragoonAddAuxiliaryLaser:
            dragoon->EnableAuxiliaryLaser(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::DragoonIncreaseStatsOnDamage:
            dragoon->EnableStatsBoostOnAttack(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::DragoonTriggerExplosionOnDamage:
            dragoon->EnableExplosionOnDamage(v);
            return true;
        case ECardEffectType::DragoonSpawnBlizzardOnTarget:
            dragoon->EnableMiniBlizzardOnTarget(v);
            return true;
        case ECardEffectType::DragoonIncreaseLaserDamage:
            dragoon->IncreaseLaserDamage(v);
            return true;
        case ECardEffectType::DragoonAddVulnerabilityOnHit:
            dragoon->EnableVulnerabilityOnHit(v);
            return true;
        case ECardEffectType::DragoonPullEnemiesWithRefraction:
            dragoon->EnableRefractionPull(v);
            return true;
        case ECardEffectType::DragoonRefractionExplosion:
            dragoon->EnableRefractionExplosion(v);
            return true;
        case ECardEffectType::DragoonTriggerMiniLightningOnMainHit:
            dragoon->EnableMiniLightningOnMainHit(v);
            return true;
        default:
            // The refraction card without behaviour (705) and the block's unused kinds change nothing.
            return false;
    }
}

}  // namespace cb
