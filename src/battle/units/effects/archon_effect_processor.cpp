/*
 * Sorts a card effect into the common block or the unit's own block and turns it into one hook
 * call on the ArchonController. ProcessCardEffect first checks for a live unit of the right type
 * and a supported kind, then hands over to one of two static helpers, each with its own switch.
 * Scaling happens here and differs by hook: some take a share, some a factor around 1, some a
 * whole number and some the card's value untouched.
 */
#include "battle/units/effects/archon_effect_processor.h"

#include "battle/units/archon/archon_controller.h"
#include "battle/units/effects/card_effect_processors.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {
// The whole common block counts as supported, although only two of its kinds have a case, so
// SupportsEffect can say yes where ProcessCardEffect then returns false.
constexpr uint32_t kCommonLast = 99;
constexpr uint32_t kArchonFirst = 300;
constexpr uint32_t kArchonLast = 313;
// The debuff-based bonus card's ceiling, in percent.
constexpr float kDebuffBonusCeilingPercent = 300;

}  // namespace

bool ArchonEffectProcessor::SupportsEffect(ECardEffectType effectType) const {
    return InRange(effectType, 0, kCommonLast) || InRange(effectType, kArchonFirst, kArchonLast);
}

bool ArchonEffectProcessor::CanApplyEffect(const CardEffectData& effectData,
                                           UnitController* targetUnit) const {
    return LiveUnitOf<ArchonController>(targetUnit) && SupportsEffect(effectData.effectType);
}

bool ArchonEffectProcessor::ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) {
    if (!CanApplyEffect(effectData, targetUnit)) return false;
    auto* archon = static_cast<ArchonController*>(targetUnit);
    // Common kinds are split off first, and their result is final: one without a case doesn't go
    // on to the specific switch.
    if (InRange(effectData.effectType, 0, kCommonLast)) return ProcessCommonEffect(effectData, archon);
    return ProcessArchonSpecificEffect(effectData, archon);
}

bool ArchonEffectProcessor::ProcessCommonEffect(const CardEffectData& effect, ArchonController* archon) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::CommonIncreaseDamage:
            archon->ModifyDamageMultiplier(v / 100);
            return true;
        case ECardEffectType::CommonDecreaseDamage:
            // The same hook as the increase, with the sign turned: a value of 20 passes -0.2 here
            // and 0.2 there.
            archon->ModifyDamageMultiplier(-v / 100);
            return true;
        default:  // the other common cards change nothing for the Archon
            return false;
    }
}

bool ArchonEffectProcessor::ProcessArchonSpecificEffect(const CardEffectData& effect,
                                                        ArchonController* archon) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::ArchonIncreaseLaserDuration:
            // The hook is given a factor, not a share: a value of 20 passes 1.2, and 0 passes 1.
            archon->ModifyLaserDuration(1 + v / 100);
            return true;
        case ECardEffectType::ArchonIncreaseLaserWidth:
            archon->ModifyLaserWidth(1 - v / 100);
            return true;
        case ECardEffectType::ArchonIncreaseLaserReflection:
            // Counts go through a saturating cast, so a value too large for the integer is clamped
            // instead of overflowing.
            archon->ModifyReflectionCount(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::ArchonAddSweepingLaser:
            archon->AddSweepingLaser(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::ArchonAddAuxiliaryLaser:
            archon->AddAuxiliaryLaser(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::ArchonAddVulnerabilityDebuffPercent:
            archon->EnableVulnerabilityDebuff(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::ArchonAddSlowDebuff:
            archon->EnableSlowDebuff();
            return true;
        case ECardEffectType::ArchonAddParalysisDebuff:
            archon->EnableParalysisDebuff();
            return true;
        case ECardEffectType::ArchonIncreaseDebuffDuration:
            // A share without the added 1 of the duration factor above: 50 passes 0.5.
            archon->ModifyDebuffDuration(v / 100);
            return true;
        case ECardEffectType::ArchonAddRuptureEffect:
            archon->SetRuptureEffectChance(v / 100);
            return true;
        case ECardEffectType::ArchonIncreaseCooldownAcceleration:
            archon->ModifyCooldownAcceleration(v);
            return true;
        case ECardEffectType::ArchonDebuffBasedDamageIncrease:
            // The value stays undivided because the ceiling beside it is in percent too.
            archon->EnableDebuffBasedDamageIncrease(v, kDebuffBonusCeilingPercent);
            return true;
        case ECardEffectType::ArchonAuxiliaryLaserAddDamagePercent:
            archon->IncreaseAuxiliaryLaserDamage(
                static_cast<float>(engine::SaturatingCast(v)));  // a whole factor
            return true;
        case ECardEffectType::ArchonIgniteExplosion:
            archon->EnableIgniteExplosion(v / 100);
            return true;
        default:
            // A number in the supported block without a case ends here, and the unit is left
            // unchanged.
            return false;
    }
}

}  // namespace cb
