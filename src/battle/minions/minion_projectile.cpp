/*
 * Carries a minion's shot from the pool through its flight and back. Spawn only places it;
 * Initialize starts the flight and wipes earlier settings, so pierce, launch offset, path damage
 * and listeners must be set after it. Each Update then steers, moves, deals path damage and looks
 * for a hit, in that order. While the homing target lives only that target can be struck;
 * otherwise the first enemies overlapped are. Remove ends the flight and releases the shot, and
 * OnDespawn clears what the next user must not inherit.
 */
#include "battle/minions/minion_projectile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/minions/minion_field_math.h"
#include "battle/units/family/trail_look.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/timers.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(MinionProjectile, "_vfxContainer", "_spriteRenderer", "_trailRenderer");

namespace {

using minion_math::LivingEnemyOf;
using minion_math::Now;
using minion_math::UnitOrZero;

// One buffer for every shot's overlap queries: filled and read within one call.
std::vector<engine::ColliderId>& HitBuffer() {
    static std::vector<engine::ColliderId> buffer;
    return buffer;
}

}  // namespace

// ---- creation and the pool ----

MinionProjectile* MinionProjectile::Spawn(MinionProjectile* projectileTemplate, engine::Vec2 at) {
    if (!projectileTemplate) return nullptr;
    MinionProjectile* shot = nullptr;
    if (auto pools = Managers::Find<ObjectPoolManager>())
        if (ObjectPool<MinionProjectile>* pool = pools->GetPool(projectileTemplate)) shot = pool->Get();
    // Reached with no pool manager, no pool for this template or nothing from the pool; a plain
    // copy then takes the pooled shot's place.
    if (!shot) {
        engine::Node* copy = projectileTemplate->GetNode()->Clone(nullptr);
        copy->SetActive(true);
        shot = copy->GetComponent<MinionProjectile>();
    }
    if (shot) {
        shot->GetNode()->SetPosition(at);
        // TurnSprite leaves the rotation alone when the direction is zero, so a reused shot could
        // otherwise keep the angle of its last flight.
        shot->GetNode()->SetRotation(0);
    }
    return shot;
}

void MinionProjectile::Awake() {
    PooledObject::Awake();
    // The scale and hit radius are remembered here so that OnDespawn can undo changes made during
    // a flight.
    _originalScale = GetNode()->LocalScale();
    _originalHitRadius = _hitRadius;
    // A shot shows either its effect container or its sprite and trail, never both.
    _useVfx = static_cast<bool>(_vfxContainer);
    if (_useVfx) _vfxContainer->SetActive(true);
    if (_spriteRenderer) _spriteRenderer->SetEnabled(!_useVfx);
    if (_trailRenderer) {
        _trailRenderer->SetEnabled(!_useVfx);
        TrailLook{_trailTime, _trailWidth, _trailColor}.ApplyTo(_trailRenderer.Get());
    }
    _effectManager = Managers::Find<EffectManager>();
    _enemyLayerMask = PhysicsQueryUtil::EnemyLayerMask();
    _hitRadiusSqr = _hitRadius * _hitRadius;
}

void MinionProjectile::OnSpawn() {
    if (_trailRenderer) {
        _trailRenderer->Clear();
        // The trail stays off until ResetState turns it on, so moving the shot to its starting
        // point draws no streak.
        _trailRenderer->SetEnabled(false);
    }
}

void MinionProjectile::OnDespawn() {
    _isInitialized = false;
    // Listeners belong to one flight; left in place, they would fire for the next user's hits.
    OnHit.Clear();
    OnHitWithEnemy.Clear();
    OnPathDamage.Clear();
    _piercedEnemies.clear();
    if (_trailRenderer) _trailRenderer->Clear();
    GetNode()->SetLocalScale(_originalScale);
    SetHitRadius(_originalHitRadius);
    _target = {};
    _cachedTargetEnemy = {};
}

// ---- launch ----

void MinionProjectile::Initialize(engine::Node* target, float damage, EUnitRaceType raceType,
                                  int32_t minionId) {
    _target = engine::Ref<engine::Node>(target);
    _cachedTargetEnemy = EnemyHandle(target ? target->GetComponent<BaseEnemyController>() : nullptr);
    _damage = damage;
    _raceType = raceType;
    _minionId = minionId;
    // This must come before the direction is set up and before any optional setting, because it
    // clears the launch offset, pierce, path damage and listeners.
    ResetState();
    if (target) _direction = UnitOrZero(target->Position() - GetNode()->Position());
    TurnSprite();
}

