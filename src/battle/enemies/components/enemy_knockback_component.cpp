/*
 * Pushes only write the shared velocity, active flag and elapsed time; UpdateComponent later turns
 * them into movement. Each frame it has CheckWallsAndBounds shorten the planned step or end the
 * slide, moves the node, then decays the velocity. A free slide ends when both the minimum time
 * has passed and the velocity is below its minimum, while a wall or a field edge can end it
 * sooner. InitializeAsync has to run first, because the stepping code needs the enemy it stores.
 */
#include "battle/enemies/components/enemy_knockback_component.h"

#include <algorithm>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "engine/app/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(EnemyKnockbackComponent);

namespace {
constexpr float kTinyMove = 0.001f;
constexpr float kWallGapShare = 0.1f;
// Gives zero for a near-zero vector instead of dividing by its length, so a push without direction
// has no speed.
engine::Vec2 Normalised(engine::Vec2 v) {
    float length = v.Length();
    return length > 1e-5f ? v / length : engine::Vec2{};
}
}  // namespace

engine::Task<> EnemyKnockbackComponent::InitializeAsync(engine::Ref<BaseEnemyController> enemy, EnemyRow) {
    _enemyController = enemy;
    _isKnockbackActive = false;
    _knockbackElapsedTime = 0;
    _knockbackVelocity = {};
    // Without a layer called "Wall" the mask keeps the value it already had.
    if (auto wall = engine::Physics::World().Layers().Find("Wall"))
        _wallLayerMask = engine::LayerMask::Of(*wall);
    _isInitialized = true;
    co_return;
}

void EnemyKnockbackComponent::UpdateComponent() {
    if (!CanStep() || !_enemyController || !_enemyController->IsAlive() || !_isKnockbackActive) return;
    float dt = engine::Time::Delta();
    _knockbackElapsedTime += dt;
    // The check may end the slide and still return a last short step up to the wall, so the move
    // is applied either way.
    engine::Vec2 move = CheckWallsAndBounds(_knockbackVelocity * (_knockbackSpeedMultiplier * dt));
    engine::Node* node = _enemyController->GetNode();
    node->SetPosition(node->Position() + move);
    // The clamp keeps a long frame from reversing the slide: at decay 5 a 0.25 s frame gives 1.25,
    // held to 1, and the velocity becomes zero. With force 2, multiplier 3 and 0.02 s frames, the
    // first step is 0.12 and each later one 90% of the last, about 1.2 units in total.
    _knockbackVelocity = _knockbackVelocity * (1 - std::clamp(_knockbackDecay * dt, 0.0f, 1.0f));
    if (_knockbackElapsedTime >= _minimumKnockbackDuration &&
        _knockbackVelocity.Length() < _minimumKnockbackVelocity)
        FullStop();
}

// The arena has walls as 2D colliders, so the body is a circle on the wall layer.
engine::Vec2 EnemyKnockbackComponent::CheckWallsAndBounds(engine::Vec2 v) {
    if (v.Length() < kTinyMove) return v;
    engine::Vec2 p = _enemyController->Position();
    engine::PhysicsWorld& world = engine::Physics::World();
    static std::vector<engine::ColliderId> found;
    // A circle already overlapping a wall ends the slide before any movement.
    if (world.OverlapCircle(p, _raycastRadius, {_wallLayerMask}, found) > 0) {
        FullStop();
        return {};
    }
    engine::Vec2 clamped{std::clamp(p.x + v.x, _minXBoundary, _maxXBoundary),
                         std::clamp(p.y + v.y, _minYBoundary, _maxYBoundary)};
    engine::Vec2 w = clamped - p;
    // The rectangle cut the step. What is left still slides along the edge: from x 3.1 a move of
    // (0.3, -0.2) becomes (0.1, -0.2) at the 3.2 limit.
    if ((w - v).LengthSquared() >= 1e-10f) {
        if (w.Length() < kTinyMove) {
            BoundaryStop(p);
            return {};
        }
        v = w;
    }
    engine::Vec2 dir = Normalised(v);
    if (auto hit = world.CircleCast(p, _raycastRadius, dir, v.Length(), {_wallLayerMask})) {
        WallStop();
        // Stops a tenth of the radius short of contact, so the next overlap test does not start
        // inside the wall. With radius 0.5, a hit at 0.2 allows 0.15 and a hit at 0.03 allows
        // none.
        return dir * std::max(hit->distance - kWallGapShare * _raycastRadius, 0.0f);
    }
    return v;
}

