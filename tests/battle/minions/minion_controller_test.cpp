// The battle minion's place and follow: beside the hero at its slot, a damped spring within the
// hero's drag range, a jump when far off, and no walking for a minion that stands; its sounds are
// made ahead when it is set up.
#include <gtest/gtest.h>

#include "engine/render/sprite_atlas.h"
#include "minion_field_fixture.h"
#include "support/shot_frames.h"
#include "support/sounds_made_ahead.h"

namespace cb::testing {
namespace {

class MinionControllerTest : public MinionFieldTest {};

TEST_F(MinionControllerTest, SlotsStandEitherSideOfTheHeroJustBelowIt) {
    hero->SetPosition({0.5f, -6});
    for (float side : {-1.0f, 1.0f}) {
        auto* minion = Spawn(Row(2401, EMinionSkillType::TurtleProjectile), {side, 0});
        EXPECT_FLOAT_EQ(minion->GetNode()->Position().x, 0.5f + side);
        EXPECT_FLOAT_EQ(minion->GetNode()->Position().y, -6.1f);
        EXPECT_EQ(minion->TargetOffset(), (engine::Vec2{side, 0}));
    }
}

TEST_F(MinionControllerTest, FollowsADragWithALagAndNeverLeavesTheDragRange) {
    hero->SetPosition({0, -6});
    auto* minion = Spawn(Row(2501, EMinionSkillType::ZealotProjectile, 10, EMinionMoveType::Middle), {1, 0});
    hero->SetPosition({2.8f, -6});
    Frames(6);
    const float lagging = minion->GetNode()->Position().x;
    EXPECT_GT(lagging, 1.0f);
    EXPECT_LT(lagging, 3.0f);  // still on its way to 3.8, which it may not reach
    Seconds(4);
    EXPECT_FLOAT_EQ(minion->GetNode()->Position().x, BaseMinionController::HeroMaxX);
    EXPECT_TRUE(minion->IsFacingRight());
}

TEST_F(MinionControllerTest, JumpsToItsPlaceWhenFarOffEvenOutsideTheDragRange) {
    hero->SetPosition({0, -6});
    auto* minion = Spawn(Row(2401, EMinionSkillType::TurtleProjectile, 10, EMinionMoveType::Stop), {-1, 0});
    hero->SetPosition({4, 14});  // the place is x = 3, y = 14: 20 away
    Frames(1);
    EXPECT_NEAR(minion->GetNode()->Position().x, 3, 1e-4);
    EXPECT_NEAR(minion->GetNode()->Position().y, 14, BaseMinionController::RandomOffsetRangeY + 1e-4f);
    EXPECT_EQ(minion->Velocity(), (engine::Vec2{}));
    // A minion that stands never walks after it.
    hero->SetPosition({5, 18});
    Seconds(1);
    EXPECT_NEAR(minion->GetNode()->Position().x, 3, 1e-4);
}

TEST_F(MinionControllerTest, WithoutASpecialTheGaugeStaysAtZero) {
    auto* minion = Spawn(Row(2401, EMinionSkillType::TurtleProjectile));
    EXPECT_EQ(minion->SpecialSkillCooldown(), 0);
    EXPECT_EQ(minion->SpecialSkillCooldownProgress(), 0);
}

TEST_F(MinionControllerTest, ItsAttackAndSkillSoundsAreMadeAheadWhenItIsSetUp) {
    for (const char* sound : {"2401_Normal", "2401_Skill"}) (void)TakeSoundMadeAhead(sound);
    Spawn(Row(2401, EMinionSkillType::TurtleProjectile));
    for (const char* sound : {"2401_Normal", "2401_Skill"}) EXPECT_TRUE(TakeSoundMadeAhead(sound)) << sound;
}

using MinionShotPicturesTest = DrawnThroughACamera<MinionFieldTest>;

// A minion's shots are first drawn at its first attacks, in the battle's busy frames: their
// pictures are made as it is set up and kept off the atlas's pages, so that the first shots place
// them and rasterise nothing.
TEST_F(MinionShotPicturesTest, ItsShotsPicturesAreMadeWhenItIsSetUpAndPlacedAtTheFirstShots) {
    engine::SpriteAtlas& atlas = shots_.graphics->Atlas();
    hero->SetPosition({0, -6});
    Spawn(Row(2401, EMinionSkillType::TurtleProjectile, 10, EMinionMoveType::Stop));
    Frames(1);
    const size_t ahead = atlas.OffPageCount();
    ASSERT_GE(ahead, 2u) << "the shell and the skill's big shell";
    const uint64_t made = atlas.RasterCount();
    for (const char* shot : {"Prefabs/Minions/TurtleShell", "Prefabs/Minions/TurtleBigShell"})
        ASSERT_TRUE(PrefabLibrary::Instantiate(shot, 0, -4)) << shot;
    Frames(1);
    const size_t placed = ahead - atlas.OffPageCount();
    EXPECT_EQ(placed, 2u);
    EXPECT_EQ(atlas.RasterCount() - made, placed) << "a shot rasterised its picture";
}

}  // namespace
}  // namespace cb::testing
