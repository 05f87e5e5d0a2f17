// The battle level's text, drawn for real: a level's text first shows as the level is reached, in
// the battle's busy frames.
#include <gtest/gtest.h>

#include "battle/flow/level/level_manager.h"
#include "battle/screens/level_ui.h"
#include "core/text/localization_manager.h"
#include "engine/render/draw_list.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_text.h"
#include "screens_fixture.h"
#include "support/shot_frames.h"

namespace cb::testing {
namespace {

using LevelGlyphsTest = DrawnThroughACamera<ScreensTest>;

// The texts of the levels still to come are made as the display is set up, so that reaching each
// level rasterises no glyph.
TEST_F(LevelGlyphsTest, EveryLevelsTextShowsThroughGlyphsMadeAsTheDisplayWasSetUp) {
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    engine::AtlasTextures pages(shots_.graphics->GetRenderer(), fonts.Atlas());
    LevelUI* display = ui_->Show<LevelUI>();
    ASSERT_TRUE(display && display->_levelText);
    // The display waits for the level service, which waits for the battle's tables: as long as
    // their load takes, and a poll of the display after it.
    ASSERT_GE(FramesUntil([] {
                  auto levels = Managers::Find<LevelManager>();
                  return levels && levels->IsInitialized();
              }),
              0);
    Seconds(0.3);
    auto draw = [&] {
        engine::DrawList list;
        engine::UiRenderer::DrawAll(list, shots_.graphics->CanvasFit(), &pages);
    };
    draw();
    const uint64_t before = fonts.Atlas().RasterCount();
    for (int32_t level = 2; level <= LevelManager::MAX_LEVEL; ++level) {
        display->_levelText->SetText(LocalizationManager::GetLocalizedTextFormat("battle_level", level));
        draw();
    }
    EXPECT_EQ(fonts.Atlas().RasterCount(), before) << "a level's text rasterised a glyph as it showed";
}

}  // namespace
}  // namespace cb::testing
