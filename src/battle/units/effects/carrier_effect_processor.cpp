/*
 * Turns a card effect into one call on a Carrier. ProcessCardEffect checks the target and the
 * kind, then sends kinds below 100 to the common switch and the rest to the Carrier's switch. Both
 * switches return true when a case ran, which does not mean that the unit's numbers changed. The
 * processor holds no state, so repeated cards add up only as far as the Carrier's hooks let them.
 */
#include "battle/units/effects/carrier_effect_processor.h"

#include "battle/units/carrier/carrier_controller.h"
#include "battle/units/effects/card_effect_processors.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {
// Both ends of each block are inclusive. This limit has to agree with IsCommonEffect, which tests
// for a kind below 100; if they drift apart, kinds in between are refused or land in the wrong
// switch.
constexpr uint32_t kCommonBlockLast = 99;
constexpr uint32_t kCarrierFirst = 900;
constexpr uint32_t kCarrierLast = 999;

}  // namespace

// True for the whole of both blocks, including kinds that have no case below, so support does not
// promise that ProcessCardEffect returns true.
bool CarrierEffectProcessor::SupportsEffect(ECardEffectType effectType) const {
    return InRange(effectType, 0, kCommonBlockLast) || InRange(effectType, kCarrierFirst, kCarrierLast);
}

bool CarrierEffectProcessor::CanApplyEffect(const CardEffectData& effectData,
                                            UnitController* targetUnit) const {
    return LiveUnitOf<CarrierController>(targetUnit) && SupportsEffect(effectData.effectType);
}

bool CarrierEffectProcessor::ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) {
    // A null target or another unit kind gives null here, and the call ends with false before any
    // hook is reached.
    auto* carrier = dynamic_cast<CarrierController*>(targetUnit);
    if (!carrier || !CanApplyEffect(effectData, targetUnit)) return false;
    if (effectData.IsCommonEffect()) return ProcessCommonEffect(effectData, carrier);
    return ProcessCarrierSpecificEffect(effectData, carrier);
}

bool CarrierEffectProcessor::ProcessCommonEffect(const CardEffectData& effect, CarrierController* carrier) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::CommonIncreaseDamage:
            carrier->ModifyDamageMultiplier(v / 100);
            return true;
        case ECardEffectType::CommonDecreaseDamage:
            // The sign carries the direction, since both damage cards share one hook: 30 becomes
            // -0.3 here and 0.3 in the increase case.
            carrier->ModifyDamageMultiplier(-v / 100);
            return true;
        case ECardEffectType::CommonIncreaseAttackSpeed:
            // Faster attacks are expressed as a negative cooldown change: 20 arrives as -0.2. The
            // two cooltime cases below pass their number undivided.
            carrier->ModifyCooldown(-v / 100);
            return true;
        case ECardEffectType::CommonDecreaseCooltime:
            carrier->ModifyCooldown(-v);
            return true;
        case ECardEffectType::CommonIncreaseCooltime:
            carrier->ModifyCooldown(v);
            return true;
        default:
            return false;  // knockback means nothing to drones
    }
}

bool CarrierEffectProcessor::ProcessCarrierSpecificEffect(const CardEffectData& effect,
                                                          CarrierController* carrier) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::CarrierIncreaseInterceptorCount:
            // Counts arrive as float. They go through SaturatingCast because a plain C++
            // conversion of a float that does not fit the integer type is undefined.
            carrier->ModifyInterceptorCount(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::CarrierDecreaseInterceptorCount:
            // Converted first and negated afterwards, so 2 reaches the hook as -2.
            carrier->ModifyInterceptorCount(-engine::SaturatingCast(v));
            return true;
        case ECardEffectType::CarrierIncreaseInterceptorAttacks:
            carrier->ModifyInterceptorAttacks(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::CarrierAddPulseWave:
            // The card's number is not read here, nor for the pulse slow effect, the stage 2
            // periodic launch and the pulse on the last attack; the kind alone switches them on.
            carrier->EnablePulseWaveOnFirstAttack();
            return true;
        case ECardEffectType::CarrierIncreasePulseRadius:
            // A percentage turned into a share: 25 becomes 0.25.
            carrier->ModifyPulseRadius(v / 100);
            return true;
        case ECardEffectType::CarrierAddPulseSlowEffect:
            carrier->EnablePulseSlowEffect();
            return true;
        case ECardEffectType::CarrierEvolveToStage2:
            carrier->SetEvolveToStage2(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::CarrierEvolveToStage3:
            carrier->SetEvolveToStage3(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::CarrierStage2PeriodicLaunch:
            carrier->EnableStage2PeriodicLaunch();
            return true;
        case ECardEffectType::CarrierAddPulseOnLastAttack:
            carrier->EnablePulseWaveOnLastAttack();
            return true;
        case ECardEffectType::CarrierAddInterceptorOnReturn:
            carrier->EnableAddInterceptorOnReturn(v);
            return true;
        case ECardEffectType::CarrierStage3PeriodicLaunch:
            // Unlike the stage 2 launch, this one takes the card's number, as it stands.
            carrier->EnableStage3PeriodicLaunch(v);
            return true;
        case ECardEffectType::CarrierInterceptorSplitOnKill:
            carrier->EnableInterceptorSplitOnKill(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::CarrierIncreaseInterceptorProjectiles:
            carrier->IncreaseInterceptorProjectiles(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::CarrierInterceptorDamageStack:
            carrier->EnableInterceptorDamageStack(v);
            return true;
        case ECardEffectType::CarrierChestBodyAttack:
            carrier->SetAttackChestBodyPriority(v);
            return true;
        case ECardEffectType::CarrierInterceptorWrathLightning:
            carrier->EnableInterceptorWrathLightning(v);
            return true;
        default:
            return false;  // 906, 907, 910 to 912 and unknown kinds
    }
}

}  // namespace cb
