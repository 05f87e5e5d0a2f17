// Turns pushes from shells, shockwaves and pulls into a decaying slide of its enemy. While a slide
// runs the enemy's own walk waits. The slide stays inside a fixed rectangle of the field and stops
// at walls.
#pragma once
#include "battle/enemies/components/i_enemy_component.h"
#include "engine/math/vec2.h"
#include "engine/physics/physics_layers.h"
#include "engine/scene/component.h"

namespace cb {

// Callers push through the public methods and can ask ShouldBlockMovement whether a slide is
// running.
class EnemyKnockbackComponent : public engine::Component, public EnemyComponentFlags {
public:
    // Squared length, so MaintainKnockback ignores directions shorter than 0.01.
    static constexpr float MinDirectionMagnitudeSqr = 0.0001f;

    // Share of velocity lost per second, applied frame by frame: 5 over a 0.02 s frame removes
    // 10%.
    float _knockbackDecay = 5;
    // Applied only when the node moves, so Velocity() reports the value without it: force 2 slides
    // at 6 units per second at first.
    float _knockbackSpeedMultiplier = 3;
    float _minimumKnockbackVelocity = 0.001f;
    // Seconds a slide stays active even when its velocity is already tiny; a wall or edge can
    // still cut it short.
    float _minimumKnockbackDuration = 0.15f;
    // Radius of the circle used for wall tests; SetCollisionRadius keeps it at 0.1 or more.
    float _raycastRadius = 0.5f;
    // The limits apply to the enemy's position, not to the edge of its circle.
    float _minXBoundary = -3.2f;
    float _maxXBoundary = 3.2f;
    float _minYBoundary = -2.65f;
    float _maxYBoundary = 6.8f;
    FIELDS(_knockbackDecay, _knockbackSpeedMultiplier, _minimumKnockbackVelocity, _minimumKnockbackDuration,
           _raycastRadius, _minXBoundary, _maxXBoundary, _minYBoundary, _maxYBoundary)

    engine::Task<> InitializeAsync(engine::Ref<BaseEnemyController> enemy, EnemyRow row) override;
    void UpdateComponent() override;
    void Cleanup() override;

    void ApplyKnockback(engine::Vec2 direction, float knockbackForce);
    void AddKnockback(engine::Vec2 direction, float knockbackForce);
    void MaintainKnockback(engine::Vec2 direction, float knockbackForce);
    void ForceStopKnockback() { FullStop(); }
    void ApplyKnockbackResistance(float resistanceMultiplier);
    void RedirectKnockback(engine::Vec2 newDirection);
    bool IsKnockbackActive() const { return _isKnockbackActive; }
    bool ShouldBlockMovement() const { return _isKnockbackActive; }
    void SetCollisionRadius(float radius);
    void SetXBoundaryLimits(float minX, float maxX);
    engine::Vec2 Velocity() const { return _knockbackVelocity; }

private:
    engine::Vec2 CheckWallsAndBounds(engine::Vec2 planned);
    void FullStop();
    void WallStop();
    void BoundaryStop(engine::Vec2 position);

    engine::Ref<BaseEnemyController> _enemyController;
    bool _isKnockbackActive = false;
    engine::Vec2 _knockbackVelocity;
    float _knockbackElapsedTime = 0;
    // Fallback for when the world has no layer named "Wall".
    engine::LayerMask _wallLayerMask = engine::LayerMask::Of(6);
};

}  // namespace cb