void MinionProjectile::Initialize(engine::Vec2 direction, float damage, EUnitRaceType raceType,
                                  int32_t minionId) {
    _target = {};
    _cachedTargetEnemy = {};
    _damage = damage;
    _raceType = raceType;
    _minionId = minionId;
    ResetState();
    _direction = UnitOrZero(direction);
    TurnSprite();
}

void MinionProjectile::ResetState() {
    // Lifetime counts from here, not from Spawn. The hit radius is not reset, so one set between
    // Spawn and Initialize holds until the shot is despawned.
    _spawnTime = Now();
    _isInitialized = true;
    OnHit.Clear();
    OnHitWithEnemy.Clear();
    OnPathDamage.Clear();
    _hasLaunchOffset = false;
    _launchAngleOffset = 0;
    _launchDuration = 0;
    _pierceCount = 0;
    _pierceRemaining = 0;
    _knockbackForce = 0;
    _hasPathDamage = false;
    _pathDamage = 0;
    _pathKnockback = 0;
    _lastPathDamageTime = 0;
    _piercedEnemies.clear();
    _previousPosition = GetNode()->Position();
    if (_trailRenderer) {
        _trailRenderer->Clear();
        _trailRenderer->SetEnabled(!_useVfx);
    }
}

// Zero ends the shot at its first hit, a positive count lets it hit that many enemies and one
// more, and a negative count never runs out.
void MinionProjectile::SetPierce(int32_t pierceCount) {
    _pierceCount = pierceCount;
    _pierceRemaining = pierceCount;
    if (pierceCount != 0) _piercedEnemies.clear();
}

void MinionProjectile::SetHitRadius(float radius) {
    _hitRadius = radius;
    // Both forms change together, since the distance test uses the square and the overlap and
    // sweep tests use the plain radius.
    _hitRadiusSqr = radius * radius;
}

void MinionProjectile::SetLaunchOffset(float angleOffset, float launchDuration, float homingStrength) {
    _hasLaunchOffset = true;
    _launchAngleOffset = angleOffset;
    _launchDuration = launchDuration;
    // Turns the direction that Initialize worked out, so a call before it would bend the wrong
    // heading and then be wiped. Without a living target the shot simply keeps this offset
    // heading.
    _launchDirection = UnitOrZero(minion_math::RotatedDegrees(_direction, angleOffset));
    _direction = _launchDirection;
    _launchStartTime = Now();
    _homingStrength = homingStrength;
    TurnSprite();
}

void MinionProjectile::SetPathDamage(float pathDamage, float knockbackForce, float damageInterval) {
    _hasPathDamage = true;
    _pathDamage = pathDamage;
    _pathKnockback = knockbackForce;
    _pathDamageInterval = damageInterval;
    // Starting the clock now puts the first path damage one full interval after this call.
    _lastPathDamageTime = Now();
}

void MinionProjectile::SpawnAoeVfx(engine::Vec2 position, float radius) {
    if (_aoeEffectType == EEffectType::None || !_effectManager) return;
    _effectManager->PlayEffectWithScaleUnawaited(_aoeEffectType, position, {radius, radius, radius}, {}, {});
}

// ---- flight ----

void MinionProjectile::Update() {
    if (!_isInitialized) return;
    const float now = Now();
    if (now - _spawnTime > _lifetime) {
        Remove();
        return;
    }
    // The launch offset stays on for the whole flight, so such a shot never goes over to the
    // direct steering, even after its launch time.
    if (_hasLaunchOffset)
        UpdateLaunchCurve(now);
    else
        SteerAtTarget();
    engine::Node* node = GetNode();
    _previousPosition = node->Position();
    node->SetPosition(_previousPosition + _direction * (_speed * engine::Time::Delta()));
    if (_hasPathDamage) ApplyPathDamage(now);
    // Listeners called for path damage may have ended the flight, and a removed shot must not hit
    // anything.
    if (_isInitialized) CheckHit();
}

void MinionProjectile::Remove() {
    // Lowered before the release, so that Update and the overlap walk stop working on a shot that
    // has been given back.
    _isInitialized = false;
    ReleasePool();
}

