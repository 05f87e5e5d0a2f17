// A snake drawn for real over the night field, offscreen: CB_UI_SHOTS=folder saves each frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"

namespace cb::testing {
namespace {

class SnakeShots : public EnemiesTest {
protected:
    SnakeShots() {
        platform_ = engine::Platform::Start({.headless = true, .width = 720, .height = 1520});
        graphics_ = std::make_unique<engine::Graphics>(platform_->GetRenderer());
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
        backdrop->size = {kHalfHeight * 2 * 1440 / 3040, kHalfHeight * 2};
        backdrop->order = -100;
    }
    ~SnakeShots() override {
        app_.reset();
        pages_.reset();
        graphics_.reset();
    }
    engine::Image Shoot(const std::string& name) {
        engine::Image frame;
        int id = graphics_->AddOverlay(100, [&] { frame = graphics_->GetRenderer().ReadPixels(); });
        Frames(1);
        graphics_->RemoveOverlay(id);
        if (const char* folder = std::getenv("CB_UI_SHOTS")) {
            std::filesystem::create_directories(folder);
            frame.SavePng((std::filesystem::path(folder) / (name + ".png")).string());
        }
        return frame;
    }

    static constexpr float kHalfHeight = 7.6f;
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
    for (int i = 0; i < 4; ++i) {
        snake->FirstBody()->TakeDamage(1e6f, EUnitRaceType::Human, {});
        Seconds(0.5);
    }
    snake->AliveBodies()[2]->TakeDamage(40, EUnitRaceType::Human, {});
    Frames(3);
    Shoot("snake_hit");
}

}  // namespace
}  // namespace cb::testing
