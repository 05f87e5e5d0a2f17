// Thor's card hooks that switch a feature on with a value, and the mini hammer that the Turret's
// missiles throw. The plain additive hooks stand in the header.
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/units/thor/hammer_projectile.h"
#include "battle/units/thor/thor_controller.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"

namespace cb {

void ThorController::EnableLightningFieldAfterExplosion(bool enabled, float duration) {
    _createLightningFieldAfterExplosion = enabled;
    _lightningFieldDuration = duration;
    if (enabled) PrepareLightningFieldPicture();
}

void ThorController::EnableWrathLightningOnHit(bool enabled, int32_t count) {
    _createWrathLightningOnHit = enabled;
    _wrathLightningCount = count;
}

void ThorController::IncreaseExplosionRadiusAndEnableParalysis(float radiusIncreasePercent) {
    _paralysisDebuffEnabled = true;
    _explosionRadiusMultiplier += radiusIncreasePercent / 100;
    PrepareHitFlashPictures();
}

void ThorController::IncreaseAttackRadius(float attackRadiusIncreasePercent) {
    attackRadiusMultiplier += attackRadiusIncreasePercent / 100;
    if (isCircularSlashOnDurationEnd) PrepareHitFlashPictures();
}

void ThorController::AddChargingTime(float additionalTime) {
    _additionalChargingTime += additionalTime;
    if (_chargingTimeBasedExplosion) PrepareHitFlashPictures();
}

void ThorController::EnableChargingTimeBasedExplosion(bool enabled) {
    _chargingTimeBasedExplosion = enabled;
    PrepareHitFlashPictures();
}

// A hammer already out takes the doubled strike radius and the outer reduction at once.
void ThorController::IncreaseHammerExplosionRadiusAndReduceOuterDamage(float outerDamageReductionPercent) {
    _hammerExplosionRadiusIncrease = true;
    _hammerOuterDamageReduction = outerDamageReductionPercent;
    if (HammerProjectile* hammer = _hammerProjectile.Get()) {
        hammer->SetExplosionRadiusMultiplier(ThrownStrikeRadiusMultiplier());
        hammer->SetOuterDamageReduction(true, outerDamageReductionPercent);
    }
    PrepareHitFlashPictures();
}

void ThorController::IncreaseLightningFieldSizeAndReduceOuterDamage(float outerDamageReductionPercent) {
    _outerDamageReduction = outerDamageReductionPercent;
    _lightningFieldSizeIncrease = true;
    if (_createLightningFieldAfterExplosion) PrepareLightningFieldPicture();
}

void ThorController::EnableWrathLightningWhileCharging(bool enabled, int32_t maxCount) {
    _createWrathLightningWhileCharging = enabled;
    _maxWrathLightningWhileCharging = maxCount;
}

void ThorController::EnableRefractionLaserWhileCharging(bool enabled, int32_t count) {
    _createRefractionLaserWhileCharging = enabled;
    _refractionLaserCount = count;
}

void ThorController::EnableWrathLightningFromField(bool enabled, float interval) {
    _createWrathLightningFromField = enabled;
    _wrathLightningFromFieldInterval = interval;
}

void ThorController::EnableMiniLightningOnAttack(bool enabled, int32_t count) {
    _createMiniLightningOnAttack = enabled;
    _miniLightningCount = count;
}

void ThorController::EnableRuptureLaserOnHit(bool enabled, float chance) {
    _createRuptureLaserOnHit = enabled;
    _ruptureLaserChance = chance;
}

// The step of the stacking is fixed; the card's value is the cap.
void ThorController::EnableSameTargetStackDamage(float damageMultiplierPercent,
                                                 float maxDamageMultiplierPercent) {
    isSameTargetStackDamageActive = true;
    sameTargetStackDamageMultiplier = damageMultiplierPercent / 100;
    maxSameTargetStackDamageMultiplier = maxDamageMultiplierPercent / 100;
}

// A smaller hammer that only spins at the point; it shares none of the main throw's card effects
// and touches neither the attack flags nor the cooldown.
engine::Task<> ThorController::CreateMiniHammer(engine::Vec2 position) {
    auto pools = Managers::Find<ObjectPoolManager>();
    if (!pools || !_miniHammerTemplate) co_return;
    ObjectPool<HammerProjectile>* pool = pools->GetPool(_miniHammerTemplate.Get());
    HammerProjectile* hammer = pool ? pool->Get() : nullptr;
    if (!hammer) co_return;
    hammer->GetNode()->SetPosition(position);
    const DamageResult damage = CalculateCurrentDamage(_damageMultiplier, 0, {});
    hammer->SetAttackDuration(attackDuration);
    hammer->SetAttackRadius((BaseHammerSize() + attackRadiusMultiplier) * kMiniHammerSizeRatio);
    hammer->SetDamageInterval(damageInterval, damageIntervalMultiplier);
    co_await hammer->LaunchMiniHammer(engine::Ref<ThorController>(this), damage);
}

}  // namespace cb
