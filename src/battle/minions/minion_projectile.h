// The pooled shot of most minions. A skill takes one from the template's pool, initialises it with a
// target or a direction and a finished damage value, and leaves it alone: it flies straight at a
// constant speed, steers at a living target (after an optional launch curve), hurts the first enemy
// it reaches or every enemy on its line when it pierces, may hurt what it passes on the way, reports
// each hit and removes itself after a hit or when its lifetime runs out. It never computes damage.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/flow/effects/effect_data.h"
#include "battle/units/enemy_handle.h"
#include "core/data/shared_enums.h"
#include "core/managers/pooled_object.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"
#include "engine/signals/signal.h"

namespace engine {
class Node;
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

namespace cb {

class BaseEnemyController;
class EffectManager;

class MinionProjectile : public PooledObject<MinionProjectile> {
public:
    static constexpr int HIT_BUFFER_SIZE = 16;
    static constexpr float PATH_DAMAGE_RADIUS_MULTIPLIER = 1.5f;
    static constexpr float kHitVfxFallbackSeconds = 2;

    // Template values.
    float _speed = 15;
    float _lifetime = 3;
    float _hitRadius = 0.3f;
    engine::Ref<engine::Node> _vfxContainer;  // particle visuals in place of sprite and trail
    std::string _hitVfxPrefab;                // spawned at each hit; empty for none
    EEffectType _aoeEffectType = EEffectType::None;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::TrailRenderer> _trailRenderer;
    float _rotationOffset = -90;  // degrees added to the flight angle when the sprite is turned
    float _pathDamageInterval = 0.1f;
    float _homingStrength = 5;
    // The trail's look: how long a point lasts, its width at the head and its colour.
    float _trailTime = 0.18f;
    float _trailWidth = 0.1f;
    engine::Color _trailColor = engine::Color::White();
    FIELDS(_speed, _lifetime, _hitRadius, _vfxContainer, _hitVfxPrefab, _aoeEffectType, _spriteRenderer,
           _trailRenderer, _rotationOffset, _pathDamageInterval, _homingStrength, _trailTime, _trailWidth,
           _trailColor)

    // What a hit reports: the projectile's own position at the hit, and the enemy.
    engine::Signal<engine::Vec2> OnHit;
    engine::Signal<engine::Vec2, BaseEnemyController*> OnHitWithEnemy;
    engine::Signal<engine::Vec2, float, float> OnPathDamage;  // enemy position, damage, knockback

    // A shot made from a template at a point: from the template's pool when the battle has one.
    static MinionProjectile* Spawn(MinionProjectile* projectileTemplate, engine::Vec2 at);

    // A homing shot at the target, or a free shot along a direction. Either resets pierce,
    // knockback, launch curve, path damage and the callbacks, so the setters come after it.
    void Initialize(engine::Node* target, float damage, EUnitRaceType raceType, int32_t minionId);
    void Initialize(engine::Vec2 direction, float damage, EUnitRaceType raceType, int32_t minionId);

    // 0 stops at the first enemy, N passes through N enemies, a negative count through all.
    void SetPierce(int32_t pierceCount);
    void SetKnockback(float force) { _knockbackForce = force; }
    void SetHitRadius(float radius);
    void SetLaunchOffset(float angleOffset, float launchDuration, float homingStrength);
    void SetPathDamage(float pathDamage, float knockbackForce, float damageInterval);
    // The template's area effect at a position, scaled to the radius.
    void SpawnAoeVfx(engine::Vec2 position, float radius);

    void OnSpawn() override;
    void OnDespawn() override;

    // For tests and the skills that read a shot back.
    bool IsFlying() const { return _isInitialized; }
    engine::Vec2 Direction() const { return _direction; }
    float Damage() const { return _damage; }
    int32_t PierceCount() const { return _pierceCount; }
    bool HasPathDamage() const { return _hasPathDamage; }

private:
    void Awake() override;
    void Update() override;

    void ResetState();
    void Remove();
    void SteerAtTarget();
    void UpdateLaunchCurve(float now);
    void TurnSprite();
    void CheckHit();
    bool HitLivingTarget(BaseEnemyController* target);
    void HitOverlaps();
    void ApplyDamageToEnemy(BaseEnemyController* enemy);
    void ApplyPathDamage(float now);
    void SpawnHitVfx(engine::Vec2 position);
    BaseEnemyController* LivingTarget() const;
    bool AlreadyPierced(BaseEnemyController* enemy) const;

    engine::Ref<engine::Node> _target;
    EnemyHandle _cachedTargetEnemy;
    engine::Vec2 _direction;
    float _damage = 0;
    EUnitRaceType _raceType = EUnitRaceType::None;
    int32_t _minionId = 0;
    float _spawnTime = 0;
    bool _isInitialized = false;
    bool _useVfx = false;
    int _enemyLayerMask = 0;
    float _hitRadiusSqr = 0.09f;
    engine::Vec2 _originalScale{1, 1};
    float _originalHitRadius = 0.3f;
    engine::Vec2 _previousPosition;
    int32_t _pierceCount = 0;
    int32_t _pierceRemaining = 0;
    std::set<std::pair<const void*, uint32_t>> _piercedEnemies;  // each enemy life once
    float _knockbackForce = 0;
    bool _hasPathDamage = false;
    float _pathDamage = 0;
    float _pathKnockback = 0;
    float _lastPathDamageTime = 0;
    bool _hasLaunchOffset = false;
    float _launchAngleOffset = 0;
    float _launchDuration = 0;
    float _launchStartTime = 0;
    engine::Vec2 _launchDirection;
    engine::Ref<EffectManager> _effectManager;
};

}  // namespace cb
