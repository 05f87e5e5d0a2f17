/*
 * Runs a standing damage area that no longer depends on the vessel that dropped it. Initialize
 * stores the reach, the damage terms and the side, then starts a timer that destroys the node;
 * before that call Update does nothing. Each frame Update walks the living enemies of its side and
 * hits those within the radius whose interval has passed, using a hit record of its own. OnDestroy
 * cancels the timer.
 */
#include "battle/units/vessel/radiation_field_controller.h"

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/game_clock.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/values/scratch_list.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(RadiationFieldController);

void RadiationFieldController::Initialize(float radius, float duration, float damageInterval,
                                          float damageModifier, float damageCoefficient,
                                          float vfxScalePerRadius, EUnitRaceType unitRace, bool ownerOpponent,
                                          bool relicHitVfx) {
    _radius = radius;
    _damageInterval = damageInterval;
    _damageModifier = damageModifier;
    _damageCoefficient = damageCoefficient;
    _unitRace = unitRace;
    _ownerOpponent = ownerOpponent;
    _relicHitVfx = relicHitVfx;
    _detectionManager = Managers::Find<DetectionManager>();
    _damageCalculationManager = Managers::Find<DamageCalculationManager>();
    _effectManager = Managers::Find<EffectManager>();
    // Only the picture depends on this scale: radius 3 at 0.5 per unit gives 1.5, while Update
    // measures with the radius itself.
    GetNode()->SetLocalScale(radius * vfxScalePerRadius);
    _initialized = true;
    // The timer runs detached, and the token is what ties it to this component's life.
    DestroyAfter(duration, _lifetime->Token()).Forget();
}

engine::Task<> RadiationFieldController::DestroyAfter(float seconds, engine::CancelToken token) {
    try {
        co_await engine::DelayMs(engine::WholeMilliseconds(seconds), token);
    } catch (const engine::TaskCanceled&) {
        // Canceled means the node is already on its way out, so it must not be destroyed again.
        co_return;
    }
    GetNode()->Destroy();
}

void RadiationFieldController::OnDestroy() { _lifetime->Cancel(); }

void RadiationFieldController::Update() {
    // The managers are looked up only in Initialize. If one was missing then, the field stands
    // without harming until its timer ends.
    if (!_initialized || !_detectionManager || !_damageCalculationManager) return;
    vessel_field::ForgetGone(_enemyLastDamageTime);
    engine::ScratchList<DetectionManager::EnemyRef> candidates;  // its own: hits may ask the field again
    vessel_field::AliveEnemiesOfSide(_detectionManager.Get(), _ownerOpponent, _cachedEnemiesSnapshot,
                                     *candidates);
    const engine::Vec2 centre = GetNode()->Position();
    const float now = Now();
    for (const auto& handle : *candidates) {
        BaseEnemyController* enemy = handle.Get();
        if (!enemy || !enemy->IsAlive()) continue;
        const engine::Vec2 at = enemy->Position();
        // Measured to the enemy's position, not to the edge of its collider.
        if (engine::Vec2::Distance(at, centre) > _radius) continue;
        // The record belongs to this one field, so two overlapping fields can both hit the same
        // enemy within one interval.
        if (vessel_field::HitWithin(_enemyLastDamageTime, enemy, now, _damageInterval)) continue;
        const DamageResult result = _damageCalculationManager->CalculateUnitDamage(
            EUnitType::Vessel, _damageModifier, 0, at, false, _ownerOpponent, 1);
        vessel_field::Stamp(_enemyLastDamageTime, enemy, now);
        // The coefficient scales the calculated damage, after any critical: 200 at 0.7 deals 140.
        enemy->TakeDamage(result.finalDamage * _damageCoefficient, _unitRace, result.isCritical,
                          EUnitType::Vessel, engine::Vec2{});
        // Uses the position taken before the hit, since the enemy may be dead or pooled by now.
        PlayHitEffect(at);
    }
}

void RadiationFieldController::PlayHitEffect(engine::Vec2 position) {
    if (EffectManager* effects = _effectManager.Get()) {
        effects->PlayEffectUnawaited(
            _relicHitVfx ? EEffectType::VFX_Vessel_Relic_Hit : EEffectType::VFX_Vessel_Hit, position);
        const float angle = vessel_field::AngleDegrees(position - GetNode()->Position());
        effects->PlayEffectUnawaited(EEffectType::VFX_Vessel_Hit_Spark, position, EffectVector3{0, 0, angle},
                                     {});
    }
    AudioUtils::RequestPlaySFX("VesselHit", kHitVolume, 1);
}

}  // namespace cb
