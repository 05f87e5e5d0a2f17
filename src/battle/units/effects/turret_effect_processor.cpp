/*
 * Applies card effects to a TurretController by way of two switches, chosen by the id block of the
 * kind. Both blocks are admitted at their full width, though the switches cover only some of the
 * ids, so an admitted kind can still come back as false. ProcessCardEffect settles the type of the
 * target first, then works on its own copy of the effect for the check and the dispatch.
 */
#include "battle/units/effects/turret_effect_processor.h"

#include "battle/units/effects/card_effect_processors.h"
#include "battle/units/turret/turret_controller.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {
constexpr uint32_t kCommonLast = 99;
constexpr uint32_t kTurretFirst = 200;
constexpr uint32_t kTurretLast = 299;
// Used when a burn card brings no positive duration of its own.
constexpr float kDefaultBurnSeconds = 3;

}  // namespace

bool TurretEffectProcessor::SupportsEffect(ECardEffectType effectType) const {
    // Ids 100 to 199 lie between the two blocks and are refused, as is anything from 300 up.
    return InRange(effectType, 0, kCommonLast) || InRange(effectType, kTurretFirst, kTurretLast);
}

bool TurretEffectProcessor::CanApplyEffect(const CardEffectData& effectData,
                                           UnitController* targetUnit) const {
    return LiveUnitOf<TurretController>(targetUnit) && SupportsEffect(effectData.effectType);
}

bool TurretEffectProcessor::ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) {
    auto* turret = dynamic_cast<TurretController*>(targetUnit);
    // A null target and a unit of another class both end here, so the code below can use the
    // pointer without a further null test.
    if (!turret) return false;
    const CardEffectData copy = effectData;
    if (!CanApplyEffect(copy, targetUnit)) return false;
    if (InRange(copy.effectType, 0, kCommonLast)) return ProcessCommonEffect(copy, turret);
    // Whatever passed the check and is not common belongs to the Turret's block, so a plain call
    // is enough as long as SupportsEffect admits just these two ranges.
    return ProcessTurretSpecificEffect(copy, turret);
}

// The Turret's cooldown hook adds seconds: a decrease card passes a negative share.
bool TurretEffectProcessor::ProcessCommonEffect(const CardEffectData& effect, TurretController* turret) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::CommonIncreaseDamage:
            turret->ModifyDamageMultiplier(v / 100);
            return true;
        case ECardEffectType::CommonDecreaseDamage:
            turret->ModifyDamageMultiplier(-v / 100);
            return true;
        case ECardEffectType::CommonDecreaseCooltime:
            // A value of 50 sends -0.5 and the increase kind below sends 0.5, so equal cards of
            // both kinds pass amounts that cancel out.
            turret->ModifyCooldown(-v / 100);
            return true;
        case ECardEffectType::CommonIncreaseCooltime:
            turret->ModifyCooldown(v / 100);
            return true;
        default:
            return false;
    }
}

bool TurretEffectProcessor::ProcessTurretSpecificEffect(const CardEffectData& effect,
                                                        TurretController* turret) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::TurretIncreaseMissileCount:
            turret->ModifyMissileCount(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::TurretDecreaseMissileCount:
            // The sign is turned after the conversion, so the card table states a positive count
            // for a removal: 2 sends -2.
            turret->ModifyMissileCount(-engine::SaturatingCast(v));
            return true;
        case ECardEffectType::TurretIncreaseExplosionRadius:
            turret->ModifyExplosionRadius(v / 100);
            return true;
        case ECardEffectType::TurretAddSmallMissile:
            turret->ModifySmallMissileCount(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::TurretSmallMissileExplosion:
            // Sent as a raw percentage, whereas the chain chance further down is divided: a card
            // value of 25 arrives here as 25 and there as 0.25.
            turret->SetSmallMissileExplosionChance(v);
            return true;
        case ECardEffectType::TurretAddIgniteEffect:
            turret->AddIgniteEffect();
            return true;
        case ECardEffectType::TurretIncreaseIgniteDamage:
            turret->ModifyIgniteDamageMultiplier(v / 100);
            return true;
        case ECardEffectType::TurretIncreaseDirectDamage:
            turret->ModifyDirectDamageMultiplier(v / 100);
            return true;
        case ECardEffectType::TurretAddExplosionOnHit:
            turret->EnableExplosionOnHit();
            return true;
        case ECardEffectType::TurretModifyDamagePercentage:
            // This hook receives a whole factor, not a share: 30 sends 1.3, -20 sends 0.8 and 0
            // sends 1. The multiplier hooks above get only the v / 100 part.
            turret->ModifyDamagePercentage(1 + v / 100);
            return true;
        case ECardEffectType::TurretAddBurnAfterExplosion:
            // A value of 5 burns for 5 seconds, while 0 or a negative value falls back to the
            // default of 3, so a card cannot ask for a burn of no length.
            turret->EnableBurnAfterExplosion(v > 0 ? v : kDefaultBurnSeconds);
            return true;
        case ECardEffectType::TurretSmallMissileChain:
            turret->SetSmallMissileChainChance(v / 100);
            return true;
        case ECardEffectType::TurretAddIgniteOnPath:
            turret->EnableIgniteOnPath();
            return true;
        case ECardEffectType::TurretTriggerLightningOnKill:
            turret->EnableLightningOnKill(v);
            return true;
        case ECardEffectType::TurretDamageOnPath:
            turret->EnableDamageOnPath();
            return true;
        case ECardEffectType::TurretCreateWhirlpoolOnExplosion:
            turret->EnableWhirlpoolOnExplosion();
            return true;
        default:
            return false;
    }
}

}  // namespace cb
