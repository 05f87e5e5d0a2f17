// A snake drawn for real over the night field, offscreen: CB_UI_SHOTS=folder saves each frame.
#include <gtest/gtest.h>
#include "battle/enemies/enemies_fixture.h"
#include "battle/enemies/snake/snake_body.h"
#include "battle/enemies/snake/snake_head.h"
#include "engine/art/manifest_atlas.h"
#include "engine/art/sprite_manifest.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/templates/template_library.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "support/shot_frames.h"

namespace cb::testing {
namespace {

class SnakeShots : public EnemiesTest {
protected:
    // The platform comes first because graphics and text pages both use its renderer. The camera
    // sits at y = 2 with a half height of 7.6, so the picture covers y from -5.6 to 9.6 and, at
    // 720 by 1520, x from -3.6 to 3.6.
    SnakeShots() {
        platform_ = engine::Platform::Start({.headless = true, .width = 720, .height = 1520});
        graphics_ = std::make_unique<engine::Graphics>(platform_->GetRenderer());
        FillOnlyShotFrames(*graphics_);
        manifest_ = engine::SpriteManifest::Load(*engine::Assets::FindRoot());
        engine::ServeFromManifest(graphics_->Atlas(), manifest_);
        pages_ = std::make_unique<engine::AtlasTextures>(platform_->GetRenderer(),
                                                         engine::FontLibrary::Shared().Atlas());
        engine::Node* camera = engine::Node::Create("BattleCamera");
        camera->SetLocalPosition({0, 2});
        camera->AddComponent<engine::Camera>()->halfHeight = kHalfHeight;
        engine::Node* field = engine::Node::Create("Field");
        field->SetLocalPosition({0, 2});
        auto* backdrop = field->AddComponent<engine::SpriteRenderer>();
        backdrop->sprite = "Sprites/Battle/field_night";
        // 15.2 * 1440 / 3040 = 7.2 wide and 15.2 high, the same shape as the frame, so the field
        // fills it exactly.
        backdrop->size = {kHalfHeight * 2 * 1440 / 3040, kHalfHeight * 2};
        backdrop->order = -100;
    }
    ~SnakeShots() override {
        // The app belongs to the base class, which is destroyed after this class's members.
        // Resetting it here takes the scene down while graphics and platform still exist.
        app_.reset();
        pages_.reset();
        graphics_.reset();
    }
    engine::Image Shoot(const std::string& name) {
        return ShootFrame(*graphics_, [&] { Frames(1); }, name, "CB_UI_SHOTS");
    }

    static constexpr float kHalfHeight = 7.6f;
    // Declared first so that it is destroyed last, after everything that was built on its
    // renderer.
    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::Graphics> graphics_;
    std::unique_ptr<engine::AtlasTextures> pages_;
    std::shared_ptr<const engine::SpriteManifest> manifest_;
};

TEST_F(SnakeShots, ASnakeCrawlsInWithItsNumbersAndChests) {
    BaseSnakeController* snake = SpawnSnake();
    ASSERT_TRUE(snake->IsReady());
    Seconds(24);
    Shoot("snake_crawling");
    // Kills the front body four times over; the half second lets the gap close before FirstBody is
    // asked for the next one.
    for (int i = 0; i < 4; ++i) {
        snake->FirstBody()->TakeDamage(1e6f, EUnitRaceType::Human, {});
        Seconds(0.5);
    }
    // Index 2 is the third living body, counted from the head. The picture follows three frames
    // later, while the hit is fresh.
    snake->AliveBodies()[2]->TakeDamage(40, EUnitRaceType::Human, {});
    Frames(3);
    Shoot("snake_hit");
}

TEST_F(SnakeShots, WalkersWithTheirDebuffMarksAndTheGunnerBoss) {
    // Uses EXPECT because a gtest ASSERT returns without a value, which a lambda returning a
    // pointer does not allow.
    auto spawn = [](const char* templateName, int32_t id, engine::Vec2 at) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(templateName, nullptr);
        EXPECT_NE(node, nullptr) << templateName;
        auto* enemy = node->GetComponent<BaseEnemyController>();
        auto row = std::make_shared<EnemyDataSO>();
        row->enemyID = id;
        row->enemyType = id == 13201 ? EEnemyType::Boss : EEnemyType::Normal;
        row->maxHealth = 500;
        node->SetPosition(at);
        enemy->InitializeAsync(id, row).Forget();
        return enemy;
    };
    BaseEnemyController* crawler = spawn("Enemies_1001", 1001, {-1.6f, 0.5f});
    BaseEnemyController* blob = spawn("Enemies_1002", 1002, {0, -0.5f});
    BaseEnemyController* imp = spawn("Enemies_1003", 1003, {1.6f, 0.5f});
    spawn("Enemies_1101", 1101, {-1.4f, -2});
    spawn("Enemies_13201", 13201, {0, 3});
    Frames(1);
    // The debuffs last 5 s, well past the two frames before the picture. The crawler and the imp
    // carry two each to show marks side by side, the blob one, and the other two enemies none.
    crawler->ApplyDebuff(EDebuffType::Ignite, 1, 1, 10, {}, 5.0f, 1);
    crawler->ApplyDebuff(EDebuffType::Vulnerable, 1, 2, 0, {}, 5.0f, 1);
    blob->ApplyDebuff(EDebuffType::Freeze, 1, 1, 0, {}, 5.0f, 1);
    imp->ApplyDebuff(EDebuffType::Paralysis, 1, 1, 0, {}, 5.0f, 1);
    imp->ApplyDebuff(EDebuffType::Slow, 1, 1, 0, {}, 5.0f, 0.5f);
    Frames(2);
    Shoot("walkers_and_boss");
}

}  // namespace
}  // namespace cb::testing
