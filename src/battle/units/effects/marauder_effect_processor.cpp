/*
 * Turns a card effect into one call on a Marauder. ProcessCardEffect tests the unit kind, takes a
 * copy of the effect, checks it together with the target's state, and then runs the common switch
 * or the Marauder's own. Multipliers and the explosion radius get the number as a share, while
 * ranges, the pull and the buckshot damage get it raw. Nothing is remembered between calls.
 */
#include "battle/units/effects/marauder_effect_processor.h"

#include "battle/units/effects/card_effect_processors.h"
#include "battle/units/marauder/marauder_controller.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {
constexpr uint32_t kCommonLast = 99;
constexpr uint32_t kMarauderFirst = 500;
// Inclusive, so 518 is accepted and 519 refused. A later kind needs this limit raised too, or its
// case is never reached.
constexpr uint32_t kMarauderLast = 518;
// Step and maximum of the hit count bonus are fixed here; the card's own number does not affect
// them.
constexpr float kHitCountStep = 0.2f;
constexpr float kHitCountMax = 2;

}  // namespace

bool MarauderEffectProcessor::SupportsEffect(ECardEffectType effectType) const {
    return InRange(effectType, 0, kCommonLast) || InRange(effectType, kMarauderFirst, kMarauderLast);
}

bool MarauderEffectProcessor::CanApplyEffect(const CardEffectData& effectData,
                                             UnitController* targetUnit) const {
    // A dead Marauder, or one being destroyed, is refused here even for a supported kind, so cards
    // do not change a unit on its way out.
    return LiveUnitOf<MarauderController>(targetUnit) && SupportsEffect(effectData.effectType);
}

bool MarauderEffectProcessor::ProcessCardEffect(const CardEffectData& effectData,
                                                UnitController* targetUnit) {
    auto* marauder = dynamic_cast<MarauderController*>(targetUnit);
    // Leaves before the copy below, so a target of another kind does not cost a copy of the
    // description string.
    if (!marauder) return false;
    const CardEffectData copy = effectData;
    if (!CanApplyEffect(copy, targetUnit)) return false;
    if (InRange(copy.effectType, 0, kCommonLast)) return ProcessCommonEffect(copy, marauder);
    // Reached with kinds 500 to 518, since CanApplyEffect has refused the kinds outside both
    // blocks and the line above has taken the common ones.
    return ProcessMarauderSpecificEffect(copy, marauder);
}

bool MarauderEffectProcessor::ProcessCommonEffect(const CardEffectData& effect,
                                                  MarauderController* marauder) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::CommonIncreaseDamage:
            marauder->ModifyDamageMultiplier(v / 100);
            return true;
        case ECardEffectType::CommonDecreaseDamage:
            // Same hook as the increase with the sign turned: 15 passes -0.15.
            marauder->ModifyDamageMultiplier(-v / 100);
            return true;
        // The cooldown cards leave the base cooldown alone and scale this unit's acceleration.
        case ECardEffectType::CommonIncreaseAttackSpeed:
        // Both labels share one call, so an attack speed card of 20 and a cooltime decrease of 20
        // do the same thing: each passes 0.2 to ModifyAttackSpeed.
        case ECardEffectType::CommonDecreaseCooltime:
            marauder->ModifyAttackSpeed(v / 100);
            return true;
        case ECardEffectType::CommonIncreaseCooltime:
            // A longer cooldown is a positive share for the Marauder: 20 passes 0.2, where
            // DrFrost's hook gets -0.2 for the same card.
            marauder->ModifyCooldown(v / 100);
            return true;
        case ECardEffectType::CommonIncreaseKnockback:
            marauder->ModifyKnockbackPower(v / 100);
            return true;
        // CommonAddKnockback ends here: it lies in the supported block but has no case, so the
        // unit stays as it is and the caller gets false. The knockback increase above does have a
        // rule.
        default:
            return false;
    }
}

bool MarauderEffectProcessor::ProcessMarauderSpecificEffect(const CardEffectData& effect,
                                                            MarauderController* marauder) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::MarauderIncreaseShockDamage:
            marauder->ModifyShockDamageMultiplier(v / 100);
            return true;
        case ECardEffectType::MarauderIncreaseExplosionRadius:
            // The explosion radius is changed by a share, so 50 passes 0.5. The two range cases
            // further down pass their number undivided, so the same 50 would arrive there as 50.
            marauder->ModifyExplosionRadius(v / 100);
            return true;
        case ECardEffectType::MarauderAddHighEnergyExplosion:
            // Not every kind has a use for its number: this case, the delayed explosion, the
            // vessel spawn and the additional explosion call their hooks without it.
            marauder->AddHighEnergyExplosion();
            return true;
        case ECardEffectType::MarauderAddFloatingLightning:
            // Whole counts go through SaturatingCast, here and for shocks, buckshot and
            // penetration, because a plain conversion of an oversized float is undefined in C++.
            marauder->AddFloatingLightning(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::MarauderIncreaseLightningDamage:
            marauder->ModifyLightningDamageMultiplier(v / 100);
            return true;
        case ECardEffectType::MarauderIncreaseLightningKnockback:
            marauder->ModifyLightningKnockbackMultiplier(v / 100);
            return true;
        case ECardEffectType::MarauderHitCountBasedDamage:
            marauder->EnableHitCountBasedDamage(kHitCountStep, kHitCountMax);
            return true;
        case ECardEffectType::MarauderDelayedExplosionOnHit:
            marauder->EnableDelayedExplosionOnHit();
            return true;
        case ECardEffectType::MarauderSpawnVesselOnExplosion:
            marauder->EnableSpawnVesselOnExplosion();
            return true;
        case ECardEffectType::MarauderIncreaseShockCount:
            marauder->AddShockCount(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::MarauderAddPenetratingBuckshot:
            marauder->AddPenetratingBuckshot(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::MarauderAddBuckshotOnKill:
            marauder->SetBuckshotOnKill(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::MarauderIncreaseRange:
            marauder->ModifyRange(v);
            return true;
        case ECardEffectType::MarauderAddShockPenetration:
            marauder->AddShockPenetration(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::MarauderIncreaseBuckshotDamage:
            // Raw, unlike the shock and lightning damage cases: 30 arrives as 30 and not as 0.3.
            marauder->ModifyBuckshotDamage(v);
            return true;
        case ECardEffectType::MarauderAddExplosionPull:
            marauder->AddExplosionPull(v);
            return true;
        case ECardEffectType::MarauderIncreaseBuckshotRange:
            marauder->ModifyBuckshotRange(v);
            return true;
        case ECardEffectType::MarauderAdditionalExplosionOnHit:
            marauder->EnableAdditionalExplosionOnHit();
            return true;
        case ECardEffectType::MarauderCloseRangeDamageBonus:
            marauder->EnableCloseRangeDamageBonus(v);
            return true;
        // A kind inside the block without a case changes nothing and reports false, so a forgotten
        // case shows up in the result and not as a wrong effect.
        default:
            return false;
    }
}

}  // namespace cb
