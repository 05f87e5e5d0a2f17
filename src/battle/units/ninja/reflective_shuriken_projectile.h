// The Shade's reflective star of its skin skill: it flies straight, passes through enemies and
// strikes each once per leg, and bounces off the side walls and, once it has left it, the bunker,
// up to its count of reflections.
#pragma once
#include <cstdint>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/pooled_object.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace engine {
class CircleCollider;
class Collider;
class TrailRenderer;
}  // namespace engine

namespace cb {

// These types are only named through pointers and Ref here, so a forward declaration is enough;
// code that uses their members needs their own headers.
class BaseEnemyController;
class NinjaController;

// One object serves many flights, since the pool hands it out again after a release. The private
// state below belongs to a single flight or to this object, so nothing in it may be taken as left
// over for the next launch.
class ReflectiveShurikenProjectile : public PooledObject<ReflectiveShurikenProjectile> {
public:
    static constexpr float WallCollisionGracePeriod = 0.2f;
    static constexpr float kDirectionEpsilon = 0.00001f;

    engine::Ref<engine::CircleCollider> _collider2D;
    float _colliderRadius = 0.3f;
    float _trailTime = 0.2f;
    float _trailWidth = 0.3f;
    // Red 79, green 240 and blue 224 out of 255, a bright turquoise.
    engine::Color _trailColor = engine::Color::Rgba8(0x4f, 0xf0, 0xe0);
    // The five template parts are listed here, the running state of a flight is not; a new tunable
    // field has to join this list to be treated like the others.
    FIELDS(_collider2D, _colliderRadius, _trailTime, _trailWidth, _trailColor)

    ReflectiveShurikenProjectile() = default;
    // Declaring this removes the implicit default constructor, hence the defaulted one above.
    // Being written by hand, it carries over only the members it names, so a new template part
    // must be added to it as well.
    ReflectiveShurikenProjectile(const ReflectiveShurikenProjectile& other);

    void Launch(engine::Vec2 start, engine::Vec2 direction, float speed, float lifetime,
                float damageMultiplier, int32_t reflectionCount, NinjaController* sourceNinja);
    void DestroyProjectile();

    bool IsActive() const { return _isActive; }
    int32_t Reflections() const { return _currentReflections; }
    engine::Vec2 Direction() const { return _direction; }
    bool IsInsideBase() const { return _isInsideBase; }

    void OnSpawn() override;
    void OnDespawn() override;
    void OnContactBegin(engine::Ref<engine::Collider> other);
    void OnContactEnd(engine::Ref<engine::Collider> other);

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void HitEnemy(BaseEnemyController* enemy);
    void OnHitWall(engine::Collider* wall);
    engine::Vec2 GetWallNormal(engine::Collider* wall) const;
    void FaceAlong(engine::Vec2 direction);
    engine::Task<> LifetimeAsync(engine::CancelToken token);

    engine::Vec2 _direction;
    float _speed = 0;
    float _lifetime = 0;
    float _damageMultiplier = 0;
    int32_t _maxReflections = 0;
    int32_t _currentReflections = 0;
    bool _isActive = false;
    engine::Ref<NinjaController> _sourceNinja;
    EUnitRaceType _unitRace = EUnitRaceType::None;
    EUnitType _unitType = EUnitType::Marine;
    // An address alone cannot tell a pooled enemy's new life from its last one, so a number is
    // kept beside it, as ShurikenProjectile does with SpawnVersion.
    std::vector<std::pair<const BaseEnemyController*, uint32_t>> _hitEnemiesBeforeReflection;
    engine::Fresh<engine::CancelSource> _lifetimeCts;
    std::vector<engine::Ref<engine::TrailRenderer>> _trailRenderers;
    int _wallLayer = -1;
    int _baseLayer = -1;
    bool _isInsideBase = false;
    float _spawnTime = 0;
};

}  // namespace cb
