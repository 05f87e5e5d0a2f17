// A moving vessel's radiation trail: a point laid every 0.2 s along the path, and every live point
// harming the enemies near it at the moment a new one is laid. One interval record serves all the
// points, so an enemy takes at most one trail hit per damage interval.
#include <algorithm>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/units/vessel/moving_vessel_controller.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/values/scratch_list.h"

namespace cb {

void MovingVesselController::UpdateTrail() {
    if (_cardEffects.radiationTrailEnabled && Now() - _lastTrailTime >= kTrailPointInterval) {
        CreateRadiationTrail();
        _lastTrailTime = Now();
    }
    CleanupExpiredTrails();
}

void MovingVesselController::CreateRadiationTrail() {
    _radiationTrails.emplace_back(GetNode()->Position(),
                                  _cardEffects.radiationTrailDuration + _cardEffects.additionalTrailDuration);
    const std::vector<RadiationTrailPoint> points = _radiationTrails;
    for (const RadiationTrailPoint& point : points) ApplyRadiationTrailDamage(point);
}

// Trail hits add no relic bonus and no ignite, and count for nothing.
void MovingVesselController::ApplyRadiationTrailDamage(const RadiationTrailPoint& trailPoint) {
    if (!_detectionManager) _detectionManager = Managers::Find<DetectionManager>();
    if (!_detectionManager) return;
    vessel_field::ForgetGone(_enemyLastTrailDamageTime);
    auto calculator = Managers::Find<DamageCalculationManager>();
    if (!calculator) return;
    engine::ScratchList<DetectionManager::EnemyRef> candidates;  // its own: hits may ask the field again
    vessel_field::AliveEnemiesOfSide(_detectionManager.Get(), OwnerOpponent(), _cachedEnemiesSnapshot,
                                     *candidates);
    const float now = Now();
    for (const auto& handle : *candidates) {
        BaseEnemyController* enemy = handle.Get();
        if (!enemy || !enemy->IsAlive()) continue;
        if (!vessel_field::IsEnemyWithinDamageRadius(enemy, trailPoint.position, _currentDamageRadius,
                                                     _cachedColliderBuffer))
            continue;
        if (vessel_field::HitWithin(_enemyLastTrailDamageTime, enemy, now, _currentDamageInterval)) continue;
        const float modifier = _cardEffects.currentDamageStackMultiplier +
                               (_cardEffects.currentWallBounceMultiplier - 1) + OwnerDamageModifierBonus();
        const engine::Vec2 at = enemy->Position();
        const DamageResult result =
            calculator->CalculateUnitDamage(EUnitType::Vessel, modifier, 0, at, false, OwnerOpponent(), 1);
        vessel_field::Stamp(_enemyLastTrailDamageTime, enemy, now);
        enemy->TakeDamage(result.finalDamage * _cardEffects.trailDamageMultiplier, _unitRace,
                          result.isCritical, EUnitType::Vessel, engine::Vec2{});
        PlayHitEffects(at);
    }
}

void MovingVesselController::CleanupExpiredTrails() {
    std::erase_if(_radiationTrails, [](const RadiationTrailPoint& point) { return point.IsExpired(); });
}

}  // namespace cb
