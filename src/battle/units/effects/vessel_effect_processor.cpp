/*
 * Translates card effects into calls on a VesselController, with one switch for common kinds and
 * one for the Vessel's own. The accepted ids cover two whole blocks of a hundred, but only the
 * lower part of the Vessel block is passed on to a switch; the rest is admitted by the checks and
 * then reported as not applied. Several rules combine the card value with fixed tuning numbers
 * from the constants below, and some ignore the card value entirely.
 */
#include "battle/units/effects/vessel_effect_processor.h"

#include "battle/units/effects/card_effect_processors.h"
#include "battle/units/vessel/vessel_controller.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {
constexpr uint32_t kCommonBlockLast = 99;
constexpr uint32_t kVesselFirst = 800;
constexpr uint32_t kVesselBlockLast = 899;
// Last id sent to the Vessel switch. Kind 850 is inside the block and passes SupportsEffect, yet
// ProcessCardEffect returns false for it. A new rule with an id above 820 needs this bound raised
// as well as a case.
constexpr uint32_t kVesselRuleLast = 820;
constexpr float kTrailSeconds = 2;
constexpr int32_t kSmallVesselEverySeconds = 3;
constexpr float kLuckyHitCapSeconds = 5;
constexpr int32_t kHitsPerStack = 20;
constexpr float kStackStep = 0.2f;
constexpr float kStackCapPerValue = 0.1f;
constexpr int32_t kHitsPerShockwave = 20;

}  // namespace

bool VesselEffectProcessor::SupportsEffect(ECardEffectType effectType) const {
    return InRange(effectType, 0, kCommonBlockLast) || InRange(effectType, kVesselFirst, kVesselBlockLast);
}

bool VesselEffectProcessor::CanApplyEffect(const CardEffectData& effectData,
                                           UnitController* targetUnit) const {
    return LiveUnitOf<VesselController>(targetUnit) && SupportsEffect(effectData.effectType);
}

bool VesselEffectProcessor::ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) {
    auto* vessel = dynamic_cast<VesselController*>(targetUnit);
    // The null test comes first and short-circuits, so CanApplyEffect runs only for a target that
    // is a VesselController.
    if (!vessel || !CanApplyEffect(effectData, targetUnit)) return false;
    // The split uses the effect's own IsCommonEffect test, while SupportsEffect uses
    // kCommonBlockLast, so a change to the extent of the common block has to keep the two in
    // agreement.
    if (effectData.IsCommonEffect()) return ProcessCommonEffect(effectData, vessel);
    if (InRange(effectData.effectType, kVesselFirst, kVesselRuleLast))
        return ProcessVesselSpecificEffect(effectData, vessel);
    return false;
}

bool VesselEffectProcessor::ProcessCommonEffect(const CardEffectData& effect, VesselController* vessel) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::CommonIncreaseDamage:
            vessel->ModifyDamageMultiplier(v / 100);
            return true;
        case ECardEffectType::CommonDecreaseDamage:
            vessel->ModifyDamageMultiplier(-v / 100);
            return true;
        case ECardEffectType::CommonIncreaseAttackSpeed:
            // Faster attacks are expressed as a shorter cooldown: 20 sends -0.2. The two cooldown
            // kinds below use the same hook but send the value undivided, so 2 becomes -2 or 2.
            vessel->ModifyCooldown(-v / 100);
            return true;
        case ECardEffectType::CommonDecreaseCooltime:
            vessel->ModifyCooldown(-v);
            return true;
        case ECardEffectType::CommonIncreaseCooltime:
            vessel->ModifyCooldown(v);
            return true;
        default:
            return false;
    }
}

bool VesselEffectProcessor::ProcessVesselSpecificEffect(const CardEffectData& effect,
                                                        VesselController* vessel) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::VesselIncreaseVesselDamage:
            vessel->ModifyVesselDamage(v / 100);
            return true;
        case ECardEffectType::VesselIncreaseVesselLifetime:
            vessel->ModifyVesselLifetime(v / 100);
            return true;
        case ECardEffectType::VesselIncreaseVesselSpeed:
            vessel->EnableSpeedIncreaseWhenNotAttacking(v / 100);
            return true;
        case ECardEffectType::VesselAddSmallVessel:
            // The card sets the first argument only; the interval of 3 seconds is the same for
            // each card of this kind.
            vessel->EnableSmallVesselSpawn(engine::SaturatingCast(v), kSmallVesselEverySeconds);
            return true;
        case ECardEffectType::VesselSpawnVesselOnKillPercent:
            vessel->EnableVesselSpawnOnKill(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::VesselAddRadiationTrail:
            // The trail length comes from the constant, so the card value has no influence on this
            // call.
            vessel->EnableRadiationTrail(kTrailSeconds);
            return true;
        case ECardEffectType::VesselIncreaseTrailDamage:
            vessel->ModifyTrailDamage(v / 100);
            return true;
        case ECardEffectType::VesselDecreaseCooldownOnKillPercent:
            // The value is passed as a percentage, together with a fixed limit of 5 seconds that
            // no card alters.
            vessel->EnableCooldownReductionOnKillPercent(v, kLuckyHitCapSeconds);
            return true;
        case ECardEffectType::VesselIncreaseDamageOnHit:
            // Hits per stack and the step are fixed, and the card moves only the cap: a value of
            // 10 gives 10 * 0.1 = 1, which equals five steps of 0.2, and a value of 20 gives 2, or
            // ten steps.
            vessel->EnableDamageStackOnHit(kHitsPerStack, kStackStep, v * kStackCapPerValue);
            return true;
        case ECardEffectType::VesselTriggerShockwaveOnHit:
            // The hit count is the constant 20, so cards with different values produce the same
            // call.
            vessel->EnableShockwaveOnHit(kHitsPerShockwave);
            return true;
        case ECardEffectType::VesselIncreaseMovingVesselSize:
            vessel->ModifyMovingVesselSize(v);
            return true;
        case ECardEffectType::VesselAddStationaryTime:
            vessel->SetStationaryTime(v);
            return true;
        case ECardEffectType::VesselAddIgniteOnHit:
            vessel->SetIgniteChance(v);
            return true;
        case ECardEffectType::VesselIncreaseSmallVesselDamage:
            // Undivided, unlike the damage kind for the main vessel: 25 arrives here as 25 and
            // there as 0.25. The same holds for the two lifetime kinds.
            vessel->ModifySmallVesselDamage(v);
            return true;
        case ECardEffectType::VesselIncreaseSmallVesselLifetime:
            vessel->ModifySmallVesselLifetime(v);
            return true;
        case ECardEffectType::VesselIncreaseTrailDuration:
            vessel->IncreaseTrailDuration(v);
            return true;
        case ECardEffectType::VesselAddPenetratingShots:
            vessel->EnablePenetratingShots(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::VesselStackOnLaunch:
            // This kind sets only the interval; the damage and speed percentages of the launch
            // stack come from two separate kinds below, each with its own hook.
            vessel->SetLaunchStackInterval(engine::SaturatingCast(v));
            return true;
        case ECardEffectType::VesselPrioritizeLowestHealth:
            vessel->EnablePrioritizeLowestHealth();
            return true;
        case ECardEffectType::VesselStackOnLaunchDamage:
            vessel->SetLaunchStackDamagePercent(v);
            return true;
        case ECardEffectType::VesselStackOnLaunchSpeed:
            vessel->SetLaunchStackSpeedPercent(v);
            return true;
        default:
            return false;
    }
}

}  // namespace cb
