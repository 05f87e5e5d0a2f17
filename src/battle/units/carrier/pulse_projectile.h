// The pulse wave of the interceptor drones: a wave that travels a set distance, or for a set time,
// along one direction and damages every enemy in its path once, optionally slowing it. It rests a
// tenth of a second of real time where it stopped, still hitting what enters it, and goes back to
// its pool.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/damage/damage_types.h"
#include "battle/units/carrier/life_ref.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"

namespace engine {
class CircleCollider;
class Collider;
}  // namespace engine

namespace cb {

class BaseEnemyController;

class PulseProjectile : public PooledObject<PulseProjectile> {
public:
    static constexpr int kSweepBufferSize = 16;
    static constexpr int kRestMs = 100;
    static constexpr float kSlowSeconds = 5;
    static constexpr float kSlowEffect = 0.1f;

    // Template values.
    float _moveDistance = 2;
    float _moveSpeed = 5;
    float _damageRadius = 0.5f;
    engine::Ref<engine::CircleCollider> _pulseCollider;
    FIELDS(_moveDistance, _moveSpeed, _damageRadius, _pulseCollider)

    // maxLifetime 0 travels _moveDistance; above 0 travels that many seconds.
    void Initialize(engine::Vec2 startPosition, engine::Vec2 direction, float damage, bool hasSlowEffect,
                    EUnitRaceType unitRace, DamageResult damageResult, float maxLifetime,
                    float damageMultiplier);
    void HitEnemy(BaseEnemyController* enemy);

    bool IsMoving() const { return _isMoving; }
    bool HasHit(const BaseEnemyController* enemy) const;
    engine::Vec2 Direction() const { return _direction; }
    float Damage() const { return _damage; }
    float DamageMultiplier() const { return _damageMultiplier; }
    float MaxLifetime() const { return _maxLifetime; }

    void OnSpawn() override;
    void OnDespawn() override;

private:
    void Awake() override;
    void Update() override;
    void MoveToTarget();
    void CheckPathCollisions(engine::Vec2 from, engine::Vec2 to);
    void OnContact(engine::Ref<engine::Collider> other);
    void ApplySlowDebuff(BaseEnemyController* enemy);
    void ResetState();
    engine::Task<> CompleteMovement(uint32_t life);

    engine::Vec2 _startPosition;
    engine::Vec2 _direction;
    float _damage = 0;
    bool _hasSlowEffect = false;
    EUnitRaceType _unitRace = EUnitRaceType::Human;
    std::vector<LifeRef<BaseEnemyController>> _hitEnemies;
    bool _isMoving = true;
    float _traveledDistance = 0;
    float _elapsed = 0;
    engine::Vec2 _previousPosition;
    engine::LayerMask _enemyLayerMask;
    float _maxLifetime = 0;
    DamageResult _storedDamageResult;
    float _damageMultiplier = 1;
};

}  // namespace cb