BaseEnemyController* MinionProjectile::LivingTarget() const {
    return _target ? _cachedTargetEnemy.Alive() : nullptr;
}

void MinionProjectile::SteerAtTarget() {
    BaseEnemyController* target = LivingTarget();
    if (!target) return;  // a shot whose target died flies on straight
    // Points straight at the target every frame, with no limit on the turn.
    _direction = UnitOrZero(target->GetNode()->Position() - GetNode()->Position());
    TurnSprite();
}

// The shot leaves at its offset angle and bends onto the target, slowly at first; after the launch
// it homes at a fixed rate.
void MinionProjectile::UpdateLaunchCurve(float now) {
    BaseEnemyController* target = LivingTarget();
    if (target) {
        const engine::Vec2 toTarget = UnitOrZero(target->GetNode()->Position() - GetNode()->Position());
        const float t = now - _launchStartTime;
        if (t < _launchDuration) {
            // Squaring the share keeps the early bend small: halfway through the launch the share
            // is 0.5 and the blend only 0.25. A launch duration of zero never gets here, so there
            // is no division by it.
            const float share = t / _launchDuration;
            const float k = std::min(share * share, 1.0f);
            _direction = UnitOrZero(_launchDirection + (toTarget - _launchDirection) * k);
        } else {
            // Blends from the current direction rather than the launch direction. A strength of 5
            // over a frame of 0.02 seconds closes a tenth of the difference, and the clamp stops a
            // long frame from overshooting.
            const float k = std::clamp(_homingStrength * engine::Time::Delta(), 0.0f, 1.0f);
            _direction = UnitOrZero(_direction + (toTarget - _direction) * k);
        }
    }
    TurnSprite();
}

void MinionProjectile::TurnSprite() {
    if (_direction.LengthSquared() < minion_math::kZeroVectorSqr) return;
    const float degrees = minion_math::AngleDegrees(_direction) + _rotationOffset;
    // The angle and its offset are in degrees while the node takes radians. A heading straight up
    // is 90, so an offset of -90 would leave the sprite unrotated.
    GetNode()->SetRotation(degrees / minion_math::kDegreesPerRadian);
}

// ---- hits ----

void MinionProjectile::CheckHit() {
    // Other enemies in the way of a homing shot are not hit here; only path damage reaches them.
    if (BaseEnemyController* target = LivingTarget())
        HitLivingTarget(target);
    else
        HitOverlaps();
}

bool MinionProjectile::HitLivingTarget(BaseEnemyController* target) {
    const engine::Vec2 position = GetNode()->Position();
    const engine::Vec2 targetPosition = target->GetNode()->Position();
    bool hit = (targetPosition - position).LengthSquared() <= _hitRadiusSqr;
    // A fast shot can step over its target between two frames: at speed 30 a frame of 0.05 seconds
    // moves it 1.5 units. The sweep tests the stretch between the two positions.
    if (!hit && ProjectileCollisionHelper::NeedsSweepCheck(_previousPosition, position, _hitRadius))
        hit = ProjectileCollisionHelper::DidPassThrough(_previousPosition, position, targetPosition,
                                                        _hitRadius);
    if (!hit) return false;
    ApplyDamageToEnemy(target);
    if (_pierceCount == 0) {
        Remove();
        return true;
    }
    // From the next frame the shot has no target and HitOverlaps takes over. Without this entry it
    // would strike the same enemy again while still on top of it.
    _piercedEnemies.insert(EnemyHandle(target).Key());
    _target = {};
    _cachedTargetEnemy = {};
    // Only a positive count is used up; a negative one skips the decrement.
    if (_pierceCount > 0 && --_pierceRemaining < 0) Remove();
    return true;
}

