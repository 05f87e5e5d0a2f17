// A battle's damage numbers and debuff words on real frames: their glyphs are made while the battle
// loads, so that a hit's number or a debuff's word pops through its sizes without making any in the
// battle's frames.
#include <gtest/gtest.h>

#include "battle/damage/damage_text_manager.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "engine/art/manifest_atlas.h"
#include "engine/art/sprite_manifest.h"
#include "engine/platform/platform.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/signals/message_broker.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "engine/ui/ui_renderer.h"
#include "flow_fixture.h"
#include "services/camera/camera_load_completed.h"

namespace cb {
namespace {

class NumberGlyphs : public testing::FlowTest {
protected:
    NumberGlyphs() {
        platform_ = engine::Platform::Start({.headless = true, .width = 720, .height = 1520});
        graphics_ = std::make_unique<engine::Graphics>(platform_->GetRenderer());
        engine::ServeFromManifest(graphics_->Atlas(),
                                  engine::SpriteManifest::Load(*engine::Assets::FindRoot()));
        pages_ = std::make_unique<engine::AtlasTextures>(platform_->GetRenderer(),
                                                         engine::FontLibrary::Shared().Atlas());
    }
    ~NumberGlyphs() override {
        app_.reset();  // the scenes go while the graphics still stand
        pages_.reset();
        graphics_.reset();
    }
    static uint64_t GlyphsRasterised() { return engine::FontLibrary::Shared().Atlas().RasterCount(); }

    // Loads a battle and makes its texts' manager as the battle's load makes it, the battle's
    // camera standing.
    DamageTextManager& LoadBattlesTexts() {
        Get<SceneManager>().LoadGameSceneAsync(GameModeType::Standard, 2001).Forget();
        // The battle's tables load a few rows a frame, for as many frames as their content needs.
        EXPECT_GE(FramesUntil([&] { return Get<StageManager>().IsWaveDataLoaded(); }), 0);
        Seconds(3);
        engine::MessageBroker::Publish(OnCameraLoadCompleted{});
        Frames(2);
        Managers::Instance()->CreateManager<DamageTextManager>(237, true);
        Frames(2);
        return Get<DamageTextManager>();
    }

    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::Graphics> graphics_;
    std::unique_ptr<engine::AtlasTextures> pages_;
};

TEST_F(NumberGlyphs, AHitsNumberPopsThroughGlyphsMadeWhileTheBattleLoaded) {
    auto& numbers = LoadBattlesTexts();
    const uint64_t before = GlyphsRasterised();
    // Every digit, the point and the three suffixes, in both looks.
    numbers.ShowDamageText(9876543, {-1, 3}, nullptr, EDamageTextType::Critical);
    numbers.ShowDamageText(2104.5f, {1, 3}, nullptr, EDamageTextType::Critical);
    numbers.ShowDamageText(3.6e9f, {-1, 5}, nullptr, EDamageTextType::Normal);
    numbers.ShowDamageText(157, {1, 5}, nullptr, EDamageTextType::Normal);
    numbers.ShowDamageText(8.2e6f, {0, 4}, nullptr, EDamageTextType::Normal);
    numbers.ShowDamageText(40, {0, 2}, nullptr, EDamageTextType::Critical);
    ASSERT_EQ(numbers.ActiveNumberCount(), 6u) << "each number is on the screen";
    Seconds(0.3);  // past both looks' pops
    EXPECT_EQ(GlyphsRasterised(), before) << "a number rasterised a glyph in a battle frame";
}

TEST_F(NumberGlyphs, ADebuffsWordPopsSettlesAndShrinksThroughGlyphsMadeWhileTheBattleLoaded) {
    auto& texts = LoadBattlesTexts();
    const std::vector<std::string> words = DebuffController::ShownNames();
    ASSERT_GE(words.size(), 3u) << "the debuff table names the words its debuffs show";
    const uint64_t before = GlyphsRasterised();
    float x = -1.5f;
    for (const std::string& word : words) texts.ShowDebuffText(word, {x += 0.4f, 4}, EDamageTextType::Debuff);
    ASSERT_EQ(texts.ActiveTextCount(), words.size()) << "each word is on the screen";
    // The overlay's canvas as the game's host draws it, frame by frame past every word's pop,
    // settling and shrinking.
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        engine::DrawList list;
        engine::UiRenderer::DrawAll(list, graphics_->CanvasFit(), pages_.get());
    }
    EXPECT_EQ(texts.ActiveTextCount(), 0u) << "each word has ended";
    EXPECT_EQ(GlyphsRasterised(), before) << "a debuff's word rasterised a glyph in a battle frame";
}

}  // namespace
}  // namespace cb
