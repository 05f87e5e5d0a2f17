// The scissor laser of the Archon's skin skill: two crossed blades called up where the main
// lasers have met enough new enemies. Each blade hits every enemy inside it once per tick, at the
// Archon's damage interval, for the skill's duration; then the laser goes back to its pool.
#pragma once
#include <vector>

#include "battle/units/enemy_life_set.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace engine {
class BoxCollider;
}

namespace cb {

class ArchonController;
class EffectManager;

class ScissorLaserController : public PooledObject<ScissorLaserController> {
public:
    // The blades are shapes to query, not colliders of the world: they stay switched off, so that
    // no enemy ever meets them as a trigger.
    engine::Ref<engine::BoxCollider> _colliderA;
    engine::Ref<engine::BoxCollider> _colliderB;
    engine::Ref<engine::Node> _visualEffect;
    FIELDS(_colliderA, _colliderB, _visualEffect)

    bool IsActive = false;
    float RemainingDuration() const { return std::max(_duration - _elapsedTime, 0.0f); }

    void Initialize(engine::Vec2 position, float duration, float damageInterval, float damageMultiplier,
                    ArchonController* archonController);
    void OnSpawn() override;
    void OnDespawn() override;

private:
    void Awake() override;
    void OnDestroy() override;
    engine::Task<> StartDamageLoopAsync(engine::CancelToken token);
    void ApplyDamageForCollider(engine::BoxCollider* collider, EnemyLifeSet& hitThisTick,
                                std::vector<engine::ColliderId>& results);
    void EndScissorLaser();
    engine::Task<> ReturnAfterDelay();
    void ResetRun();

    float _duration = 0;
    float _damageInterval = 0;
    float _damageMultiplier = 0;
    engine::Ref<ArchonController> _archonController;
    float _elapsedTime = 0;
    float _damageTimerA = 0;
    float _damageTimerB = 0;
    EnemyLifeSet _hitEnemiesThisTickA;
    EnemyLifeSet _hitEnemiesThisTickB;
    engine::Ref<EffectManager> _effectManager;
    std::vector<engine::ColliderId> _overlapResultsA;
    std::vector<engine::ColliderId> _overlapResultsB;
    engine::QueryFilter _contactFilter;
    engine::LayerMask _enemyLayerMask;
};

}  // namespace cb
