/*
 * Builds snake nodes from the main template library and forms the resource paths of snake sprites
 * and crawl paths. The head look reuses the same sprite path function that callers can use
 * directly, so both agree on the naming. Failures come back as null instead of exceptions where a
 * path is loaded, and nothing is cached here.
 */
#include "battle/enemies/snake/snake_prefabs.h"

#include "battle/enemies/enemy_asset_paths.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/records/record_json.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/values/invariant_text.h"

namespace cb {

bool SnakePrefabs::CanLoad() { return static_cast<bool>(Managers::Find<ResourceManager>()); }

engine::Node* SnakePrefabs::InstantiateSnake() {
    return engine::TemplateLibrary::Main().Instantiate("BaseHead", nullptr);
}

// The type is lowercased but the folder keeps its case: type "Fire", folder "A", look 2 gives
// "Sprites/Snake/A/fire_head_Lv2".
std::string SnakePrefabs::HeadLookSprite(const std::string& snakeType, const std::string& folder, int look) {
    return "Sprites/Snake/" + folder + "/" + engine::AsciiLower(snakeType) + "_head_Lv" +
           std::to_string(look);
}

std::string SnakePrefabs::BodySprite(const std::string& snakeType, const std::string& folder) {
    return "Sprites/Snake/" + folder + "/" + engine::AsciiLower(snakeType) + "_body";
}

engine::Node* SnakePrefabs::InstantiateHeadLook(const std::string& snakeType, const std::string& folder,
                                                int look, engine::Node* parent) {
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(kHeadLookTemplate, parent);
    if (!node) return nullptr;
    node->SetName(snakeType + "_Head" + std::to_string(look));
    // A template without a sprite renderer still yields a named node, just with no picture set.
    if (auto* sprite = node->GetComponentInChildren<engine::SpriteRenderer>(true))
        sprite->sprite = HeadLookSprite(snakeType, folder, look);
    return node;
}

std::shared_ptr<const SnakePathAsset> SnakePrefabs::LoadPath(const std::string& name) {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources || name.empty()) return nullptr;
    auto text = resources->LoadResource<engine::TextAsset>(
        EnemyAssetPaths::Resolve(std::string(kPathFolder) + name), false);
    if (!text) return nullptr;
    // Text that does not parse counts as a missing path, so callers have one null case to handle.
    try {
        return std::make_shared<SnakePathAsset>(engine::ReadJsonText<SnakePathAsset>(text->text));
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace cb
