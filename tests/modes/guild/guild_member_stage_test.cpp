// The guild lobby's stage: who counts as online, the pushes off obstacles and the border, the
// choice of a free spot, and the members drawn from the back of the stage to its front.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/ui/guild_lobby_member_wander_slot.h"
#include "modes/guild/ui/guild_lobby_member_wanderer.h"
#include "ui/ui_fixture.h"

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

class GuildMemberStageDepthTest : public testing::UITest {
protected:
    static constexpr const char* kSlot = "StageDepthTestSlot";

    GuildMemberStageDepthTest() {
        AddScreen(kSlot, R"(<Node component="GuildLobbyMemberWanderSlot" size="100 100" optional="_animator">
                              <Node name="Body" ref="_characterRoot" size="80 80"/>
                              <Text name="Nick" ref="_nicknameText" size="30" RectTransform.size="100 40"/>
                            </Node>)");
        engine::Node* area = ui_->LayerCanvas(eUIPosition::UI)->AddChild("Stage");
        auto* rect = area->AddComponent<engine::RectTransform>();
        rect->spec = engine::RectSpec::Pinned({0.5f, 0.5f}, {1000, 1000});
        stage = area->AddComponent<GuildLobbyMemberWanderer>();
        stage->_wanderArea = engine::Ref<engine::RectTransform>(rect);
        stage->_slotTemplate = kSlot;
        stage->_spawnJitter = 400;
        stage->_idleDurationMin = stage->_idleDurationMax = 0.2f;
        Frames(1);
    }

    GuildLobbyMemberWanderer* stage = nullptr;
};

// Each member's name stands under its body: drawn in the stage's order from back to front, no body
// covers the name of a member nearer the front.
TEST_F(GuildMemberStageDepthTest, MembersAreDrawnFromTheBackOfTheStageToItsFront) {
    std::vector<GuildMember> members(6);
    for (size_t i = 0; i < members.size(); ++i) {
        members[i].GamerId = "g" + std::to_string(i);
        members[i].NickName = "Member" + std::to_string(i);
        members[i].LastActiveAt = GuildManager::NowUtcOrFallback();
    }
    stage->Begin(members, "g0");
    ASSERT_EQ(stage->Active().size(), members.size());
    for (int second = 0; second < 4; ++second) {
        Frames(60);
        std::vector<const GuildLobbyMemberWanderer::WanderState*> drawn;
        for (const auto& state : stage->Active()) drawn.push_back(&state);
        std::sort(drawn.begin(), drawn.end(), [](auto* a, auto* b) {
            return a->Slot->GetNode()->SiblingIndex() < b->Slot->GetNode()->SiblingIndex();
        });
        for (size_t i = 1; i < drawn.size(); ++i)
            EXPECT_GE(drawn[i - 1]->Position.y, drawn[i]->Position.y) << "after " << second + 1 << " s";
    }
}

}  // namespace
}  // namespace cb
