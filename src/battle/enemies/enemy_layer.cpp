#include "battle/enemies/enemy_layer.h"

#include <algorithm>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component_kinds.h"
#include "engine/scene/node.h"

namespace cb {

namespace {
constexpr const char* kEnemyLayer = "Enemy";
constexpr const char* kProjectileDetectionLayer = "ProjectileDetection";
constexpr const char* kFieldBoxLayer = "FieldBox";
constexpr const char* kLayersBesideShots[] = {
    "Enemy", "Wall", "Base", "EnemyProjectile", "ProjectileDetection", kFieldBoxLayer};

// The layer meets the player's shots and fields alone.
void KeepToShots(engine::PhysicsLayers& layers, int layer) {
    for (const char* name : kLayersBesideShots)
        if (std::optional<int> other = layers.Define(name)) layers.SetCollides(layer, *other, false);
}

bool IsEnemy(const engine::Component* component) {
    return engine::ComponentKinds<BaseEnemyController>(component) != 0;
}
}  // namespace

std::optional<int> DefineEnemyLayer() {
    engine::PhysicsLayers& layers = engine::Physics::World().Layers();
    std::optional<int> layer = layers.Define(kEnemyLayer);
    if (layer) KeepToShots(layers, *layer);
    return layer;
}

std::optional<int> DefineFieldBoxLayer() {
    DefineEnemyLayer();
    return engine::Physics::World().Layers().Define(kFieldBoxLayer);
}

std::optional<int> DefineProjectileDetectionLayer() {
    engine::PhysicsLayers& layers = engine::Physics::World().Layers();
    std::optional<int> area = layers.Define(kProjectileDetectionLayer);
    if (area) KeepToShots(layers, *area);
    return area;
}

// The collider's node, then its parents, inactive ones too, as GetComponentInParent walks them, but
// each component's type is told once per type: a dynamic_cast that fails (a body's hit circles, its
// debuffs) compares the names of the type's bases.
BaseEnemyController* EnemyBodyFoundByWalk(const engine::Collider* collider) {
    if (!collider) return nullptr;
    engine::Node* node = collider->GetNode();
    for (const engine::Node* n = node; n; n = n->Parent())
        for (engine::Component* component : n->Components())
            if (IsEnemy(component) && !component->IsDestroyed()) {
                auto* enemy = static_cast<BaseEnemyController*>(component);
                return node == enemy->_projectileDetectionArea.Get() ? nullptr : enemy;
            }
    return nullptr;
}

// Every shot's contact and every blast asks this of a collider of a different enemy each time, and
// the walk reads the collider's node, its list and the components in front of the enemy, cold lines
// all. The mark names the enemy that the walk would find first on the collider's own node, which
// it goes on finding there while the enemy's destruction is not under way: components are only
// added behind it, and never change node. A node being taken apart empties its list before it
// destroys its components, and the walk then looks past the node: it answers then.
BaseEnemyController* EnemyBodyOf(const engine::Collider* collider) {
    if (!collider) return nullptr;
    engine::Component* owner = collider->BodyOwner();
    if (!owner || owner->IsDestroyPending() || owner->IsNodeTakenApart())
        return EnemyBodyFoundByWalk(collider);
    auto* enemy = static_cast<BaseEnemyController*>(owner);
    return enemy->GetNode() == enemy->_projectileDetectionArea.Get() ? nullptr : enemy;
}

void MarkEnemyBodies(BaseEnemyController& enemy) {
    engine::Node* node = enemy.GetNode();
    const std::vector<engine::Component*>& components = node->Components();
    auto first = std::find_if(components.begin(), components.end(), IsEnemy);
    if (first == components.end() || *first != &enemy) return;
    for (engine::Collider* collider : node->GetComponents<engine::Collider>()) collider->SetBodyOwner(&enemy);
}

BaseEnemyController* EnemyBodyOf(engine::ColliderId id) {
    return EnemyBodyOf(engine::Physics::ColliderOf(id));
}

}  // namespace cb
