/*
 * Builds the arena's walls as child nodes, each with a physics body and a box collider, from the
 * list of wall definitions. With _buildOnEnable set, enabling builds them; disabling destroys them
 * in either case. RebuildWalls swaps the list and builds anew. The nodes are kept in _wallObjects,
 * by which DestroyBodies finds them.
 */
#include "battle/flow/field/wall_boundary_physics_body.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/values/composite_format.h"

namespace cb::Kestrel::Physics {

namespace {
engine::Ref<WallBoundaryPhysicsBody> g_sceneInstance;
}

REGISTER_COMPONENT(WallBoundaryPhysicsBody);

WallBoundaryPhysicsBody* WallBoundaryPhysicsBody::SceneInstance() { return g_sceneInstance.Get(); }

// The offset moves each box outwards, so that its inner face bounds the field. Unscaled, Box_Top
// has its centre at 7.52 + 1.753438 = 9.273438 and half its height is 2.253438, which puts the
// lower face at y 7.02. Box_Bottom, the one wall without reflection, ends at y -5.19 in the same
// way.
std::vector<WallDefinition> WallBoundaryPhysicsBody::DefaultWalls() {
    return {
        {"Box_Top", {0, 7.52f}, {10, 4.506876f}, {0, 1.753438f}, false, true},
        {"Box_Bottom", {0, -5.69f}, {10, 4.291068f}, {0, -1.645534f}, false, false},
        {"Box_Right", {3.85f, 0}, {6.09f, 20}, {2.616668f, 0}, true, true},
        {"Box_Left", {-3.85f, 0}, {6.664954f, 20}, {-2.832477f, 0}, true, true},
    };
}

void WallBoundaryPhysicsBody::Awake() {
    // An instance that MarkRuntime reached before it woke does not claim the slot.
    if (_buildOnEnable && !g_sceneInstance) g_sceneInstance = engine::Ref<WallBoundaryPhysicsBody>(this);
}

void WallBoundaryPhysicsBody::OnDestroy() {
    if (g_sceneInstance.Get() == this) g_sceneInstance = {};
}

void WallBoundaryPhysicsBody::OnEnable() {
    if (_buildOnEnable) BuildBodies();
}

void WallBoundaryPhysicsBody::OnDisable() { DestroyBodies(); }

// Only adds: called twice in a row it stacks a second set of boxes, so RebuildWalls destroys the
// old ones first.
void WallBoundaryPhysicsBody::BuildBodies() {
    auto layer = engine::Physics::World().Layers().Find(WALL_LAYER_NAME);
    for (size_t i = 0; i < _walls.size(); ++i) {
        const WallDefinition& wall = _walls[i];
        engine::Node* node =
            GetNode()->AddChild(wall.name.empty() ? engine::Compose("Wall_{0}", i) : wall.name);
        node->SetLocalPosition(wall.position);
        if (layer) node->SetLayer(*layer);
        node->SetTag(wall.isReflection ? REFLECTION_TAG : UNTAGGED);
        node->AddComponent<engine::PhysicsBody>()->SetType(wall.isKinematic ? engine::BodyType::Kinematic
                                                                            : engine::BodyType::Static);
        auto* box = node->AddComponent<engine::BoxCollider>();
        box->SetTrigger(false);
        box->SetOffset(wall.offset);
        box->SetSize(wall.size);
        _wallObjects.emplace_back(node);
    }
}

void WallBoundaryPhysicsBody::DestroyBodies() {
    for (auto& wall : _wallObjects)
        if (wall) wall->Destroy();
    _wallObjects.clear();
}

void WallBoundaryPhysicsBody::RebuildWalls(std::vector<WallDefinition> walls) {
    _walls = std::move(walls);
    DestroyBodies();
    BuildBodies();
}

void WallBoundaryPhysicsBody::SetColliderBoxActive(bool active) {
    if (GetNode()->ActiveSelf() != active) GetNode()->SetActive(active);
}

}  // namespace cb::Kestrel::Physics
