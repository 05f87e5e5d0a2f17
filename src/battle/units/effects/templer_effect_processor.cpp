/*
 * Maps card effects onto TemplerController hooks, one call for each handled kind. SupportsEffect
 * decides by three named common kinds, one named refusal and the numeric block, CanApplyEffect
 * adds the test of the target, and ProcessCardEffect runs its switch only after both have passed.
 * The main work of the switch is to bring the card value into the unit each hook takes: a share,
 * an integer, the raw number or nothing at all.
 */
#include "battle/units/effects/templer_effect_processor.h"

#include "battle/units/effects/card_effect_processors.h"
#include "battle/units/templer/templer_controller.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {

constexpr uint32_t kTemplerFirst = 600;
constexpr uint32_t kTemplerLast = 616;

}  // namespace

// The additional-storm kind has no rule in any processor.
bool TemplerEffectProcessor::SupportsEffect(ECardEffectType effectType) const {
    switch (effectType) {
        case ECardEffectType::CommonIncreaseDamage:
        case ECardEffectType::CommonDecreaseDamage:
        case ECardEffectType::CommonDecreaseCooltime:
            return true;
        case ECardEffectType::TemplerAddAdditionalStorm:
            // This case has to be spelled out, because the default below judges by range alone and
            // would accept any id inside the block.
            return false;
        default:
            return InRange(effectType, kTemplerFirst, kTemplerLast);
    }
}

bool TemplerEffectProcessor::CanApplyEffect(const CardEffectData& effectData,
                                            UnitController* targetUnit) const {
    // The target is tested first, so the kind of the effect is not looked at when the unit is
    // unfit.
    return LiveUnitOf<TemplerController>(targetUnit) && SupportsEffect(effectData.effectType);
}

bool TemplerEffectProcessor::ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) {
    if (!CanApplyEffect(effectData, targetUnit)) return false;
    // The unchecked downcast depends on the early return above, which turns away a target that
    // LiveUnitOf does not accept as a TemplerController.
    auto* templer = static_cast<TemplerController*>(targetUnit);
    const float v = effectData.effectValue;
    switch (effectData.effectType) {
        case ECardEffectType::CommonIncreaseDamage:
            templer->ModifyDamageMultiplier(v / 100);
            return true;
        case ECardEffectType::CommonDecreaseDamage:
            // Decreases have a hook of their own here and the share stays positive: 15 sends 0.15.
            // Negating it, as the hero's processor does for its shared damage hook, would reverse
            // the meaning of the argument.
            templer->ModifyDamageDecreaseMultiplier(v / 100);
            return true;
        case ECardEffectType::CommonDecreaseCooltime:
            // The hook divides by a positive factor only, so a positive card value leaves the
            // cooldown as it is; the card table offers none of this kind to the Templer.
            templer->ModifyCooldown(v / -100);
            return true;
        case ECardEffectType::TemplerIncreaseStormSpeed:
            templer->ModifyStormSpeed(v / 100);
            return true;
        case ECardEffectType::TemplerAddStormPhantom:
            templer->EnableStormPhantom();
            return true;
        case ECardEffectType::TemplerTriggerMiniStorm:
            templer->EnableMiniStormOnParalysis();
            return true;
        case ECardEffectType::TemplerAddParalysisEffectPercent:
            // The float card value becomes an integer without a division, so the hook gets the
            // percentage itself: 25 arrives as 25, while the lightning chance further down gets
            // 0.25.
            templer->EnableParalysisEffect(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::TemplerIncreaseParalysisDuration:
            templer->ModifyParalysisDuration(v / 100);
            return true;
        case ECardEffectType::TemplerIncreaseAncientUnitSpeed:
            templer->ModifyAncientUnitAttackSpeed(v / 100);
            return true;
        case ECardEffectType::TemplerTriggerLightningOnHit:
            templer->SetLightningOnHitChance(v / 100);
            return true;
        case ECardEffectType::TemplerAddMaxHealthDamageOnParalysis:
            templer->EnableMaxHealthDamageOnParalysis();
            return true;
        case ECardEffectType::TemplerIncreaseLightningBounceCount:
            templer->ModifyLightningBounceCount(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::TemplerTriggerMiniLightningOnHit:
            templer->EnableMiniLightningOnHit(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::TemplerTriggerMiniLightningOnDamage:
            // This hook takes the float as it is, so a fraction such as 12.5 survives; its on-hit
            // neighbour above takes a converted integer.
            templer->EnableMiniLightningOnDamage(v);
            return true;
        case ECardEffectType::TemplerAddRadiationTrailOnPath:
            templer->EnableRadiationTrailOnPath(v);
            return true;
        case ECardEffectType::TemplerAddParalysisToMiniLightningPercent:
            templer->EnableParalysisToMiniLightning(v);
            return true;
        case ECardEffectType::TemplerModifyMiniLightningDamage:
            templer->ModifyMiniLightningDamage(v);
            return true;
        case ECardEffectType::TemplerAddKnockbackToAllLightningPercent:
            templer->EnableKnockbackToAllLightning(v);
            return true;
        case ECardEffectType::TemplerDecreaseCooldown:
            // The raw value is sent with its sign kept, unlike the common cooldown kind, which
            // sends a negative share: 20 arrives here as 20 and there as -0.2.
            templer->DecreaseCooldown(v);
            return true;
        default:
            return false;
    }
}

}  // namespace cb
