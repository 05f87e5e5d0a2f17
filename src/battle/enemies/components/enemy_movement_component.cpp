/*
 * Each frame UpdateComponent first checks that nothing holds the enemy back, then takes either the
 * straight or the diagonal step. The choice comes from the row in InitializeAsync and can be
 * switched later by TransitionToDiagonal. Both steps share GetCurrentMoveSpeed and write the
 * node's position directly, so walls act on the straight walk only through the push from
 * WallAvoidance, and on the diagonal one not at all. The attack component decides when the walk
 * stops for range.
 */
#include "battle/enemies/components/enemy_movement_component.h"

#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/components/enemy_attack_component.h"
#include "battle/flow/field/direction.h"
#include "engine/app/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(EnemyMovementComponent);

namespace {
constexpr engine::Vec2 kDown{0, -1};
}  // namespace

engine::Task<> EnemyMovementComponent::InitializeAsync(engine::Ref<BaseEnemyController> enemy, EnemyRow row) {
    _enemyController = enemy;
    _enemyData = row;
    _spriteRenderer = enemy ? enemy->SpriteRenderer() : nullptr;
    _isDiagonalMovement = row && row->moveType == EEnemyMoveType::Diagonal;
    if (_isDiagonalMovement) {
        // Degrees away from straight down; a row value of zero or less falls back to the default.
        float a = (row->enemyArg1 > 0 ? row->enemyArg1 : kDefaultDiagonalAngle) * kRadiansPerDegree;
        // A diagonal walker starts towards the centre line.
        float side = enemy->Position().x >= 0 ? -1.0f : 1.0f;
        // Sine and cosine give a unit vector, so the angle does not change the speed: 25 degrees
        // on the right side gives about (-0.42, -0.91).
        _diagonalDirection = {side * std::sin(a), -std::cos(a)};
    }
    auto wall = engine::Physics::World().Layers().Find("Wall");
    // An empty mask switches wall avoidance off.
    _wallLayerMask = wall ? engine::LayerMask::Of(*wall) : engine::LayerMask::None();
    _isInitialized = true;
    co_return;
}

void EnemyMovementComponent::UpdateComponent() {
    if (!CanStep() || !_enemyController) return;
    BaseEnemyController& enemy = *_enemyController;
    if (!enemy.IsAlive() || !enemy.CanMove() || IsInAttackRange() || enemy.IsKnockbackActive()) return;
    float dt = engine::Time::Delta();
    if (_isDiagonalMovement)
        MoveDiagonal(dt);
    else
        MoveStraight(dt);
}

void EnemyMovementComponent::MoveStraight(float dt) {
    engine::Vec2 avoid = WallAvoidance();
    engine::Node* node = _enemyController->GetNode();
    // The sideways push ignores the speed multiplier, so a slowed enemy still leaves a wall at
    // full push speed.
    node->SetPosition(node->Position() + kDown * (GetCurrentMoveSpeed() * dt) + avoid * dt);
    FaceLeft(avoid.x * dt < 0);
}

void EnemyMovementComponent::MoveDiagonal(float dt) {
    float step = GetCurrentMoveSpeed() * dt;
    engine::Node* node = _enemyController->GetNode();
    engine::Vec2 p = node->Position();
    float x = p.x + _diagonalDirection.x * step;
    // Turns round at the limit and clamps the overshoot: from 2.88 a sideways step of 0.05 reaches
    // 2.93, so x becomes 2.9 and the next step leads inwards.
    if (x >= kDiagonalLimitX || x <= -kDiagonalLimitX) {
        _diagonalDirection.x = -_diagonalDirection.x;
        x = std::clamp(x, -kDiagonalLimitX, kDiagonalLimitX);
    }
    node->SetPosition({x, p.y + _diagonalDirection.y * step});
    FaceLeft(_diagonalDirection.x < 0);
}

// The push goes towards the centre line, judged by the enemy's own x and not by where the wall
// lies. Close to the centre there is none, since the side would flip back and forth.
engine::Vec2 EnemyMovementComponent::WallAvoidance() const {
    if (_wallLayerMask.IsEmpty()) return {};
    static std::vector<engine::ColliderId> found;
    engine::Vec2 p = _enemyController->Position();
    if (engine::Physics::World().OverlapCircle(p, _wallCheckRadius, {_wallLayerMask}, found) == 0) return {};
    if (std::fabs(p.x) < _centerThreshold) return {};
    return {p.x > 0 ? -_wallAvoidanceSpeed : _wallAvoidanceSpeed, 0};
}

void EnemyMovementComponent::FaceLeft(bool left) {
    if (auto* sprite = _spriteRenderer.Get()) sprite->flipX = left;
}

float EnemyMovementComponent::GetCurrentMoveSpeed() const {
    if (!_enemyData || !_enemyController) return 0;
    return _enemyData->moveSpeed * _enemyController->GetMoveSpeedMultiplier();
}

// A heading, not the real path: down and the push count equally here whatever their speeds, so
// beside a right-hand wall it gives about (-0.71, -0.71).
engine::Vec2 EnemyMovementComponent::GetMovementDirection() const {
    if (_isDiagonalMovement) return _diagonalDirection;
    engine::Vec2 avoid = WallAvoidance();
    float length = avoid.Length();
    engine::Vec2 sum = kDown + (length > 1e-5f ? avoid / length : engine::Vec2{});
    float sumLength = sum.Length();
    return sumLength > 1e-5f ? sum / sumLength : engine::Vec2{};
}

// Snake stands in when there is no row.
EEnemyMoveType EnemyMovementComponent::GetMoveType() const {
    return _enemyData ? _enemyData->moveType : EEnemyMoveType::Snake;
}

bool EnemyMovementComponent::IsMoving() const {
    return _enemyController && !IsInAttackRange() && !_enemyController->IsKnockbackActive() &&
           _enemyController->CanMove();
}

bool EnemyMovementComponent::IsAvoidingWall() const {
    engine::Vec2 avoid = WallAvoidance();
    return avoid.x != 0 || avoid.y != 0;
}

// An enemy without an attack component is never in range, so range does not stop its walk.
bool EnemyMovementComponent::IsInAttackRange() const {
    auto* attack = _enemyController ? _enemyController->GetEnemyComponent<EnemyAttackComponent>() : nullptr;
    return attack && attack->IsInAttackRange();
}

// Takes degrees from straight down and holds until the next InitializeAsync. The row is untouched,
// so GetMoveType still reports its type. A start to the right gets its facing from the next
// diagonal step.
void EnemyMovementComponent::TransitionToDiagonal(bool startLeft, float diagonalAngle) {
    _diagonalAngle = diagonalAngle;
    _isDiagonalMovement = true;
    float a = diagonalAngle * kRadiansPerDegree;
    _diagonalDirection = {(startLeft ? -1.0f : 1.0f) * std::sin(a), -std::cos(a)};
    if (startLeft) FaceLeft(true);
}

void EnemyMovementComponent::Cleanup() {
    _isInitialized = false;
    _isEnabled = false;
}

}  // namespace cb
