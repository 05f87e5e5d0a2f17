/*
 * Moves a pooled wave in a straight line and deals damage to the enemies it meets. OnSpawn clears
 * what the last use left, then Initialize sets up the run. Update moves the node and sweeps the
 * step just made, while the collider's trigger reports contacts on its own; both routes ask HasHit
 * first, and HitEnemy records the enemy. When the distance or time is used up, movement stops and
 * a delayed task returns the object to its pool, provided it is still in the same life.
 */
#include "battle/units/carrier/pulse_projectile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/detection/detection_manager.h"
#include "engine/app/time.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(PulseProjectile, "_pulseCollider");

namespace {

constexpr float kDirectionEpsilon = 1e-5f;

}  // namespace

void PulseProjectile::Awake() {
    PooledObject::Awake();
    _enemyLayerMask = engine::LayerMask::Of(engine::Physics::World().Layers().Define("Enemy").value_or(-1));
    if (!_pulseCollider) {
        auto* collider = GetNode()->GetOrAddComponent<engine::CircleCollider>();
        _pulseCollider = engine::Ref<engine::CircleCollider>(collider);
    }
    _pulseCollider->SetTrigger(true);
    _pulseCollider->OnTriggerEnter().Connect(this, &PulseProjectile::OnContact);
}

void PulseProjectile::ResetState() {
    _hitEnemies.clear();
    _traveledDistance = 0;
    _maxLifetime = 0;
    _elapsed = 0;
    _damageMultiplier = 1;
}

void PulseProjectile::OnSpawn() {
    // The new version parts this life from the last: handles taken earlier no longer match, nor
    // does a return task still waiting from that life.
    NextSpawnVersion();
    GetNode()->SetActive(true);
    ResetState();
    _isMoving = true;
}

void PulseProjectile::OnDespawn() {
    ResetState();
    _isMoving = false;
    GetNode()->SetActive(false);
}

void PulseProjectile::Initialize(engine::Vec2 startPosition, engine::Vec2 direction, float damage,
                                 bool hasSlowEffect, EUnitRaceType unitRace, DamageResult damageResult,
                                 float maxLifetime, float damageMultiplier) {
    _startPosition = startPosition;
    const float length = direction.Length();
    // A direction too short to normalize becomes zero, which avoids dividing by almost nothing.
    // The wave then stands still but still ends, since distance is counted from the speed and not
    // from the position. A direction of (3, 4) has length 5 and becomes (0.6, 0.8).
    _direction = length < kDirectionEpsilon ? engine::Vec2{} : direction * (1 / length);
    _damage = damage;
    _hasSlowEffect = hasSlowEffect;
    _unitRace = unitRace;
    _isMoving = true;
    _traveledDistance = 0;
    _hitEnemies.clear();
    _maxLifetime = maxLifetime;
    _storedDamageResult = damageResult;
    _damageMultiplier = damageMultiplier;
    _elapsed = 0;
    GetNode()->SetPosition(startPosition);
    _previousPosition = startPosition;
    // The quarter turn makes an unrotated node point up: (0, 1) gives an angle of 0, (1, 0) gives
    // minus a quarter turn. A zero direction keeps the former rotation.
    if (_direction.LengthSquared() > 0)
        GetNode()->SetRotation(std::atan2(_direction.y, _direction.x) - std::numbers::pi_v<float> / 2);
    if (_pulseCollider) _pulseCollider->SetRadius(_damageRadius);
}

void PulseProjectile::Update() {
    if (!_isMoving || IsReturnedToPool()) return;
    _previousPosition = GetNode()->Position();
    MoveToTarget();
    if (_isMoving) CheckPathCollisions(_previousPosition, GetNode()->Position());
}

void PulseProjectile::MoveToTarget() {
    const float dt = engine::Time::Delta();
    const float step = _moveSpeed * dt;
    GetNode()->SetPosition(GetNode()->Position() + _direction * step);
    bool done = false;
    // The two limits exclude each other. At speed 5 a distance of 2 ends after about 0.4 seconds,
    // while a lifetime of 1 second covers about 5 units whatever the distance says.
    if (_maxLifetime > 0) {
        _elapsed += dt;
        done = _elapsed >= _maxLifetime;
    } else {
        _traveledDistance += step;
        done = _traveledDistance >= _moveDistance;
    }
    if (!done) return;
    // Clearing the flag stops further updates, so the return is started once per run.
    _isMoving = false;
    CompleteMovement(SpawnVersion()).Forget();
}

