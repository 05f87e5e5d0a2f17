// The interceptor drone's shot: a small bolt with trails that flies straight at a fixed speed for a
// fixed lifetime. It hits by a swept test of its path and by trigger contact, damages each enemy
// once with the volley's damage, passes through as many enemies as its penetration allows, and on
// every hit marks the enemy for the Carrier's drone-kill chip, tells its drone of a kill, rolls the
// Carrier's hit chips (evolution, pulse fan, wounded) and plays the hit effect.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/damage/damage_types.h"
#include "battle/units/carrier/interceptor_controller.h"
#include "battle/units/carrier/life_ref.h"
#include "core/managers/pooled_object.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"

namespace engine {
class CircleCollider;
class Collider;
class TrailRenderer;
}  // namespace engine

namespace cb {

class BaseEnemyController;
class ChipEffectManager;
class EffectManager;

class InterceptorProjectile : public PooledObject<InterceptorProjectile> {
public:
    static constexpr float SweepCheckRadius = 0.5f;
    static constexpr int kSweepBufferSize = 16;
    static constexpr float kDirectionEpsilon = 1e-5f;

    // Template values.
    float _moveSpeed = 20;
    float _damage = 10;  // the wounded debuff's source damage; hits deal the volley's damage
    float _maxLifetime = 3;
    engine::Ref<engine::CircleCollider> _collider;
    float _trailTime = 0.1f;
    float _trailWidth = 0.14f;
    engine::Color _trailColor = engine::Color::Rgba8(0x3e, 0xe6, 0xff);
    FIELDS(_moveSpeed, _damage, _maxLifetime, _collider, _trailTime, _trailWidth, _trailColor)

    // A callback ends with its owner's life: a drone back in its pool hears no more of its shots.
    using EnemyCallback = std::function<void(BaseEnemyController*)>;
    void SetOnEnemyKillCallback(engine::Object* owner, EnemyCallback callback);
    void SetOnFirstHitCallback(engine::Object* owner, EnemyCallback callback);

    void Initialize(engine::Vec2 direction, EUnitRaceType raceType, int32_t penetrationCount,
                    DamageResult damageResult, InterceptorController* interceptorController);

    // One hit at a point: damage, marks, chips, effect, penetration. For the contacts and tests.
    void HitEnemy(BaseEnemyController* enemy, engine::Vec2 hitPoint);

    engine::Vec2 Direction() const { return _direction; }
    bool HasHit(const BaseEnemyController* enemy) const;
    const DamageResult& StoredDamageResult() const { return _storedDamageResult; }

    void OnSpawn() override;
    void OnDespawn() override;

private:
    struct Callback {
        engine::Ref<engine::Object> owner;
        uint32_t ownerVersion = 0;
        EnemyCallback call;
        void Run(BaseEnemyController* enemy) const;
    };

    void Awake() override;
    void Update() override;
    void SetupComponents();
    void CheckPathCollisions(engine::Vec2 from, engine::Vec2 to);
    void OnContact(engine::Ref<engine::Collider> other);
    void TryChipEvolution();
    void TryChipPulseWave();
    void TryApplyWoundedDebuff(BaseEnemyController* enemy);
    void PlayHitEffect(engine::Vec2 hitPoint);
    void ResetTrails(bool emitting);
    bool IsOpponentSide() const;
    InterceptorController* Drone() const { return _interceptorController.Get(); }
    ChipEffectManager* Chips();
    EffectManager* Effects();

    engine::Vec2 _direction;
    int32_t _penetrationCount = 0;
    // Enemies already hit, each in the life it was in: a pooled enemy back in play is another one.
    std::vector<LifeRef<BaseEnemyController>> _hitEnemies;
    float _spawnTime = 0;
    EUnitRaceType _raceType = EUnitRaceType::Human;
    Callback _onEnemyKill;
    Callback _onFirstHit;
    LifeRef<InterceptorController> _interceptorController;
    engine::LayerMask _enemyLayerMask;
    int _enemyLayer = -1;
    DamageResult _storedDamageResult;
    std::vector<engine::Ref<engine::TrailRenderer>> _trails;
    engine::Vec2 _previousPosition;
    engine::Ref<EffectManager> _effectManager;
    engine::Ref<ChipEffectManager> _chipEffectManager;
};

}  // namespace cb
