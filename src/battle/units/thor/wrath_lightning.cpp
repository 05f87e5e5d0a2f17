/*
 * Moves a pooled bolt in a straight line and damages the enemies its circle overlaps on the way.
 * LaunchWrathLightning fixes the direction once, so the bolt does not follow a target that moves;
 * Update then steps, strikes and tests for the end, in that order. Touching the primary target
 * stops the movement, while strikes go on until a short delay has run out. End serves that delay,
 * the distance limits and the RunLifetime timer alike, and _isActive lets it act once per flight.
 * A launch relies on OnSpawn having cleared _hasReachedTarget, as it does not reset that flag
 * itself.
 */
#include "battle/units/thor/wrath_lightning.h"

#include <algorithm>
#include <cmath>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/units/family/trail_look.h"
#include "battle/units/thor/thor_controller.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/physics/physics.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/values/scratch_list.h"

namespace cb {

REGISTER_COMPONENT(WrathLightning);

namespace {

constexpr int kOverlapBufferSize = 64;

}  // namespace

void WrathLightning::Awake() {
    PooledObject::Awake();
    _overlapBuffer.reserve(kOverlapBufferSize);
    _enemyLayerMask = engine::Physics::World().Layers().Mask({"Enemy"});
    CollectTrails(*GetNode(), _trails);
    ResetTrails(false);
}

void WrathLightning::ResetTrails(bool emitting) {
    for (const auto& trail : _trails)
        if (trail) {
            trail->Clear();
            trail->SetEmitting(emitting);
        }
}

void WrathLightning::LaunchWrathLightning(engine::Vec2 startPosition, ThorController* ownerThor,
                                          BaseEnemyController* target, bool hasRangeLimit) {
    GetNode()->SetPosition(startPosition);
    _ownerThor = engine::Ref<ThorController>(ownerThor);
    _primaryTarget = EnemyHandle(target);
    _hasRangeLimit = hasRangeLimit;
    _traveledDistance = 0;
    _hitEnemies.clear();
    // Without a living target there is nothing to aim at, so the bolt goes straight back to the
    // pool with its trails still off.
    if (!target || !target->IsAlive()) {
        _isActive = false;
        ReturnToPool();
        return;
    }
    _isActive = true;
    // Done after the node has been moved to its start, or a reused bolt could draw a streak from
    // where its last flight ended.
    ResetTrails(true);
    _direction = UnitOrZero(target->Position() - startPosition);
    // A start right on the target gives a zero direction and leaves the rotation alone. The bolt
    // then stays in place, but its travelled distance still grows, so it ends all the same.
    if (_direction != engine::Vec2{}) GetNode()->SetRotation(std::atan2(_direction.y, _direction.x));
    // The old source is cancelled before it is replaced, so that the timer of an earlier flight
    // cannot end this one.
    _lifetimeCts->Cancel();
    _lifetimeCts.Renew();
    RunLifetime(_lifetimeCts->Token()).Forget();
}

void WrathLightning::Update() {
    if (!_isActive) return;
    if (!_hasReachedTarget) {
        const float step = _moveSpeed * engine::Time::Delta();
        GetNode()->SetPosition(GetNode()->Position() + _direction * step);
        _traveledDistance += step;
    }
    StrikeEnemies();
    if (!_isActive) return;
    if (_hasReachedTarget && Now() - _reachTargetTime >= TARGET_REACH_DELAY) {
        End();
        return;
    }
    // With the default distance of 1.125, a limited bolt ends after 1.125 units and any other
    // after 3.375; at the default speed of 5 that is about 0.23 and 0.68 seconds.
    if ((_hasRangeLimit && _traveledDistance >= _maxDistance) ||
        _traveledDistance >= kUnlimitedDistanceFactor * _maxDistance)
        End();
}

void WrathLightning::StrikeEnemies() {
    const engine::Vec2 at = GetNode()->Position();
    engine::Physics::World().OverlapCircle(at, _hitRadius, {_enemyLayerMask}, _overlapBuffer);
    engine::ScratchList<EnemyHandle> touched;  // handles first: a kill may switch every pooled object off
    for (engine::ColliderId id : _overlapBuffer)
        if (BaseEnemyController* enemy = EnemyBodyOf(id)) touched->emplace_back(enemy);
    auto effects = Managers::Find<EffectManager>();
    // The lightning strikes every enemy it touches at one moment.
    const DamageCalculationManager::Volley volley(Managers::Find<DamageCalculationManager>().Get());
    for (const EnemyHandle& handle : *touched) {
        ThorController* owner = _ownerThor.Get();
        if (!_isActive || !owner) return;
        BaseEnemyController* enemy = handle.Alive();
        if (!enemy) continue;
        // The circle overlaps the same enemy frame after frame, above all while the bolt lingers;
        // this list holds each to one strike per flight.
        if (std::any_of(_hitEnemies.begin(), _hitEnemies.end(),
                        [&](const EnemyHandle& hit) { return hit.Is(enemy); }))
            continue;
        const engine::Vec2 enemyAt = enemy->Position();
        const DamageResult r = owner->CalculateCurrentDamage(owner->DamageMultiplier(), 0, enemyAt);
        _hitEnemies.push_back(handle);
        // Asked before the damage, so that a hit that kills the target still stops the bolt.
        const bool isPrimary = _primaryTarget.Is(enemy);
        enemy->TakeDamage(r.finalDamage * kDamageShare, owner->UnitRace(), r.isCritical, owner->UnitType(),
                          at);
        if (effects) effects->PlayEffectUnawaited(EEffectType::VFX_Thor_Hit, enemyAt, {});
        if (isPrimary && !_hasReachedTarget) {
            _hasReachedTarget = true;
            _reachTargetTime = Now();
        }
    }
}

engine::Task<> WrathLightning::RunLifetime(engine::CancelToken token) {
    try {
        co_await engine::DelayMs(kLifetimeMs, token);
    } catch (const engine::TaskCanceled&) {
        // Whoever cancelled the wait has already ended or relaunched the bolt, so nothing is left
        // to do here.
        co_return;
    }
    if (_isActive) End();
}

void WrathLightning::End() {
    if (!_isActive) return;
    // Cleared before the calls below, so that a call coming back to End returns at once.
    _isActive = false;
    _lifetimeCts->Cancel();
    ResetTrails(false);
    ReturnToPool();
}

void WrathLightning::OnSpawn() {
    _isActive = false;
    _traveledDistance = 0;
    _hitEnemies.clear();
    ResetTrails(false);
    _hasReachedTarget = false;
    _reachTargetTime = 0;
    _ownerThor = {};
    _primaryTarget = {};
    _direction = {};
    GetNode()->SetRotation(0);
}

void WrathLightning::OnDespawn() {
    _isActive = false;
    _lifetimeCts->Cancel();
    ResetTrails(false);
    _hitEnemies.clear();
}

void WrathLightning::OnDestroy() { _lifetimeCts->Cancel(); }

}  // namespace cb
