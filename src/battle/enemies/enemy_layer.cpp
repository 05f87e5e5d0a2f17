#include "battle/enemies/enemy_layer.h"

#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace cb {

namespace {
constexpr const char* kEnemyLayer = "Enemy";
}  // namespace

std::optional<int> DefineEnemyLayer() {
    engine::PhysicsLayers& layers = engine::Physics::World().Layers();
    std::optional<int> layer = layers.Define(kEnemyLayer);
    if (layer) layers.SetCollides(*layer, *layer, false);
    return layer;
}

}  // namespace cb
