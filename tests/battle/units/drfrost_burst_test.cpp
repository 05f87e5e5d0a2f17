// The ice burst where DrFrost's drone lays its band, first played in the battle's busy frames.
#include <gtest/gtest.h>

#include "battle/flow/effects/effect_manager.h"
#include "battle/units/drfrost/drfrost_controller.h"
#include "engine/render/sprite_atlas.h"
#include "support/shot_frames.h"
#include "unit_field_fixture.h"

namespace cb::testing {
namespace {

using DrFrostBurstTest = DrawnThroughACamera<UnitFieldTest>;

// Its snow is made as the unit takes the field and kept off the atlas's pages: the first burst
// places it and rasterises nothing.
TEST_F(DrFrostBurstTest, TheFirstBurstDrawsTheSnowMadeAsTheUnitTookTheField) {
    engine::SpriteAtlas& atlas = shots_.graphics->Atlas();
    const size_t before = atlas.OffPageCount();
    ASSERT_TRUE(Place<DrFrostController>(EUnitType::DrFrost));
    const size_t ahead = atlas.OffPageCount();
    ASSERT_GT(ahead, before) << "nothing made as the unit took the field";
    Seconds(0.5);  // the unit's own pictures drawn
    const uint64_t made = atlas.RasterCount();
    Get<EffectManager>().PlayEffectAsync(EEffectType::IceDroneEffect, {0, 0}).Forget();
    Frames(3);
    const size_t placed = ahead - atlas.OffPageCount();
    EXPECT_GT(placed, 0u) << "the burst drew no snow made ahead";
    EXPECT_EQ(atlas.RasterCount() - made, placed) << "the burst rasterised a picture";
}

}  // namespace
}  // namespace cb::testing
