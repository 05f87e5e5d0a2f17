// The enemy book drawn for real, offscreen: CB_UI_SHOTS=folder saves each frame for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/data/static_tables.h"
#include "core/text/localization_manager.h"
#include "engine/art/manifest_atlas.h"
#include "engine/art/sprite_manifest.h"
#include "engine/assets/assets.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/node.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_sprites.h"
#include "lobby/enemy_book/book_templates.h"
#include "lobby/enemy_book/enemy_book_manager.h"
#include "lobby/enemy_book/screens/enemy_book_ui.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class EnemyBookShots : public UITest {
protected:
    EnemyBookShots() {
        LoadEnemyTemplatesOnce();
        engine::TemplateLibrary::Main().SetTextLookup([](std::string_view key) -> std::optional<std::string> {
            std::string text = LocalizationManager::GetLocalizedText(key);
            if (text == key) return std::nullopt;
            return text;
        });
        platform_ = engine::Platform::Start({.headless = true, .width = 720, .height = 1520});
        manifest_ = engine::SpriteManifest::Load(*engine::Assets::FindRoot());
        atlas_ = std::make_unique<engine::SpriteAtlas>(platform_->GetRenderer());
        engine::ServeFromManifest(*atlas_, manifest_);
        engine::UiSprites::ServeFrom(*atlas_);
        pages_ = std::make_unique<engine::AtlasTextures>(platform_->GetRenderer(),
                                                         engine::FontLibrary::Shared().Atlas());
        AddScreen("BookBackdrop", R"(<Canvas sortOrder="0"><Image color="$night"/></Canvas>)");
        engine::TemplateLibrary::Main().Instantiate("BookBackdrop", nullptr);
        book_ = engine::Node::Create("EnemyBookManager")->AddComponent<EnemyBookManager>();
        Managers::Instance()->RegisterManager(book_, "EnemyBookManager");
        EXPECT_TRUE(book_->LoadRows(StaticTables::PackedText(EnemyBookManager::kPackedPath)));
    }
    ~EnemyBookShots() override {
        engine::UiSprites::Clear();
        engine::TemplateLibrary::Main().SetTextLookup(nullptr);
    }
    engine::Image Shoot(const std::string& name) {
        Frames(2);
        engine::DrawList list;
        atlas_->BeginFrame();
        engine::UiRenderer::DrawAll(list, platform_->CanvasFit(), pages_.get());
        list.Finish();
        engine::Renderer& renderer = platform_->GetRenderer();
        renderer.Clear(engine::Color::Black());
        renderer.Draw(list);
        engine::Image frame = renderer.ReadPixels();
        if (const char* folder = std::getenv("CB_UI_SHOTS")) {
            std::filesystem::create_directories(folder);
            frame.SavePng((std::filesystem::path(folder) / (name + ".png")).string());
        }
        return frame;
    }
    static int CountNear(const engine::Image& image, const char* hex) {
        engine::Color wanted = *engine::Color::Parse(hex);
        int count = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                engine::Color c = image.At(x, y);
                if (std::abs(c.r - wanted.r) + std::abs(c.g - wanted.g) + std::abs(c.b - wanted.b) < 0.06f)
                    ++count;
            }
        return count;
    }

    std::unique_ptr<engine::Platform> platform_;
    std::shared_ptr<const engine::SpriteManifest> manifest_;
    std::unique_ptr<engine::SpriteAtlas> atlas_;
    std::unique_ptr<engine::AtlasTextures> pages_;
    EnemyBookManager* book_ = nullptr;
};

TEST_F(EnemyBookShots, TheBookAndAnEnemysPage) {
    book_->RegisterEnemyOnSpawn(1001, 1);
    book_->RegisterEnemyOnSpawn(1002, 1);
    for (int i = 0; i < 27; ++i) book_->RecordEnemyKill(1001);
    EnemyBookUI* screen = ui_->Show<EnemyBookUI>();
    ASSERT_NE(screen, nullptr);
    Seconds(0.6);
    Shoot("enemy_book_grid");
    screen->ShowDetailPanel(*book_->GetEnemyBookData(1001));
    Seconds(0.3);
    EXPECT_GT(CountNear(Shoot("enemy_book_detail"), "#ffc233"), 500) << "the yellow claim button";
}

}  // namespace
}  // namespace cb::testing
