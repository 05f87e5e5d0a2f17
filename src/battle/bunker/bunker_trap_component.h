// One bunker trap: waits for enemies in its trigger circle, explodes when one comes close (at once
// from bunker level 10), damages the enemies around it, paralyses the field when that skill is
// learned, and leaves a damage zone when that skill is learned. It is destroyed by its explosion.
#pragma once
#include <string>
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

class BunkerTrapComponent : public engine::Component {
public:
    static constexpr int32_t kInstantTriggerLevel = 10;
    static constexpr float kExplosionEffectSeconds = 3;
    static constexpr float kZoneSeconds = 5;

    void Initialize(float damagePercent) { _damagePercent = damagePercent; }
    void SetDamagePercent(float damagePercent) { _damagePercent = damagePercent; }
    bool IsTriggered() const { return _isTriggered; }
    void Explode();

    // Set on the trap's template.
    float _explosionDistance = 1;
    float _explosionRadius = 1;
    float _damagePercent = 500;
    engine::Ref<engine::Node> _idleStateObject;
    engine::Ref<engine::Node> _detectedStateObject;
    std::string _explosionEffectPrefab;  // template paths ("Prefabs/...")
    std::string _areaDamagePrefab;
    FIELDS(_explosionDistance, _explosionRadius, _damagePercent, _idleStateObject, _detectedStateObject,
           _explosionEffectPrefab, _areaDamagePrefab)

private:
    void Awake() override;
    void Update() override;

    void OnEnemyEnter(engine::Ref<engine::Collider> other);
    void OnEnemyExit(engine::Ref<engine::Collider> other);
    void ShowLook(bool alert);
    void PrepareZonePictures() const;
    void DamageAround();
    void ParalyseField();
    void CreateDamageZone();

    bool _isTriggered = false;
    std::vector<engine::Ref<BaseEnemyController>> _detectedEnemies;
    std::vector<engine::Ref<BaseEnemyController>> _aliveEnemiesBuffer;
    engine::Ref<engine::CircleCollider> _triggerCollider;
};

}  // namespace cb
