/*
 * Sends a card effect through one gate and one switch to a single hook of the unit. The gate asks
 * for a live AirManController and a supported kind, and a refusal returns false before anything is
 * touched. The processor keeps no state, so what a card changes lives in the controller. A true
 * result means that the kind was recognised, not that a value changed, since one accepted kind
 * calls no hook.
 */
#include "battle/units/effects/airman_effect_processor.h"

#include "battle/units/airman/airman_controller.h"
#include "battle/units/effects/card_effect_processors.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {
// The bounds of the unit's own block of kinds. A new kind needs a number inside them as well as a
// case in the switch: outside them it is refused before the switch is reached.
constexpr uint32_t kAirManFirst = 1200;
constexpr uint32_t kAirManLast = 1219;
}  // namespace

bool AirManEffectProcessor::SupportsEffect(ECardEffectType effectType) const {
    switch (effectType) {
        case ECardEffectType::CommonIncreaseDamage:
        case ECardEffectType::CommonDecreaseCooltime:
        case ECardEffectType::CommonAddKnockback:
            return true;
        default:
            return InRange(effectType, kAirManFirst, kAirManLast);
    }
}

bool AirManEffectProcessor::CanApplyEffect(const CardEffectData& effectData,
                                           UnitController* targetUnit) const {
    return LiveUnitOf<AirManController>(targetUnit) && SupportsEffect(effectData.effectType);
}

bool AirManEffectProcessor::ProcessCardEffect(const CardEffectData& effectData, UnitController* targetUnit) {
    if (!CanApplyEffect(effectData, targetUnit)) return false;
    // The cast itself checks nothing; it relies on CanApplyEffect having asked for this very type
    // just above.
    auto* airman = static_cast<AirManController*>(targetUnit);
    const float v = effectData.effectValue;
    switch (effectData.effectType) {
        case ECardEffectType::CommonIncreaseDamage:
        case ECardEffectType::AirManIncreaseDamage:
            airman->ModifyDamageMultiplier(v);
            return true;
        case ECardEffectType::CommonDecreaseCooltime:
            // Accepted without a rule of the Gale's own; the card table offers it none.
            return true;
        case ECardEffectType::CommonAddKnockback:
            airman->EnableKnockback(v);
            return true;
        case ECardEffectType::AirManIncreaseRange:
            airman->IncreaseProjectileRange(v);
            return true;
        case ECardEffectType::AirManIncreaseDistance:
            airman->ReduceProjectileSpeed(v);
            return true;
        case ECardEffectType::AirManAddJetStream:
            airman->EnableJetStream(v);
            return true;
        case ECardEffectType::AirManCreateWhirlpoolOnExpire:
            airman->EnableWhirlpoolOnExpire(v);
            return true;
        case ECardEffectType::AirManRangeIncreaseByDistance:
            airman->SetRangeIncreaseByDistance(v);
            return true;
        case ECardEffectType::AirManIncreaseTractionForce:
            airman->IncreaseTractionForce(v);
            return true;
        case ECardEffectType::AirManIncreaseJetStreamDuration:
            airman->IncreaseJetStreamDuration(v);
            return true;
        case ECardEffectType::AirManIncreaseJetStreamWidth:
            airman->IncreaseJetStreamWidth(v);
            return true;
        case ECardEffectType::AirManIncreaseWhirlpoolRange:
            airman->IncreaseWhirlpoolRange(v);
            return true;
        case ECardEffectType::AirManIncreaseWhirlpoolTraction:
            airman->IncreaseWhirlpoolTraction(v);
            return true;
        case ECardEffectType::AirManAddAdditionalAttacks:
            // The hook takes a whole number. A float beyond the range of int32_t is clamped, where
            // a plain cast would be undefined behaviour.
            airman->AddAdditionalAttacks(engine::SaturatingCast<int32_t>(v));
            return true;
        case ECardEffectType::AirManAddDisruptDebuff:
            // Here the value is only a switch: zero or less passes false, and the card still
            // counts as processed.
            airman->EnableDisruptDebuff(v > 0);
            return true;
        case ECardEffectType::AirManIncreaseWhirlpoolDamage:
            airman->IncreaseWhirlpoolDamage(v);
            return true;
        case ECardEffectType::AirManCreateWrathLightningWhileMoving:
            airman->EnableWrathLightningWhileMoving(v);
            return true;
        case ECardEffectType::AirManAddWallReflection:
            airman->EnableWallReflection(v > 0);
            return true;
        case ECardEffectType::AirManMultiplyDistanceFinal:
            airman->SetDistanceFinalMultiplier(v);
            return true;
        case ECardEffectType::AirManIncreaseWhirlpoolDuration:
            airman->IncreaseWhirlpoolDuration(v);
            return true;
        case ECardEffectType::AirManAddSlowDebuff:
            // The value serves twice, as the switch and as the strength: 30 passes true and 30,
            // while 0 passes false and 0.
            airman->EnableSlowDebuff(v > 0, v);
            return true;
        case ECardEffectType::AirManReductionDamageDelay:
            airman->ReduceWhirlpoolDuration(v);
            return true;
        default:
            // Reached by a number that lies in the supported block but has no case here.
            return false;
    }
}

}  // namespace cb
