// Real frames over the game's enemy templates and tables, with the resource and scene services
// under a composition root of their own. Snakes are built from the real snake template.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/enemies/enemy_data_so.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_prefabs.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/app/frame_fixture.h"
#include "engine/app/reset_registry.h"
#include "engine/app/time.h"
#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "support/bare_scene.h"
#include "support/game_templates.h"
#include "ui/ui_fixture.h"

namespace cb::testing {

class EnemiesTest : public engine::testing::FrameTest {
protected:
    EnemiesTest() {
        engine::ResetRegistry::ResetAll();
        engine::Time::SetScale(1);
        LoadTemplateFoldersOnce({"enemies"}, /*withTheme=*/true);
        LoadBareTitleScene();
        Frames(1);
        rows_ = {
            {"ResourceManager", 100, "System", true, true, BindManager<ResourceManager>()},
            {"SceneManager", 120, "System", true, true, BindManager<SceneManager>()},
        };
        Managers::UseDefinitionsForNextRoot(&rows_);
        engine::Node::Create("Managers")->AddComponent<Managers>();
        Frames(3);
        BaseSnakeController::ClearPathSamples();
    }
    ~EnemiesTest() override {
        engine::Tweens::KillAll();
        engine::Time::SetScale(1);
        engine::ResetRegistry::ResetAll();
    }

    // The battle's effect service over the game's effect rows, with the pool service it takes its
    // objects from.
    EffectManager& StartEffects() {
        LoadTemplateFoldersOnce({"battle/effects"});
        rows_.push_back({"ObjectPoolManager", 195, "Gameplay", true, true, BindManager<ObjectPoolManager>()});
        rows_.push_back({"EffectManager", 230, "Gameplay", true, true, BindManager<EffectManager>()});
        Managers::Instance()->CreateManager<ObjectPoolManager>(195, true);
        auto* effects = Managers::Instance()->CreateManager<EffectManager>(230, true);
        Frames(20);  // it looks for its services every tenth of a second
        EXPECT_TRUE(effects->IsReady());
        return *effects;
    }

    static EnemyRow SnakeRow(std::string path = "Normal_01", int32_t id = kSnakeId) {
        auto row = std::make_shared<EnemyDataSO>();
        row->enemyID = id;
        row->enemyType = EEnemyType::Snake;
        row->moveSpeed = 1;
        row->snakeType = "viper";
        row->splinePath = std::move(path);
        return row;
    }

    // A snake from the real template, initialised and given a few frames.
    BaseSnakeController* SpawnSnake(EnemyRow row = SnakeRow()) {
        engine::Node* node = SnakePrefabs::InstantiateSnake();
        EXPECT_NE(node, nullptr);
        if (!node) return nullptr;
        auto* snake = node->GetComponent<BaseSnakeController>();
        snake->InitializeAsync(row->enemyID, row).Forget();
        Frames(1);
        return snake;
    }

    static constexpr int32_t kSnakeId = 4001;
    std::vector<ManagerDefinition> rows_;
};

}  // namespace cb::testing
