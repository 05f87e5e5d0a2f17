// A pooled circle of lightning that Thor's hammer leaves where its spin ends. For its duration it
// hits every enemy inside it every half second, slows each one it hits, and may send a wrath
// lightning from its centre at an interval while enemies are near.
#pragma once
#include <utility>
#include <vector>

#include "battle/units/enemy_handle.h"
#include "battle/units/enemy_life_map.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace cb {

class BaseEnemyController;
class ThorController;

class LightningField : public PooledObject<LightningField> {
public:
    static constexpr float kSlowSeconds = 2.0f;
    static constexpr float kSlowEffectMultiplier = 0.1f;
    static constexpr float kRecordLifetimeSeconds = 5.0f;
    static constexpr float kWrathLightningNearRadius = 3.0f;

    float _baseRadius = 0.6f;
    float _damageInterval = 0.5f;
    float _baseDamageMultiplier = 0.25f;
    FIELDS(_baseRadius, _damageInterval, _baseDamageMultiplier)

    void ActivateField(engine::Vec2 position, ThorController* ownerThor, float lightningDamageMultiplier,
                       float duration);
    void SetRadiusMultiplier(float multiplier) { _radiusMultiplier = multiplier; }
    void SetOuterDamageReduction(bool enabled, float reductionPercent);
    void SetPeriodicWrathLightning(bool enabled, float interval);

    bool IsActive() const { return _isActive; }
    float ActualRadius() const { return _actualRadius; }

    void OnSpawn() override;
    void OnDespawn() override;

private:
    void Awake() override;
    void OnDestroy() override;

    engine::Task<> RunLifetime(engine::CancelToken token);
    engine::Task<> RunDamageLoop(engine::CancelToken token);
    engine::Task<> RunWrathLoop(engine::CancelToken token);
    void DamageTick();
    bool HasLivingEnemyNear(float radius);
    void Deactivate();
    void CancelLoops();

    engine::LayerMask _enemyLayerMask = engine::LayerMask::All();
    std::vector<engine::ColliderId> _overlapBuffer;
    engine::Ref<ThorController> _ownerThor;
    float _lightningDamageMultiplier = 0;
    float _duration = 0;
    bool _isActive = false;
    float _radiusMultiplier = 1;
    bool _hasOuterDamageReduction = false;
    float _outerDamageReduction = 0;
    bool _createWrathLightningPeriodically = false;
    float _wrathLightningInterval = 0;
    float _actualRadius = 0;
    float _innerRadius = 0;
    engine::Fresh<engine::CancelSource> _lifetimeCts;
    engine::Fresh<engine::CancelSource> _damageCts;
    engine::Fresh<engine::CancelSource> _wrathCts;
    // The game time of each enemy's last hit, by its life: a pooled enemy that comes back is new.
    EnemyLifeMap<float> _lastDamageTime;
};

}  // namespace cb
