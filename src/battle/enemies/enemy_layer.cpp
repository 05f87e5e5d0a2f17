#include "battle/enemies/enemy_layer.h"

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
// each component's type is told once per type: every shot's contact asks this, and a dynamic_cast
// that fails (a body's hit circles, its debuffs) compares the names of the type's bases.
BaseEnemyController* EnemyBodyOf(const engine::Collider* collider) {
    if (!collider) return nullptr;
    engine::Node* node = collider->GetNode();
    for (const engine::Node* n = node; n; n = n->Parent())
        for (engine::Component* component : n->Components())
            if (engine::ComponentKinds<BaseEnemyController>(component) != 0 && !component->IsDestroyed()) {
                auto* enemy = static_cast<BaseEnemyController*>(component);
                return node == enemy->_projectileDetectionArea.Get() ? nullptr : enemy;
            }
    return nullptr;
}

BaseEnemyController* EnemyBodyOf(engine::ColliderId id) {
    return EnemyBodyOf(engine::Physics::ColliderOf(id));
}

}  // namespace cb
