// A short, fast bolt of Thor's from a point towards one enemy: it flies straight, strikes every
// enemy it touches once with a quarter of Thor's damage, stops at its target and lingers a moment,
// or ends after a short distance.
#pragma once
#include <vector>

#include "battle/units/enemy_handle.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace engine {
class TrailRenderer;
}

namespace cb {

class ThorController;

class WrathLightning : public PooledObject<WrathLightning> {
public:
    static constexpr float TARGET_REACH_DELAY = 0.3f;
    static constexpr float kDamageShare = 0.25f;
    static constexpr int kLifetimeMs = 10000;
    static constexpr float kUnlimitedDistanceFactor = 3.0f;

    float _moveSpeed = 5;
    float _maxDistance = 1.125f;
    float _hitRadius = 0.3f;
    FIELDS(_moveSpeed, _maxDistance, _hitRadius)

    void LaunchWrathLightning(engine::Vec2 startPosition, ThorController* ownerThor,
                              BaseEnemyController* target, bool hasRangeLimit);
    bool IsActive() const { return _isActive; }
    float TraveledDistance() const { return _traveledDistance; }

    void OnSpawn() override;
    void OnDespawn() override;

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void StrikeEnemies();
    void End();
    void ResetTrails(bool emitting);
    engine::Task<> RunLifetime(engine::CancelToken token);

    engine::LayerMask _enemyLayerMask = engine::LayerMask::All();
    std::vector<engine::ColliderId> _overlapBuffer;
    std::vector<engine::Ref<engine::TrailRenderer>> _trails;
    engine::Ref<ThorController> _ownerThor;
    engine::Vec2 _direction;
    bool _isActive = false;
    EnemyHandle _primaryTarget;
    bool _hasRangeLimit = false;
    float _traveledDistance = 0;
    std::vector<EnemyHandle> _hitEnemies;
    bool _hasReachedTarget = false;
    float _reachTargetTime = 0;
    engine::Fresh<engine::CancelSource> _lifetimeCts;
};

}  // namespace cb
