/*
 * Turns a card effect into one call on DrFrost. ProcessCardEffect tests the unit kind, copies the
 * effect, checks life and effect kind, and then picks the common switch or DrFrost's own. Most of
 * the work in the switches is choosing the unit of the number: a share, a raw value, a whole count
 * or nothing at all. A false result means that no hook was called.
 */
#include "battle/units/effects/drfrost_effect_processor.h"

#include <cmath>

#include "battle/units/drfrost/drfrost_controller.h"
#include "battle/units/effects/card_effect_processors.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {
constexpr uint32_t kCommonLast = 99;
constexpr uint32_t kDrFrostFirst = 400;
// This block ends at its last accepted kind and not at a round hundred: 417 passes and 418 is
// refused before any switch is reached. A kind added after it needs this limit raised as well as a
// case.
constexpr uint32_t kDrFrostLast = 417;
// The fixed second argument of the hit extension hook; cards set the first one and cannot change
// this.
constexpr float kHitExtendMax = 3;

// Counts below 2, and a value that is no finite number, become one blast.
int32_t BlastCount(float v) { return std::isfinite(v) && v >= 2 ? engine::SaturatingCast<int32_t>(v) : 1; }
}  // namespace

bool DrFrostEffectProcessor::SupportsEffect(ECardEffectType effectType) const {
    return InRange(effectType, 0, kCommonLast) || InRange(effectType, kDrFrostFirst, kDrFrostLast);
}

bool DrFrostEffectProcessor::CanApplyEffect(const CardEffectData& effectData,
                                            UnitController* targetUnit) const {
    return LiveUnitOf<DrFrostController>(targetUnit) && SupportsEffect(effectData.effectType);
}

bool DrFrostEffectProcessor::ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) {
    auto* frost = dynamic_cast<DrFrostController*>(targetUnit);
    if (!frost) return false;
    // From here on the checks, the choice of block and the hook call read this copy and not the
    // caller's record, so they agree on one kind and one number. The copy includes the description
    // string.
    const CardEffectData copy = effectData;
    if (!CanApplyEffect(copy, targetUnit)) return false;
    // CanApplyEffect has limited the kind to the two blocks, so whatever is not common belongs to
    // DrFrost's block.
    if (InRange(copy.effectType, 0, kCommonLast)) return ProcessCommonEffect(copy, frost);
    return ProcessDrFrostSpecificEffect(copy, frost);
}

// DrFrost's cooldown hook shortens by a share, so the decrease card passes a positive one.
bool DrFrostEffectProcessor::ProcessCommonEffect(const CardEffectData& effect, DrFrostController* frost) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::CommonIncreaseDamage:
            frost->ModifyDamageMultiplier(v / 100);
            return true;
        case ECardEffectType::CommonDecreaseDamage:
            frost->ModifyDamageMultiplier(-v / 100);
            return true;
        case ECardEffectType::CommonIncreaseAttackSpeed:
            frost->ModifyAttackSpeed(v / 100);
            return true;
        case ECardEffectType::CommonDecreaseCooltime:
            frost->ModifyCooldown(v / 100);
            return true;
        case ECardEffectType::CommonIncreaseCooltime:
            // The sign is the reverse of the Carrier's: lengthening by 20 passes -0.2 here.
            // Copying a cooldown case from another processor would turn the effect round.
            frost->ModifyCooldown(-v / 100);
            return true;
        case ECardEffectType::CommonAddKnockback:
            // The kind alone switches knockback on; its strength comes through the next case.
            frost->AddKnockbackEffect();
            return true;
        case ECardEffectType::CommonIncreaseKnockback:
            frost->ModifyKnockbackPower(v / 100);
            return true;
        default:
            return false;
    }
}

bool DrFrostEffectProcessor::ProcessDrFrostSpecificEffect(const CardEffectData& effect,
                                                          DrFrostController* frost) {
    const float v = effect.effectValue;
    switch (effect.effectType) {
        case ECardEffectType::DrFrostIncreaseBlizzardDuration:
            frost->ModifyBlizzardDuration(v / 100);
            return true;
        case ECardEffectType::DrFrostIncreaseBlizzardWidth:
            frost->ModifyBlizzardWidth(v / 100);
            return true;
        case ECardEffectType::DrFrostDecreaseBlizzardInterval:
            // No minus sign, although the card decreases: 20 arrives as 0.2, so the hook receives
            // the size of the cut and not a signed change.
            frost->ModifyBlizzardInterval(v / 100);
            return true;
        case ECardEffectType::DrFrostAddDisruptStack:
            frost->EnableDisruptStack();
            return true;
        case ECardEffectType::DrFrostTriggerDisruptExplosion:
            // A count of 3 stays 3, while 1.5, 0, a negative number or NaN gives 1. The finite
            // test matters for positive infinity, which would otherwise pass the comparison with
            // 2.
            frost->SetDisruptExplosionCount(BlastCount(v));
            return true;
        // This card writes the slow strength itself, unconverted, as it always has.
        case ECardEffectType::DrFrostKnockbackToStart:
            frost->ModifyBlizzardEffect(v);
            return true;
        case ECardEffectType::DrFrostKnockbackToOrigin:
            // Chances are handed over as shares, so a 25 percent card passes 0.25.
            frost->SetKnockbackToOriginChance(v / 100);
            return true;
        case ECardEffectType::DrFrostAddFreezeEffect:
            frost->SetFreezeEffectChance(v / 100);
            return true;
        case ECardEffectType::DrFrostIncreaseSlowEffect:
            frost->ModifySlowEffect(v / 100);
            return true;
        case ECardEffectType::DrFrostSlowBasedDamage:
            frost->EnableSlowBasedDamage(v / 100);
            return true;
        case ECardEffectType::DrFrostBlizzardEndExplosion:
            frost->EnableBlizzardEndExplosion();
            return true;
        case ECardEffectType::DrFrostArchonLaserBeam:
            frost->EnableArchonLaserBeam();
            return true;
        case ECardEffectType::DrFrostKnockbackMaxHealthDamage:
            // This case and the next two, pull and additional blizzard, pass the number undivided:
            // 5 arrives as 5. Adding a division here would shrink the effect to a hundredth of the
            // number the hook gets now.
            frost->SetKnockbackMaxHealthDamage(v);
            return true;
        case ECardEffectType::DrFrostPullToCenter:
            frost->SetPullToCenter(v);
            return true;
        case ECardEffectType::DrFrostSpawnAdditionalBlizzard:
            frost->SetAdditionalBlizzard(v);
            return true;
        case ECardEffectType::DrFrostNinjaComboDoubleExtraAttackLimit:
            frost->EnableNinjaComboDoubleExtraAttackLimit();
            return true;
        case ECardEffectType::DrFrostDisruptExplosionEnemyBonus:
            // Back to a share: 10 becomes 0.1.
            frost->SetDisruptExplosionEnemyBonus(v / 100);
            return true;
        case ECardEffectType::DrFrostBlizzardHitExtendDuration:
            frost->EnableBlizzardHitExtendDuration(v, kHitExtendMax);
            return true;
        default:
            return false;
    }
}

}  // namespace cb
