/*
 * Flies a pooled shot in a straight line until it meets the bunker, a wall or an obstacle, or its
 * lifetime runs out. Awake sets up the body and trigger once, OnSpawn clears the state of the last
 * flight, and Initialize aims and launches. The initialized flag ties these together: contacts and
 * the lifetime check count only between Initialize and Finish.
 */
#include "battle/enemies/components/enemy_projectile.h"

#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/battle_links.h"
#include "battle/enemies/components/enemy_attack_component.h"
#include "battle/flow/field/game_clock.h"
#include "engine/app/time.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(EnemyProjectile);

namespace {
// Pi/2 radians, taken off the flight angle because the sprite points up at rotation 0: a shot
// straight down has angle -pi/2 and gets rotation -pi.
constexpr float kHalfTurn = 1.57079632679f;
}

void EnemyProjectile::Awake() {
    PooledObject<EnemyProjectile>::Awake();
    engine::Node* node = GetNode();
    if (auto layer = engine::Physics::World().Layers().Define("EnemyProjectile")) node->SetLayer(*layer);
    auto* body = node->GetOrAddComponent<engine::PhysicsBody>();
    // With no gravity or damping, the velocity set once in Initialize lasts the whole flight.
    body->SetType(engine::BodyType::Dynamic);
    body->SetGravityScale(0);
    body->SetLinearDamping(0);
    body->SetAngularDamping(0);
    _rigidbody2D = body;
    auto* collider = node->GetComponent<engine::Collider>();
    // A collider already on the node keeps its shape; the circle is only added when there is none.
    if (!collider) collider = node->AddComponent<engine::CircleCollider>();
    collider->SetTrigger(true);
    collider->OnTriggerEnter().Connect(this, &EnemyProjectile::OnTriggerEnter);
}

void EnemyProjectile::OnSpawn() {
    GetNode()->SetActive(true);
    _isInitialized = false;
    _damage = 0;
    _direction = {};
    GetNode()->SetLocalRotation(0);
    if (_rigidbody2D) _rigidbody2D->SetVelocity({});
}

void EnemyProjectile::Initialize(engine::Ref<BaseEnemyController> sourceEnemy, engine::Vec2 direction,
                                 float damage, bool) {
    _sourceEnemy = sourceEnemy;
    // Remembers which life of the enemy fired, since the same object may have been spawned again
    // before the shot lands.
    _sourceVersion = sourceEnemy ? sourceEnemy->SpawnVersion() : 0;
    float length = direction.Length();
    // A near-zero direction leaves the shot standing still until a contact or its lifetime ends
    // it.
    _direction = length < 1e-5f ? engine::Vec2{} : direction / length;
    _damage = damage;
    _startTime = Now();
    // Its up axis points along the flight.
    GetNode()->SetLocalRotation(std::atan2(_direction.y, _direction.x) - kHalfTurn);
    _isInitialized = true;
    if (_rigidbody2D) _rigidbody2D->SetVelocity(_direction * _projectileSpeed);
}

void EnemyProjectile::Update() {
    if (_isInitialized && engine::Time::GameTime() - _startTime >= _maxLifetime) Finish();
}

void EnemyProjectile::OnTriggerEnter(engine::Ref<engine::Collider> other) {
    if (!_isInitialized || !other) return;
    engine::Node* node = other->GetNode();
    if (BattleLinks::IsLivingBunker(node)) {
        // If the shooter has respawned since, the damage still lands but is credited to nobody.
        BaseEnemyController* shooter =
            _sourceEnemy && _sourceEnemy->SpawnVersion() == _sourceVersion ? _sourceEnemy.Get() : nullptr;
        BattleLinks::DamageBase(_damage, shooter);
        engine::Vec2 position;
        float degrees = 0;
        EnemyAttackComponent::CrackPlacement(GetNode()->Position(), BattleLinks::BasePosition(), 1, position,
                                             degrees);
        BattleLinks::PlayEffect("VFX_Bunker_Crack", position, 1, degrees);
        Finish();
        return;
    }
    engine::PhysicsLayers& layers = engine::Physics::World().Layers();
    auto wall = layers.Find("Wall");
    auto obstacle = layers.Find("Obstacle");
    // Contacts on other layers are ignored and the shot flies on.
    if ((wall && node->Layer() == *wall) || (obstacle && node->Layer() == *obstacle)) Finish();
}

// Clears the flag first, so another contact in the same physics step cannot deal damage twice. A
// shot without a pool is destroyed instead.
void EnemyProjectile::Finish() {
    _isInitialized = false;
    if (pool)
        ReturnToPool();
    else
        GetNode()->Destroy();
}

// Lets go of the shooter, so a shot waiting in the pool holds no reference to it.
void EnemyProjectile::OnDespawn() {
    _sourceEnemy.Reset();
    _isInitialized = false;
    if (_rigidbody2D) _rigidbody2D->SetVelocity({});
    GetNode()->SetActive(false);
}

}  // namespace cb
