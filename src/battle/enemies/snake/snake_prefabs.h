// The snake's packed objects by their game paths: the snake template ("Prefabs/Snake/Base/BaseHead"),
// the head looks ("Prefabs/Snake/Heads/{type}/{folder}/{type}_Head{n}") and the paths
// ("Prefabs/Snake/Path/{name}": a list of knots in world units).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/records/fields.h"

namespace engine {
class Node;
}

namespace cb {

struct SnakePathAsset {
    std::vector<engine::Vec2> knots;
    FIELDS(knots)
};

class SnakePrefabs {
public:
    static constexpr const char* kBaseHeadPath = "Prefabs/Snake/Base/BaseHead";
    static constexpr const char* kPathFolder = "Prefabs/Snake/Path/";
    static constexpr const char* kHeadLookTemplate = "SnakeHeadLook";

    static bool CanLoad();
    // The snake template, built under no parent and asleep until activated; none when missing.
    static engine::Node* InstantiateSnake();
    static engine::Node* InstantiateHeadLook(const std::string& snakeType, const std::string& folder,
                                             int look, engine::Node* parent);
    static std::string HeadLookSprite(const std::string& snakeType, const std::string& folder, int look);
    static std::string BodySprite(const std::string& snakeType, const std::string& folder);
    static std::shared_ptr<const SnakePathAsset> LoadPath(const std::string& name);
};

}  // namespace cb
