/*
 * Flies a pooled star in a straight line through enemies, hurting each life of an enemy once
 * between two bounces, and turns it at walls and at the bunker until its reflections or its
 * lifetime run out. Launch must follow each spawn: it sets the direction, counters and timer that
 * the rest reads. Enemy contacts become damage worked out by the launching Shade; wall contacts
 * become bounces. Update and the contact handlers do nothing unless _isActive is set, and
 * DestroyProjectile clears it before returning the star to its pool.
 */
#include "battle/units/ninja/reflective_shuriken_projectile.h"

#include <cmath>
#include <numbers>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/units/family/trail_look.h"
#include "battle/units/ninja/ninja_controller.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(ReflectiveShurikenProjectile, "_collider2D");

namespace {

constexpr float kNormalEpsilonSqr = 0.01f;

}  // namespace

// Copies the collider reference and the shape and trail settings. Layers and the trail list are
// filled by Awake in the copy, and the flight state by Launch.
ReflectiveShurikenProjectile::ReflectiveShurikenProjectile(const ReflectiveShurikenProjectile& other)
    : PooledObject<ReflectiveShurikenProjectile>(other),
      _collider2D(other._collider2D),
      _colliderRadius(other._colliderRadius),
      _trailTime(other._trailTime),
      _trailWidth(other._trailWidth),
      _trailColor(other._trailColor) {}

void ReflectiveShurikenProjectile::Awake() {
    PooledObject::Awake();
    CollectTrails(*GetNode(), _trailRenderers);
    TrailLook{_trailTime, _trailWidth, _trailColor}.ApplyToAll(_trailRenderers);
    auto& layers = engine::Physics::World().Layers();
    _wallLayer = layers.Define("Wall").value_or(-1);
    _baseLayer = layers.Define("Base").value_or(-1);
    if (!_collider2D) {
        auto* circle = GetNode()->GetOrAddComponent<engine::CircleCollider>();
        _collider2D = engine::Ref<engine::CircleCollider>(circle);
    }
    _collider2D->SetTrigger(true);
    _collider2D->SetRadius(_colliderRadius);
    _collider2D->OnTriggerEnter().Connect(this, &ReflectiveShurikenProjectile::OnContactBegin);
    _collider2D->OnTriggerExit().Connect(this, &ReflectiveShurikenProjectile::OnContactEnd);
}

void ReflectiveShurikenProjectile::FaceAlong(engine::Vec2 direction) {
    if (direction == engine::Vec2{}) return;
    // At rotation 0 the star faces up, so a quarter turn is taken off: flight along (0, 1) has an
    // angle of 90 degrees and gives 0.
    GetNode()->SetRotation(std::atan2(direction.y, direction.x) - std::numbers::pi_v<float> / 2);
}

void ReflectiveShurikenProjectile::Launch(engine::Vec2 start, engine::Vec2 direction, float speed,
                                          float lifetime, float damageMultiplier, int32_t reflectionCount,
                                          NinjaController* sourceNinja) {
    GetNode()->SetPosition(start);
    _direction = direction == engine::Vec2{} ? engine::Vec2{0, 1} : UnitOrZero(direction);
    _sourceNinja = engine::Ref<NinjaController>(sourceNinja);
    _speed = speed;
    _lifetime = lifetime;
    _damageMultiplier = damageMultiplier;
    _maxReflections = reflectionCount;
    _currentReflections = 0;
    _isActive = true;
    if (sourceNinja) {
        _unitRace = sourceNinja->UnitRace();
        _unitType = sourceNinja->UnitType();
    }
    _hitEnemiesBeforeReflection.clear();
    // Launched from within the bunker it flies out freely and bounces off it only coming back.
    std::vector<engine::ColliderId> found;
    engine::QueryFilter filter;
    filter.mask = engine::LayerMask::Of(_baseLayer);
    filter.includeTriggers = false;
    _isInsideBase = _baseLayer >= 0 && engine::Physics::World().OverlapPoint(start, filter, found) > 0;
    _spawnTime = Now();
    if (_collider2D) _collider2D->SetEnabled(true);
    FaceAlong(_direction);
    // The timer of a former flight must be cancelled before a new one starts, or it could end this
    // flight early.
    _lifetimeCts->Cancel();
    _lifetimeCts.Renew();
    LifetimeAsync(_lifetimeCts->Token()).Forget();
}

engine::Task<> ReflectiveShurikenProjectile::LifetimeAsync(engine::CancelToken token) {
    try {
        co_await engine::DelayMs(engine::WholeMilliseconds(_lifetime), token);
    } catch (const engine::TaskCanceled&) {
        // Whoever cancelled has already ended or restarted the flight, so nothing is released
        // here.
        co_return;
    }
    if (_isActive) DestroyProjectile();
}

void ReflectiveShurikenProjectile::Update() {
    if (!_isActive) return;
    GetNode()->SetPosition(GetNode()->Position() + _direction * (_speed * engine::Time::Delta()));
}

