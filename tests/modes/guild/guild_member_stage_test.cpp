// The guild lobby's stage: who counts as online, the pushes off obstacles and the border, and the
// choice of a free spot.
#include <gtest/gtest.h>

#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"
#include "modes/guild/ui/guild_lobby_member_wanderer.h"

namespace cb {
namespace {

class GuildMemberStageTest : public engine::testing::FrameTest {
protected:
    GuildLobbyMemberWanderer* stage = engine::Node::Create("Stage")->AddComponent<GuildLobbyMemberWanderer>();
};

TEST(GuildMemberStageOnlineTest, FiveMinutesCountAndAnUnsetTimeDoesNot) {
    const engine::DateTime now = engine::DateTime::FromUnixSeconds(1'767'600'000);
    EXPECT_TRUE(GuildLobbyMemberWanderer::IsOnline(now.AddMinutes(-5), now));
    EXPECT_FALSE(GuildLobbyMemberWanderer::IsOnline(now.AddMinutes(-5.1), now));
    EXPECT_TRUE(GuildLobbyMemberWanderer::IsOnline(now.AddMinutes(3), now));
    EXPECT_FALSE(GuildLobbyMemberWanderer::IsOnline(engine::DateTime(), now));
}

TEST_F(GuildMemberStageTest, AMemberInsideAnObstacleIsPushedOutThroughTheNearestEdge) {
    stage->SetAreaForTesting({0, 0, 1000, 1000}, {{100, 100, 200, 100}});
    const float full = stage->_maxSpeed;
    EXPECT_EQ(stage->ObstaclePush({110, 150}), (engine::Vec2{-full, 0}));
    EXPECT_EQ(stage->ObstaclePush({295, 150}), (engine::Vec2{full, 0}));
    EXPECT_EQ(stage->ObstaclePush({200, 195}), (engine::Vec2{0, full}));
    // Level with the left and bottom edges, the left one wins.
    EXPECT_EQ(stage->ObstaclePush({110, 110}), (engine::Vec2{-full, 0}));
    // Outside the reach of the push nothing pushes; near it, away from the rectangle.
    EXPECT_EQ(stage->ObstaclePush({500, 500}), (engine::Vec2{}));
    EXPECT_GT(stage->ObstaclePush({330, 150}).x, 0);
}

TEST_F(GuildMemberStageTest, TheBorderPushesInwardWithinItsPadding) {
    stage->SetAreaForTesting({0, 0, 1000, 1000}, {});
    EXPECT_EQ(stage->BorderPush({500, 500}), (engine::Vec2{}));
    EXPECT_GT(stage->BorderPush({10, 500}).x, 0);
    EXPECT_LT(stage->BorderPush({995, 500}).x, 0);
    EXPECT_LT(stage->BorderPush({500, 990}).y, 0);
}

TEST_F(GuildMemberStageTest, AStageWithoutRoomSendsTheMemberToItsCentre) {
    // The whole area is an obstacle: no spot is free.
    stage->SetAreaForTesting({0, 0, 400, 400}, {{-10, -10, 420, 420}});
    EXPECT_EQ(stage->RandomFreePoint({50, 50}), (engine::Vec2{200, 200}));
    stage->SetAreaForTesting({0, 0, 400, 400}, {});
    const engine::Vec2 spot = stage->RandomFreePoint({200, 200});
    EXPECT_GE((spot - engine::Vec2{200, 200}).Length(), 3 * stage->_arrivalDistance);
}

}  // namespace
}  // namespace cb
