// The solid boxes that bound the arena. Reflecting shots bounce from the boxes on the layer
// "Wall" tagged "Reflection".
#pragma once
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace cb::Kestrel::Physics {

struct WallDefinition {
    // When empty, the node is named by its place in the list, such as Wall_2 for the third.
    std::string name;
    engine::Vec2 position;
    engine::Vec2 size;
    // From the node's position to the centre of the box, so the node need not stand in the middle
    // of its wall.
    engine::Vec2 offset;
    // Chooses between a kinematic and a static body; BuildBodies makes no dynamic wall.
    bool isKinematic = false;
    bool isReflection = false;
    FIELDS(name, position, size, offset, isKinematic, isReflection)
};

class WallBoundaryPhysicsBody : public engine::Component {
public:
    static constexpr const char* WALL_LAYER_NAME = "Wall";
    static constexpr const char* REFLECTION_TAG = "Reflection";
    static constexpr const char* UNTAGGED = "Untagged";

    std::vector<WallDefinition> _walls = DefaultWalls();
    // Read at Awake and at each enabling, so MarkRuntime must run before them for a component
    // whose walls are to come through RebuildWalls alone.
    bool _buildOnEnable = true;
    FIELDS(_walls, _buildOnEnable)

    static WallBoundaryPhysicsBody* SceneInstance();
    static std::vector<WallDefinition> DefaultWalls();
    void BuildBodies();
    void DestroyBodies();
    void RebuildWalls(std::vector<WallDefinition> walls);
    void MarkRuntime() { _buildOnEnable = false; }
    void SetColliderBoxActive(bool active);
    const std::vector<engine::Ref<engine::Node>>& WallObjects() const { return _wallObjects; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The nodes BuildBodies made, in the order of _walls.
    std::vector<engine::Ref<engine::Node>> _wallObjects;
};

}  // namespace cb::Kestrel::Physics