void MinionProjectile::HitOverlaps() {
    std::vector<engine::ColliderId>& buffer = HitBuffer();
    const int found =
        PhysicsQueryUtil::OverlapCircle(GetNode()->Position(), _hitRadius, _enemyLayerMask, buffer);
    const int count = std::min(found, HIT_BUFFER_SIZE);
    // The walk may hand enemies to callbacks that query again; keep this query's colliders.
    const std::vector<engine::ColliderId> hits(buffer.begin(), buffer.begin() + count);
    for (engine::ColliderId id : hits) {
        // A listener for the previous hit may have ended the flight.
        if (!_isInitialized) return;
        BaseEnemyController* enemy = LivingEnemyOf(id);
        if (!enemy) continue;
        if (_pierceCount == 0) {
            ApplyDamageToEnemy(enemy);
            Remove();
            return;
        }
        // The shot overlaps an enemy for several frames, and each enemy may be hit only once.
        if (AlreadyPierced(enemy)) continue;
        ApplyDamageToEnemy(enemy);
        _piercedEnemies.insert(EnemyHandle(enemy).Key());
        // With a count of 2 the remainder goes to 1, 0 and -1, so the third enemy hit ends the
        // shot.
        if (_pierceCount > 0 && --_pierceRemaining < 0) {
            Remove();
            return;
        }
    }
}

bool MinionProjectile::AlreadyPierced(BaseEnemyController* enemy) const {
    return _piercedEnemies.contains(EnemyHandle(enemy).Key());
}

void MinionProjectile::ApplyDamageToEnemy(BaseEnemyController* enemy) {
    if (!enemy || !enemy->IsAlive()) return;
    const engine::Vec2 position = GetNode()->Position();
    enemy->TakeMinionDamage(_damage, _raceType, _minionId, position);
    if (_knockbackForce > 0)
        enemy->ApplyKnockback(UnitOrZero(enemy->GetNode()->Position() - position), _knockbackForce);
    SpawnHitVfx(position);
    OnHit.Emit(position);
    // Listeners run after the damage, so the enemy they receive may just have died from it.
    OnHitWithEnemy.Emit(position, enemy);
}

// Enemies passed on the way take the path damage once per interval; the homing target is spared.
void MinionProjectile::ApplyPathDamage(float now) {
    if (!(_pathDamage > 0) || now - _lastPathDamageTime < _pathDamageInterval) return;
    // Stamped even when nobody is near, so an enemy that comes into reach waits for the next
    // pulse.
    _lastPathDamageTime = now;
    const engine::Vec2 position = GetNode()->Position();
    std::vector<engine::ColliderId>& buffer = HitBuffer();
    const int found = PhysicsQueryUtil::OverlapCircle(position, _hitRadius * PATH_DAMAGE_RADIUS_MULTIPLIER,
                                                      _enemyLayerMask, buffer);
    const std::vector<engine::ColliderId> hits(buffer.begin(),
                                               buffer.begin() + std::min(found, HIT_BUFFER_SIZE));
    // A piercing hit clears this handle, after which the former target takes path damage like the
    // others.
    BaseEnemyController* target = _cachedTargetEnemy.Get();
    for (engine::ColliderId id : hits) {
        BaseEnemyController* enemy = LivingEnemyOf(id);
        if (!enemy || enemy == target) continue;
        // Read before the damage, so the knockback and the event use the place where the enemy
        // stood when it was struck.
        const engine::Vec2 enemyPosition = enemy->GetNode()->Position();
        enemy->TakeMinionDamage(_pathDamage, _raceType, _minionId, position);
        if (_pathKnockback > 0) enemy->ApplyKnockback(UnitOrZero(enemyPosition - position), _pathKnockback);
        OnPathDamage.Emit(enemyPosition, _pathDamage, _pathKnockback);
    }
}

void MinionProjectile::SpawnHitVfx(engine::Vec2 position) {
    if (_hitVfxPrefab.empty()) return;
    engine::Node* vfx = PrefabLibrary::Instantiate(_hitVfxPrefab, position.x, position.y);
    if (!vfx) return;
    auto* particles = vfx->GetComponentInChildren<engine::ParticleEmitter>(true);
    float seconds = kHitVfxFallbackSeconds;
    if (particles) {
        const engine::ParticleEffect& effect = particles->Effect();
        if (effect.loop) return;  // a looping effect is left to itself
        // The last particle can appear at the very end and still live its full time: a duration of
        // 0.5 with a longest lifetime of 0.3 gives 0.8 seconds.
        seconds = effect.duration + effect.lifetime.max;
    }
    // The timer runs on the effect's own node because the shot may return to its pool long before.
    // The reference is tested in case the node is already gone.
    engine::After(*vfx, seconds, [node = engine::Ref<engine::Node>(vfx)] {
        if (node) node->Destroy();
    }).Forget();
}

}  // namespace cb
