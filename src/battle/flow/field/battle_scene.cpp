// The battle scenes: the battlefield built from its template, on the physics layers that enemies
// and walls use. The guild raid fights on the same field in a scene of its own name.
#include "battle/flow/field/in_game_background_setter.h"
#include "battle/flow/field/in_game_mode_variant.h"
#include "boot/scenes/scene_names.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/templates/template_library.h"

namespace cb {

namespace {
constexpr const char* kFieldTemplate = "GameScene";
// What the guild raid's scene adds to the field: the stage of its boss's entrance.
constexpr const char* kGuildBossStageTemplate = "GuildBossStage";
constexpr const char* kLayers[] = {"Enemy", "Wall", "Base"};
// Enemies and snakes draw at large negative orders (each newer one behind the older), so the field's
// pictures lie on a layer of their own beneath them.
constexpr std::string_view kFieldSortingLayer = "Background";

void BuildBattleScene(engine::Scene&) {
    for (const char* layer : kLayers) engine::Physics::World().Layers().Define(layer);
    engine::SortingLayers::Define({kFieldSortingLayer, engine::SortingLayers::kDefault});
    engine::Node* root = engine::TemplateLibrary::Main().Instantiate(kFieldTemplate);
    if (!root) {
        engine::Log::Error("the battlefield could not be built");
        return;
    }
    // The wide view enlarges the picture that the background setter fills.
    auto* variant = root->GetComponent<InGameModeVariant>();
    auto* field = root->GetComponentInChildren<InGameBackgroundSetter>(true);
    if (variant && field) variant->backgroundImage = field->_backgroundImage;
}

void BuildGuildBossScene(engine::Scene& scene) {
    BuildBattleScene(scene);
    if (!engine::TemplateLibrary::Main().Instantiate(kGuildBossStageTemplate))
        engine::Log::Error("the guild raid's boss stage could not be built");
}

const bool kRegistered = [] {
    engine::Scenes::Register(std::string(scenes::kGame), &BuildBattleScene);
    engine::Scenes::Register(std::string(scenes::kGuildBoss), &BuildGuildBossScene);
    return true;
}();

}  // namespace

}  // namespace cb
