// Walks its enemy down the field towards the bunker: straight down with a sideways push out of
// walls, or diagonally, bouncing between two side limits. It stands still while the enemy is in
// attack range, knocked back or unable to move.
#pragma once
#include "battle/enemies/components/i_enemy_component.h"
#include "engine/math/vec2.h"
#include "engine/physics/physics_layers.h"
#include "engine/scene/component.h"

namespace engine {
class SpriteRenderer;
}

namespace cb {

class EnemyMovementComponent : public engine::Component, public EnemyComponentFlags {
public:
    static constexpr float kDiagonalLimitX = 2.9f;
    static constexpr float kDefaultDiagonalAngle = 25;

    float _diagonalAngle = 30;
    float _wallAvoidanceSpeed = 2;
    float _wallCheckRadius = 0.5f;
    float _centerThreshold = 0.1f;
    FIELDS(_diagonalAngle, _wallAvoidanceSpeed, _wallCheckRadius, _centerThreshold)

    engine::Task<> InitializeAsync(engine::Ref<BaseEnemyController> enemy, EnemyRow row) override;
    void UpdateComponent() override;
    void Cleanup() override;

    float GetCurrentMoveSpeed() const;
    engine::Vec2 GetMovementDirection() const;
    EEnemyMoveType GetMoveType() const;
    bool IsMoving() const;
    bool IsAvoidingWall() const;
    bool IsInAttackRange() const;
    void TransitionToDiagonal(bool startLeft, float diagonalAngle);

private:
    engine::Vec2 WallAvoidance() const;
    void MoveStraight(float dt);
    void MoveDiagonal(float dt);
    void FaceLeft(bool left);

    engine::Ref<BaseEnemyController> _enemyController;
    EnemyRow _enemyData;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    bool _isDiagonalMovement = false;
    engine::Vec2 _diagonalDirection;
    engine::LayerMask _wallLayerMask;
};

}  // namespace cb
