#include "battle/enemies/enemy_layer.h"

#include "battle/enemies/base_enemy_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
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

BaseEnemyController* EnemyBodyOf(const engine::Collider* collider) {
    if (!collider) return nullptr;
    engine::Node* node = collider->GetNode();
    auto* enemy = node->GetComponentInParent<BaseEnemyController>(true);
    if (enemy && node == enemy->_projectileDetectionArea.Get()) return nullptr;
    return enemy;
}

}  // namespace cb