void ReflectiveShurikenProjectile::OnContactBegin(engine::Ref<engine::Collider> other) {
    engine::Collider* collider = other.Get();
    if (!_isActive || !collider) return;
    if (BaseEnemyController* enemy = EnemyBodyOf(collider)) {
        // Enemy and life number are compared together, so a reused enemy can be struck again.
        const bool struck = std::any_of(
            _hitEnemiesBeforeReflection.begin(), _hitEnemiesBeforeReflection.end(),
            [enemy](const auto& e) { return e.first == enemy && e.second == enemy->SpawnVersion(); });
        if (enemy->IsAlive() && !enemy->IsBeingDestroyed() && enemy->GetNode()->ActiveInHierarchy() &&
            !struck)
            HitEnemy(enemy);
        return;
    }
    const int layer = collider->GetNode()->Layer();
    if (layer == _wallLayer || (layer == _baseLayer && !_isInsideBase)) OnHitWall(collider);
}

void ReflectiveShurikenProjectile::OnContactEnd(engine::Ref<engine::Collider> other) {
    engine::Collider* collider = other.Get();
    if (!_isActive || !collider) return;
    // From this exit on, the bunker counts as a wall for the rest of the flight.
    if (collider->GetNode()->Layer() == _baseLayer && _isInsideBase) _isInsideBase = false;
}

void ReflectiveShurikenProjectile::HitEnemy(BaseEnemyController* enemy) {
    if (!_isActive || !enemy || !enemy->IsAlive()) return;
    _hitEnemiesBeforeReflection.emplace_back(enemy, enemy->SpawnVersion());
    const engine::Vec2 at = enemy->Position();
    // If the Shade is gone no damage is dealt, but the hit effect still plays.
    if (NinjaController* ninja = _sourceNinja.Get()) {
        const DamageResult result = ninja->CalculateCurrentDamage(_damageMultiplier, 0, at);
        enemy->TakeDamage(result.finalDamage, _unitRace, result.isCritical, _unitType, GetNode()->Position());
    }
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectUnawaited(EEffectType::VFX_Shuriken_Hit, at);
}

void ReflectiveShurikenProjectile::OnHitWall(engine::Collider* wall) {
    // Wall contacts this soon after launch are ignored and use up no reflection.
    if (Now() - _spawnTime < WallCollisionGracePeriod) return;
    // With two reflections allowed, the star bounces twice and ends at the third wall; with 0 it
    // ends at the first.
    if (_currentReflections >= _maxReflections) {
        DestroyProjectile();
        return;
    }
    ++_currentReflections;
    const engine::Vec2 normal = GetWallNormal(wall);
    // Mirrors the flight at the wall. With direction (0.6, 0.8) and normal (0, -1) the dot product
    // is -0.8, and the result is (0.6, -0.8), still of length 1.
    _direction = _direction - normal * (2 * _direction.Dot(normal));
    _hitEnemiesBeforeReflection.clear();
    FaceAlong(_direction);
}

engine::Vec2 ReflectiveShurikenProjectile::GetWallNormal(engine::Collider* wall) const {
    const engine::Vec2 here = GetNode()->Position();
    engine::Vec2 normal = UnitOrZero(here - wall->ClosestPoint(here));
    // With the star's centre inside the wall, the closest point can be its own position, which
    // leaves a zero normal. The reversed direction then stands in and sends the star straight
    // back.
    if (normal.LengthSquared() < kNormalEpsilonSqr) normal = -_direction;
    return normal;
}

void ReflectiveShurikenProjectile::DestroyProjectile() {
    // Timer and wall can both ask for the end; a second request must not return the star to the
    // pool twice.
    if (!_isActive) return;
    _isActive = false;
    _lifetimeCts->Cancel();
    ReleasePool();
}

void ReflectiveShurikenProjectile::OnSpawn() {
    _isActive = false;
    _sourceNinja = {};
    _speed = _lifetime = _damageMultiplier = 0;
    _maxReflections = 0;
    _direction = {};
    _currentReflections = 0;
    _hitEnemiesBeforeReflection.clear();
    _isInsideBase = false;
    GetNode()->SetLocalRotation(0);
    if (_collider2D) _collider2D->SetEnabled(true);
    // Points left from the last flight are cleared, or the trail could draw a line from there to
    // the new start.
    for (auto& trail : _trailRenderers)
        if (trail) {
            trail->SetEnabled(false);
            trail->Clear();
            trail->SetEnabled(true);
        }
}

void ReflectiveShurikenProjectile::OnDespawn() {
    _isActive = false;
    _lifetimeCts->Cancel();
    _lifetimeCts.Renew();
    _sourceNinja = {};
    // A star waiting in the pool must report no contacts; OnSpawn and Launch switch the collider
    // on again.
    if (_collider2D) _collider2D->SetEnabled(false);
}

// Stops the timer, which could otherwise wake and use a destroyed star.
void ReflectiveShurikenProjectile::OnDestroy() { _lifetimeCts->Cancel(); }

}  // namespace cb
