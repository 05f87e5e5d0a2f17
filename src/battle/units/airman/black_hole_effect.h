// The black hole of the Gale's skin skill: a few pulls a fixed interval apart, then one blast
// that damages everything inside and goes back to its pool a moment later.
#pragma once
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"

namespace engine {
class CircleCollider;
class Collider;
}  // namespace engine

namespace cb {

class BaseEnemyController;

class BlackHoleEffect : public PooledObject<BlackHoleEffect> {
public:
    static constexpr int kReturnDelayMs = 100;

    engine::Ref<engine::CircleCollider> _collider;
    FIELDS(_collider)

    BlackHoleEffect() = default;
    // Copies the template's collider reference alone; timers, contacts and the life counter start
    // from their defaults in the new object.
    BlackHoleEffect(const BlackHoleEffect& other)
        : PooledObject<BlackHoleEffect>(other), _collider(other._collider) {}

    void Initialize(float damage, float pullDuration, float pullInterval, float pullForce, int32_t pullCount,
                    float radius, EUnitRaceType unitRace, EUnitType unitType);
    // Stays true through the blast and the delay after it, until the object is returned;
    // HasExploded tells the two phases apart.
    bool IsRunning() const { return _isInitialized; }
    bool HasExploded() const { return _hasExploded; }
    int32_t PullCount() const { return _currentPullCount; }

    void OnSpawn() override;
    void OnDespawn() override;
    void OnEnter(engine::Ref<engine::Collider> other);
    void OnExit(engine::Ref<engine::Collider> other);

private:
    using EnemyRef = engine::Ref<BaseEnemyController>;
    void Awake() override;
    void Update() override;
    void PullOnce();
    void Explode();
    // Takes the life it was started in and does nothing if that life has ended by the time the
    // delay is over.
    engine::Task<> ReturnAfterBlast(uint32_t life);

    float _damage = 0;
    float _pullDuration = 0;
    float _pullInterval = 0;
    float _pullForce = 0;
    int32_t _pullCount = 0;
    float _radius = 0;
    EUnitRaceType _unitRace = EUnitRaceType::Nature;
    EUnitType _unitType = EUnitType::AirMan;
    float _startTime = 0;
    // Time of the last pull; Initialize sets it one interval into the past.
    float _lastPullTime = 0;
    int32_t _currentPullCount = 0;
    // Enemies now inside the circle, kept by OnEnter and OnExit; PullOnce also drops the ones no
    // longer valid.
    std::vector<EnemyRef> _enemiesInRange;
    engine::Vec2 _originalScale{1, 1};
    bool _isInitialized = false;
    bool _hasExploded = false;
    // Goes up on each despawn and is never reset, which is what lets a waiting task recognise an
    // earlier use.
    uint32_t _life = 0;
};

}  // namespace cb
