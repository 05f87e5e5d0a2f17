// A floating lightning mine: a small pooled charge that waits on the field and, when an enemy
// touches it, deals one hit with a push and, with its chip, a burn on maximum health.
#pragma once
#include "battle/damage/damage_types.h"
#include "core/managers/pooled_object.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"

namespace engine {
class CircleCollider;
class Collider;
}  // namespace engine

namespace cb {

class BaseEnemyController;

class FloatingLightningController : public PooledObject<FloatingLightningController> {
public:
    static constexpr float kArmingSeconds = 3;
    static constexpr int kReturnDelayMs = 1;

    // Template parts.
    float _detectionRadius = 0.35f;
    float _lifeTime = 600;
    FIELDS(_detectionRadius, _lifeTime)

    void Initialize(float damage, float knockbackForce, const DamageResult& damageResult);
    bool IsTriggered() const { return _isTriggered; }
    float Damage() const { return _damage; }
    float KnockbackForce() const { return _knockbackForce; }
    float DetectionRadius() const { return _detectionRadius; }
    void SetDetectionRadius(float radius);

    void OnSpawn() override;
    void OnDespawn() override {}
    // An enemy's touch; for the contacts and the tests.
    void Fire(BaseEnemyController* enemy);

private:
    void Awake() override;
    void Update() override;
    void OnContact(engine::Ref<engine::Collider> other);
    void ApplyMineIgniteEffect(BaseEnemyController* enemy);
    engine::Task<> ReturnSoon();

    float _startTime = 0;
    engine::Ref<engine::CircleCollider> _detectionCollider;
    float _damage = 0;
    float _knockbackForce = 0;
    float _currentLifetime = 0;
    bool _isTriggered = false;
    DamageResult _storedDamageResult;
};

}  // namespace cb
