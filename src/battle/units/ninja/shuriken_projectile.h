// The Shade's thrown star, normal or small. A homing star chases its enemy and strikes it once; a
// straight star flies on and strikes the first enemy in its way, or every enemy when it pierces. A
// normal star that strikes splits into two or four small ones that fly off upwards.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/units/ninja/ninja_controller.h"
#include "core/managers/pooled_object.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace engine {
class TrailRenderer;
}

namespace cb {

class BaseEnemyController;
class UnitController;

class ShurikenProjectile : public PooledObject<ShurikenProjectile> {
public:
    static constexpr float kDirectionEpsilon = 0.00001f;
    static constexpr float kSmallStarScale = 0.6f;

    // Template parts.
    float _moveSpeed = 10;
    float _lifeTime = 3;
    float _hitDistance = 0.3f;
    float _trailTime = 0.1f;
    float _trailWidth = 0.18f;
    engine::Color _trailColor = engine::Color::Rgba8(0xc9, 0xd2, 0xf5);
    FIELDS(_moveSpeed, _lifeTime, _hitDistance, _trailTime, _trailWidth, _trailColor)

    ShurikenProjectile() = default;
    ShurikenProjectile(const ShurikenProjectile& other);

    void LaunchShuriken(engine::Vec2 start, BaseEnemyController* target, EShurikenType type,
                        float splitChance, UnitController* sourceUnit);
    void LaunchShurikenDirectional(engine::Vec2 start, engine::Vec2 direction, EShurikenType type,
                                   float splitChance, UnitController* sourceUnit, bool shouldPenetrate);
    void DestroyShuriken();

    bool IsActive() const { return _isActive; }
    EShurikenType Type() const { return _shurikenType; }
    engine::Vec2 Direction() const { return _direction; }
    static engine::Vec2 GetRandomUpperHemisphereDirection();

    void OnSpawn() override;
    void OnDespawn() override;

private:
    using EnemyRef = engine::Ref<BaseEnemyController>;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void UpdateDirectionalMovement();
    bool HasStruck(const BaseEnemyController* enemy) const;
    bool StrikeInPassing(BaseEnemyController* enemy, engine::Vec2 to);
    void OnHitEnemy(BaseEnemyController* enemy);
    void CreateSplitShurikens(engine::Vec2 position);
    void PlayHitEffect();
    void FaceAlong(engine::Vec2 direction);
    engine::Task<> StartLifetimeAsync(engine::CancelToken token);
    void StartLifetime();
    void ShowAsType();

    EShurikenType _shurikenType = EShurikenType::Normal;
    float _splitChance = 0;
    EnemyRef _target;
    engine::Ref<UnitController> _sourceUnit;
    engine::Ref<NinjaController> _ninjaController;
    bool _sourceIsOpponent = false;
    bool _isActive = false;
    bool _isDirectional = false;
    engine::Vec2 _direction;
    // Enemies struck in straight flight, with the life each was in.
    std::vector<std::pair<EnemyRef, uint32_t>> _hitEnemies;
    std::vector<EnemyRef> _factionScanBuffer;
    bool _shouldPenetrateOnDirectional = false;
    engine::Fresh<engine::CancelSource> _lifetimeCts;
    std::vector<engine::Ref<engine::TrailRenderer>> _trailRenderers;
    engine::Vec2 _previousPosition;
};

}  // namespace cb
