// The card screens drawn for real, offscreen, over a night battlefield, at the moments a player
// sees: cards turning in, an offer waiting, a card on its way to its slot, the elite backs, the
// multi-pick marks. CB_UI_SHOTS=folder saves each frame for a look.
#include <cstdlib>
#include <filesystem>

#include "battle/cardscreens/card_screens_fixture.h"
#include "engine/art/manifest_atlas.h"
#include "engine/art/sprite_manifest.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_sprites.h"

namespace cb::testing {
namespace {

class CardScreenShots : public CardScreensTest {
protected:
    CardScreenShots() {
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
        if (!engine::TemplateLibrary::Main().Has("CardShotField")) {
            engine::TemplateErrors errors;
            engine::TemplateLibrary::Main().AddMarkup("CardShotField", R"(<Canvas sortOrder="-10">
                <Image sprite="Sprites/Battle/field_night"/>
                <Image sprite="Sprites/Battle/ground_front" anchors="bottom" size="0 700"/>
              </Canvas>)",
                                                      "CardShotField.xml", errors);
            for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        }
        engine::TemplateLibrary::Main().Instantiate("CardShotField", nullptr);
    }
    ~CardScreenShots() override {
        engine::UiSprites::Clear();
        engine::TemplateLibrary::Main().SetTextLookup(nullptr);
    }

    // The frame as drawn, and how many of its pixels are near a colour of the theme.
    int Shoot(const std::string& name, const char* hex) {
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
        engine::Color wanted = *engine::Color::Parse(hex);
        int count = 0;
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x) {
                engine::Color c = frame.At(x, y);
                if (std::abs(c.r - wanted.r) + std::abs(c.g - wanted.g) + std::abs(c.b - wanted.b) < 0.06f)
                    ++count;
            }
        return count;
    }

    std::unique_ptr<engine::Platform> platform_;
    std::shared_ptr<const engine::SpriteManifest> manifest_;
    std::unique_ptr<engine::SpriteAtlas> atlas_;
    std::unique_ptr<engine::AtlasTextures> pages_;
};

TEST_F(CardScreenShots, TheLevelUpOffer) {
    Battle(2010, {{2, EUnitType::Turret}, {0, EUnitType::Archon}});
    Cards().EnqueueCardSelectionRequest(2, false);
    ASSERT_GE(FramesUntil([this] { return Screen() != nullptr; }), 0);
    Frames(14);
    Shoot("levelup_entrance", "#ffc233");
    ASSERT_TRUE(WaitForPick());
    Frames(30);
    EXPECT_GT(Shoot("levelup_offer", "#3fa2ff"), 2000) << "the blue frames of the cards";
    Tap(1);
    Frames(30);
    Shoot("levelup_flight", "#ffc233");
}

}  // namespace
}  // namespace cb::testing
