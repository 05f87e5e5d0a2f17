/*
 * Moves one pooled shot in a straight line and turns its first touch of the living bunker into
 * damage. OnSpawn leaves the shot inert and Initialize arms it, so a shot that is taken but not
 * initialised neither moves nor hits. From then on Update carries it along until its lifetime runs
 * out or OnTriggerEnter finds the bunker; both ways end in Finish. The active flag is what
 * movement and contact both check first.
 */
#include "battle/enemies/boss/boss_13201_projectile_controller.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/battle_links.h"
#include "battle/flow/field/game_clock.h"
#include "engine/app/time.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/trigger_circle.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(Boss13201ProjectileController);

void Boss13201ProjectileController::Awake() {
    PooledObject<Boss13201ProjectileController>::Awake();
    SetupComponents();
}

void Boss13201ProjectileController::SetupComponents() {
    engine::Node* node = GetNode();
    if (!_collider) _collider = engine::TriggerOrNewCircle<engine::Collider>(*node, kColliderRadius);
    _collider->OnTriggerEnter().Connect(this, &Boss13201ProjectileController::OnTriggerEnter);
    if (!_rigidbody2D) {
        auto* body = node->GetOrAddComponent<engine::PhysicsBody>();
        // Kinematic and without gravity, so Update alone moves the shot.
        body->SetType(engine::BodyType::Kinematic);
        body->SetGravityScale(0);
        _rigidbody2D = body;
    }
}

void Boss13201ProjectileController::OnSpawn() {
    GetNode()->SetActive(true);
    _isActive = false;
    _damage = 0;
    _spawnTime = 0;
    _direction = {};
}

void Boss13201ProjectileController::Initialize(engine::Vec2 startPosition, engine::Vec2 direction,
                                               float damage, engine::Ref<BaseEnemyController> sourceEnemy,
                                               float speed) {
    GetNode()->SetPosition(startPosition);
    float length = direction.Length();
    // Only the heading is kept: (3, 4) becomes (0.6, 0.8), and the pace comes from the speed. A
    // direction of almost no length becomes zero rather than being divided by, and such a shot
    // stays where it started.
    _direction = length <= 1e-5f ? engine::Vec2{} : direction / length;
    _sourceEnemy = sourceEnemy;
    _damage = damage;
    _moveSpeed = speed;
    _spawnTime = Now();
    _isActive = true;
}

void Boss13201ProjectileController::Update() {
    if (!_isActive) return;
    if (engine::Time::GameTime() - _spawnTime > _maxLifetime) {
        Finish();
        return;
    }
    engine::Node* node = GetNode();
    node->SetPosition(node->Position() + _direction * (_moveSpeed * engine::Time::Delta()));
}

void Boss13201ProjectileController::OnTriggerEnter(engine::Ref<engine::Collider> other) {
    if (!_isActive || !other || !BattleLinks::IsLivingBunker(other->GetNode())) return;
    engine::Vec2 hit = other->ClosestPoint(GetNode()->Position());
    BattleLinks::DamageBase(_damage, _sourceEnemy.Get());
    // The damage is already dealt, so a failing effect must not keep Finish from running; an
    // active shot could strike again.
    try {
        BattleLinks::PlayEffect(kHitEffect, hit);
    } catch (...) {
    }
    Finish();
}

void Boss13201ProjectileController::Finish() {
    _isActive = false;
    // A shot that belongs to no pool has nowhere to return to, so its node is destroyed.
    if (pool)
        ReturnToPool();
    else
        GetNode()->Destroy();
}

void Boss13201ProjectileController::OnDespawn() {
    _isActive = false;
    // Lets go of the shooter, so a shot waiting in the pool holds no handle to an earlier boss.
    _sourceEnemy.Reset();
    GetNode()->SetActive(false);
}

}  // namespace cb
