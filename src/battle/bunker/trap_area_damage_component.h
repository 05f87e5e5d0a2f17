// The damage zone that an exploding trap leaves: for five seconds it strikes the enemies inside
// once a second, then removes itself.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
class Collider;
class CircleCollider;
}  // namespace engine

namespace cb {

class BaseEnemyController;

class TrapAreaDamageComponent : public engine::Component {
public:
    void Initialize(float damagePercent, float duration);
    float RemainingTime() const { return _remainingTime; }

    // Set on the zone's template.
    float _damageRadius = 0.85f;
    float _damagePercent = 50;
    float _duration = 5;
    float _damageInterval = 1;
    std::string _areaEffectPrefab;  // a template path ("Prefabs/...")
    static constexpr std::string_view kLookField = "_areaEffectPrefab";  // as the template writes it
    FIELDS(_damageRadius, _damagePercent, _duration, _damageInterval, _areaEffectPrefab)

private:
    void Awake() override;
    void Start() override;
    void Update() override;

    void OnEnemyEnter(engine::Ref<engine::Collider> other);
    void OnEnemyExit(engine::Ref<engine::Collider> other);
    void Expire();

    float _remainingTime = 5;
    float _nextDamageTime = 0;
    bool _expired = false;
    std::vector<engine::Ref<BaseEnemyController>> _enemiesInArea;
    engine::Ref<engine::CircleCollider> _areaCollider;
    engine::Ref<engine::Node> _activeEffect;
};

}  // namespace cb