void EnemyKnockbackComponent::FullStop() {
    _isKnockbackActive = false;
    _knockbackElapsedTime = 0;
    _knockbackVelocity = {};
}

// Leaves the elapsed time as it is, unlike FullStop.
void EnemyKnockbackComponent::WallStop() {
    _isKnockbackActive = false;
    _knockbackVelocity = {};
}

// Drops only the velocity across the edge being touched; the slide goes on if enough remains along
// the other axis.
void EnemyKnockbackComponent::BoundaryStop(engine::Vec2 p) {
    if (p.x <= _minXBoundary || p.x >= _maxXBoundary) _knockbackVelocity.x = 0;
    if (p.y <= _minYBoundary || p.y >= _maxYBoundary) _knockbackVelocity.y = 0;
    if (_knockbackVelocity.Length() < _minimumKnockbackVelocity) {
        _isKnockbackActive = false;
        _knockbackVelocity = {};
    }
}

// Replaces any running slide and restarts its clock.
void EnemyKnockbackComponent::ApplyKnockback(engine::Vec2 direction, float force) {
    _isKnockbackActive = true;
    _knockbackElapsedTime = 0;
    _knockbackVelocity = Normalised(direction) * force;
}

// Sums with the running velocity without restarting the clock, so equal opposite pushes cancel
// out.
void EnemyKnockbackComponent::AddKnockback(engine::Vec2 direction, float force) {
    _knockbackVelocity = _knockbackVelocity + Normalised(direction) * force;
    _isKnockbackActive = true;
}

// Suits repeated calls: the velocity is set, not summed, and the clock restarts only if no slide
// was running.
void EnemyKnockbackComponent::MaintainKnockback(engine::Vec2 direction, float force) {
    if (direction.LengthSquared() < MinDirectionMagnitudeSqr) return;
    _knockbackVelocity = Normalised(direction) * force;
    if (!_isKnockbackActive) {
        _knockbackElapsedTime = 0;
        _isKnockbackActive = true;
    }
}

// The argument is the share of velocity kept: 0.3 leaves 30%, and 0.1 or less ends the slide.
void EnemyKnockbackComponent::ApplyKnockbackResistance(float resistanceMultiplier) {
    float m = std::clamp(resistanceMultiplier, 0.0f, 1.0f);
    _knockbackVelocity = _knockbackVelocity * m;
    if (m <= 0.1f && _isKnockbackActive) FullStop();
}

void EnemyKnockbackComponent::RedirectKnockback(engine::Vec2 newDirection) {
    if (!_isKnockbackActive) return;
    _knockbackVelocity = Normalised(newDirection) * _knockbackVelocity.Length();
}

void EnemyKnockbackComponent::SetCollisionRadius(float radius) { _raycastRadius = std::max(radius, 0.1f); }

// Needs minX no greater than maxX, as std::clamp does. An enemy outside the new limits is moved in
// at once, not on the next slide.
void EnemyKnockbackComponent::SetXBoundaryLimits(float minX, float maxX) {
    _minXBoundary = minX;
    _maxXBoundary = maxX;
    if (!_enemyController) return;
    engine::Node* node = _enemyController->GetNode();
    engine::Vec2 p = node->Position();
    if (p.x < minX || p.x > maxX) node->SetPosition({std::clamp(p.x, minX, maxX), p.y});
}

void EnemyKnockbackComponent::Cleanup() {
    _isInitialized = false;
    _isEnabled = false;
    FullStop();
}

}  // namespace cb