void PulseProjectile::CheckPathCollisions(engine::Vec2 from, engine::Vec2 to) {
    if (!ProjectileCollisionHelper::NeedsSweepCheck(from, to, _damageRadius)) return;
    std::vector<engine::ColliderId> found;  // the call's own: a hit may start another sweep
    // The circle covers the whole step: from (0, 0) to (4, 0) with radius 0.5 it is centred on (2,
    // 0) with radius 2.5. It also takes in enemies beside the path, which DidPassThrough sorts
    // out.
    const engine::Vec2 middle = (from + to) * 0.5f;
    engine::Physics::World().OverlapCircle(middle, (to - from).Length() * 0.5f + _damageRadius,
                                           {_enemyLayerMask}, found);
    if (found.size() > kSweepBufferSize) found.resize(kSweepBufferSize);
    for (engine::ColliderId id : found) {
        if (IsReturnedToPool()) return;
        BaseEnemyController* enemy = EnemyBodyOf(engine::Physics::ColliderOf(id));
        if (!enemy || !enemy->IsAlive() || HasHit(enemy)) continue;
        if (ProjectileCollisionHelper::DidPassThrough(from, to, enemy->Position(), _damageRadius))
            HitEnemy(enemy);
    }
}

// It does not ask whether the wave is moving, so contacts still hit while it rests.
void PulseProjectile::OnContact(engine::Ref<engine::Collider> other) {
    if (IsReturnedToPool() || !GetNode()->ActiveInHierarchy()) return;
    BaseEnemyController* enemy = EnemyBodyOf(other.Get());
    if (enemy && enemy->IsAlive() && !HasHit(enemy)) HitEnemy(enemy);
}

bool PulseProjectile::HasHit(const BaseEnemyController* enemy) const {
    return std::any_of(_hitEnemies.begin(), _hitEnemies.end(),
                       [enemy](const LifeRef<BaseEnemyController>& hit) { return hit.Is(enemy); });
}

void PulseProjectile::HitEnemy(BaseEnemyController* enemy) {
    if (!enemy) return;
    // Recorded before the damage, so that a contact raised by the hit itself finds the enemy
    // already listed.
    _hitEnemies.emplace_back(enemy);
    LifeRef<BaseEnemyController> target(enemy);
    // A positive base attack power marks a calculated result. Without it the plain damage is used,
    // never as a critical. A final damage of 30 with a multiplier of 0.5 deals 15.
    const bool calculated = _storedDamageResult.calculationData.baseAttackPower > 0;
    const float damage = calculated ? _storedDamageResult.finalDamage : _damage;
    const bool critical = calculated && _storedDamageResult.isCritical;
    enemy->TakeDamage(damage * _damageMultiplier, _unitRace, critical, EUnitType::Carrier, engine::Vec2{});
    // The damage may end the enemy's life, so the slow goes only to an enemy still in the life
    // that was hit.
    if (_hasSlowEffect)
        if (BaseEnemyController* still = target.Get()) ApplySlowDebuff(still);
}

void PulseProjectile::ApplySlowDebuff(BaseEnemyController* enemy) {
    if (DebuffController* debuffs = enemy->Debuffs())
        debuffs->ApplyDebuff(EDebuffType::Slow, 1, 1, _damage, {}, kSlowSeconds, kSlowEffect, false, 0);
}

// The rest is real time, so that a sped-up battle still shows the wave where it stopped.
engine::Task<> PulseProjectile::CompleteMovement(uint32_t life) {
    co_await engine::RealDelayMs(kRestMs);
    // During the wait the object may have been returned and spawned again; the version check keeps
    // this task from ending that later run.
    if (!IsDestroyed() && SpawnVersion() == life) ReturnToPool();
}

}  // namespace cb
