// The whirlpool a wind may leave where it ends: for a while it pulls the enemies inside it towards
// its centre every frame and damages them at a fixed interval. Snake segments are hurt, not pulled.
#pragma once
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"

namespace engine {
class CircleCollider;
class Collider;
}  // namespace engine

namespace cb {

class BaseEnemyController;

class WhirlpoolEffect : public PooledObject<WhirlpoolEffect> {
public:
    engine::Ref<engine::CircleCollider> _collider;
    FIELDS(_collider)

    WhirlpoolEffect() = default;
    WhirlpoolEffect(const WhirlpoolEffect& other)
        : PooledObject<WhirlpoolEffect>(other), _collider(other._collider) {}

    void Initialize(float damage, float tractionForce, float rangeMultiplier, float duration,
                    float damageInterval, EUnitRaceType unitRace, EUnitType unitType);
    bool IsRunning() const { return _isInitialized; }
    size_t EnemiesInRange() const { return _enemiesInRange.size(); }

    void OnSpawn() override;
    void OnDespawn() override;
    void OnEnter(engine::Ref<engine::Collider> other);
    void OnExit(engine::Ref<engine::Collider> other);

private:
    using EnemyRef = engine::Ref<BaseEnemyController>;
    void Awake() override;
    void Update() override;
    void Pull();
    void Tick();
    void Finish();

    float _damage = 0;
    float _tractionForce = 0;
    float _rangeMultiplier = 1;
    float _duration = 0;
    float _damageInterval = 0;
    EUnitRaceType _unitRace = EUnitRaceType::Nature;
    EUnitType _unitType = EUnitType::AirMan;
    float _startTime = 0;
    float _lastDamageTime = 0;
    std::vector<EnemyRef> _enemiesInRange;
    engine::Vec2 _originalScale{1, 1};
    bool _isInitialized = false;
    std::vector<EnemyRef> _tractionSnapshotBuffer, _tractionRemoveBuffer, _damageSnapshotBuffer,
        _damageRemoveBuffer;
};

}  // namespace cb
