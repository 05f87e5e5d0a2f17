// The pooled shot of a ranged walker (a boss fires it too): flies straight along its direction
// and strikes the living bunker it touches; walls and obstacles end it, and so does its lifetime.
#pragma once
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"

namespace engine {
class Collider;
class PhysicsBody;
}  // namespace engine

namespace cb {

class BaseEnemyController;

class EnemyProjectile : public PooledObject<EnemyProjectile> {
public:
    float _projectileSpeed = 5;
    float _maxLifetime = 10;
    FIELDS(_projectileSpeed, _maxLifetime)

    void Initialize(engine::Ref<BaseEnemyController> sourceEnemy, engine::Vec2 direction, float damage,
                    bool isParticleSystemEnabled);
    void OnSpawn() override;
    void OnDespawn() override;

    float DamageValue() const { return _damage; }
    engine::Vec2 Direction() const { return _direction; }
    bool IsLive() const { return _isInitialized; }

private:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Ref<engine::Collider> other);
    void Finish();

    engine::Ref<BaseEnemyController> _sourceEnemy;
    uint32_t _sourceVersion = 0;
    float _damage = 0;
    engine::Vec2 _direction;
    bool _isInitialized = false;
    float _startTime = 0;
    engine::Ref<engine::PhysicsBody> _rigidbody2D;
};

}  // namespace cb
