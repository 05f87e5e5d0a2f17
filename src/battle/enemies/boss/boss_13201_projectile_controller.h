// The pooled shot of boss 13201: flies straight from the muzzle and strikes the living bunker it
// touches; anything else it passes through. It ends on its own after its lifetime.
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

class Boss13201ProjectileController : public PooledObject<Boss13201ProjectileController> {
public:
    static constexpr float kDefaultSpeed = 5;
    static constexpr float kColliderRadius = 0.2f;
    static constexpr const char* kHitEffect = "VFX_Terran_Boss_Hit_Normal";

    float _moveSpeed = kDefaultSpeed;
    float _maxLifetime = 10;
    FIELDS(_moveSpeed, _maxLifetime)

    void Initialize(engine::Vec2 startPosition, engine::Vec2 direction, float damage,
                    engine::Ref<BaseEnemyController> sourceEnemy, float speed = kDefaultSpeed);
    void OnSpawn() override;
    void OnDespawn() override;
    bool IsActive() const { return _isActive; }
    float DamageValue() const { return _damage; }

private:
    void Awake() override;
    void Update() override;
    void SetupComponents();
    void OnTriggerEnter(engine::Ref<engine::Collider> other);
    void Finish();

    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::PhysicsBody> _rigidbody2D;
    engine::Vec2 _direction;
    float _damage = 0;
    float _spawnTime = 0;
    bool _isActive = false;
    engine::Ref<BaseEnemyController> _sourceEnemy;
};

}  // namespace cb
