// Screen animations on real frames: the trigger lists of UIAnimation, the tween behaviours, the
// popup entrance and the pulse.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "ui/animation/popup_animation_component.h"
#include "ui/animation/pulse_animation_component.h"
#include "ui/animation/ui_animation.h"
#include "ui/animation/ui_snake_movement.h"
#include "ui/animation/ui_sprite_flipbook.h"
#include "ui/animation/ui_vfx_lazy_spawner.h"
#include "ui/layout/centered_vertical_layout_group.h"
#include "ui/popups/boss_notification_ui.h"
#include "ui/popups/maintenance_notice_popup.h"
#include "ui_fixture.h"

namespace cb {

// A UIAnimation popup whose open and close lists are set per test.
class AnimatedPopup : public UIAnimation {
public:
    int openedRuns = 0;
    int closedRuns = 0;
    engine::Task<> OpenedAsync(UIParams params) override {
        ++openedRuns;
        co_await UIBase::OpenedAsync(params);
    }
};
REGISTER_SCREEN(AnimatedPopup);

namespace {

class AnimationTest : public testing::UITest {
protected:
    AnimationTest() {
        AddScreen("AnimatedPopup", R"(<Group component="AnimatedPopup" uiPosition="Popup"/>)");
    }
};

TEST_F(AnimationTest, TheOpeningWaitsForTheWholeOpenListAndAnEmptyListPassesAtOnce) {
    AddScreen("AnimatedPopupThree",
              R"(<Group component="AnimatedPopup" uiPosition="Popup"
                       OnOpenBehaviorFactoryList='[{"kind": 2, "animationDuration": 0.2, "endScale": {"x": 1.2, "y": 1.2}},
                                                  {"kind": 2, "animationDuration": 0.2, "endScale": {"x": 1, "y": 1}},
                                                  {"kind": 0, "animationDuration": 0.2}]'/>)");
    AnimatedPopup* plain = ui_->Show<AnimatedPopup>();
    EXPECT_EQ(plain->openedRuns, 1) << "an empty open list passes the opening on at once";
    ui_->Hide<AnimatedPopup>();
    Frames(3);

    AnimatedPopup* three = ui_->ShowWithPrefab<AnimatedPopup>("AnimatedPopupThree");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->openedRuns, 0);
    Seconds(0.5);
    EXPECT_EQ(three->openedRuns, 0) << "passed on before the third entry";
    Seconds(0.2);
    EXPECT_EQ(three->openedRuns, 1);
}

TEST_F(AnimationTest, TheScreenStaysUntilTheWholeCloseChainHasRunAndAnnouncedItsClose) {
    AddScreen("AnimatedPopupClosing",
              R"(<Group component="AnimatedPopup" uiPosition="Popup"
                       OnCloseBehaviorFactoryList='[{"kind": 2, "animationDuration": 0.3, "endScale": {"x": 0.5, "y": 0.5}},
                                                   {"kind": 2, "animationDuration": 0.5, "endScale": {"x": 0, "y": 0}}]'/>)");
    engine::Ref<AnimatedPopup> popup(ui_->ShowWithPrefab<AnimatedPopup>("AnimatedPopupClosing"));
    Frames(2);
    ui_->Hide<AnimatedPopup>();
    Seconds(0.6);
    EXPECT_TRUE(popup) << "removed while its close chain still ran";
    EXPECT_TRUE(popup->IsClosing());
    Seconds(0.4);
    EXPECT_FALSE(popup);
}

TEST(TweenBehaviors, APlayReplacesTheStepsOfEarlierPlays) {
    ScaleTo behaviour({1, 1}, {2, 2}, engine::Ease::Linear, false, false, false, false);
    behaviour.OnComplete([] {});
    behaviour.OnComplete([] {});
    EXPECT_EQ(behaviour.CompletionCount(), 1u);
}

TEST_F(AnimationTest, ARestartedPulseKeepsTheRestingScale) {
    engine::Node* node = engine::Node::Create("Pulsing");
    node->SetLocalScale(2);
    auto* pulse = node->AddComponent<PulseAnimationComponent>();
    pulse->loopCount = 0;
    Frames(5);
    EXPECT_GT(node->LocalScale().x, 2.f);
    pulse->Play();
    EXPECT_FLOAT_EQ(pulse->RestingScale().x, 2.f);
    pulse->StopAndReset();
    EXPECT_FLOAT_EQ(node->LocalScale().x, 2.f);
}

TEST_F(AnimationTest, ThePopupEntranceGrowsInWhileTheGameIsPaused) {
    engine::Time::SetScale(0);
    MaintenanceNoticePopup* popup = ui_->Show<MaintenanceNoticePopup>({EDungeonScheduleState::Maintenance});
    auto* entrance = popup->GetNode()->GetComponentInChildren<PopupAnimationComponent>();
    ASSERT_NE(entrance, nullptr);
    Frames(1);
    EXPECT_LT(entrance->_canvasGroup->alpha, 1.f);
    EXPECT_LT(entrance->_contentTransform->GetNode()->LocalScale().x, 1.f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(entrance->_canvasGroup->alpha, 1.f);
    EXPECT_FLOAT_EQ(entrance->_contentTransform->GetNode()->LocalScale().x, 1.f);
    EXPECT_FALSE(entrance->IsPlaying());
    engine::Time::SetScale(1);
}

TEST_F(AnimationTest, AFlipbookPingPongsAndAnEmptiedListEndsTheRun) {
    struct Case {
        bool repeatEdges;
        std::string expected;
    };
    const Case cases[] = {{true, "012332100123"}, {false, "012321012321"}};
    for (const Case& c : cases) {
        engine::Node* node = engine::Node::Create("Flipbook");
        node->SetActive(false);
        auto* image = node->AddComponent<engine::UiImage>();
        auto* flipbook = node->AddComponent<UISpriteFlipbook>();
        flipbook->frames = {"0", "1", "2", "3"};
        flipbook->fps = 60;
        flipbook->pattern = PlayPattern::PingPongSets;
        flipbook->pingPongRepeatEdges = c.repeatEdges;
        node->SetActive(true);
        std::string shown;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            shown += image->sprite;
            Frames(1);
        }
        EXPECT_EQ(shown, c.expected) << (c.repeatEdges ? "with edges" : "without edges");
        flipbook->SetFrames({});
        EXPECT_GE(FramesUntil([&] { return !flipbook->IsRunning(); }, 10), 0)
            << "an emptied list kept the run going";
        node->Destroy();
    }
}

TEST_F(AnimationTest, TheBossBannerLeavesAfterItsTimeInGameTime) {
    engine::Ref<BossNotificationUI> banner(ui_->Show<BossNotificationUI>());
    ASSERT_TRUE(banner);
    EXPECT_EQ(ui_->Show<BossNotificationUI>(), banner.Get()) << "a second show re-shows the open banner";
    engine::Time::SetScale(0);
    Seconds(3);
    EXPECT_TRUE(banner) << "the banner's time runs with the game's";
    engine::Time::SetScale(2);
    Seconds(1.1);
    EXPECT_FALSE(banner);
    engine::Time::SetScale(1);
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

class HelpersTest : public testing::UITest {};

TEST_F(HelpersTest, ACentredStackSitsInTheMiddleWithoutOverlaps) {
    std::vector<float> insets = CenteredVerticalLayoutGroup::Insets({100, 50, 100}, 10, 400);
    EXPECT_EQ(insets, (std::vector<float>{65, 175, 235}));
}

TEST_F(HelpersTest, ASnakeSegmentSwingsAcrossItsFacingAndTheWaveRunsDownTheBody) {
    const engine::Vec2 rest{100, 200};
    engine::Vec2 head = UISnakeMovement::SwayedPosition(rest, 0, 70, 5, 1, 0, 0.1f);
    EXPECT_FLOAT_EQ(head.x, 100) << "facing up, a segment moves only sideways of its facing";
    EXPECT_NEAR(head.y, 200 - 70 * std::sin(0.5f), 1e-3);
    engine::Vec2 turned = UISnakeMovement::SwayedPosition(rest, 90, 70, 5, 1, 2, 0);
    EXPECT_NEAR(turned.x, 100 + 70 * std::sin(-2.f), 1e-3);
    EXPECT_NEAR(turned.y, 200, 1e-3);
}

TEST_F(HelpersTest, SpawnedEffectsTakeTheirDesignedPlaceAmongAuthoredChildren) {
    AddScreen("TestVfxHost", R"(<Node active="false">
        <Node name="A"/><Node name="B"/>
      </Node>)");
    engine::Node* host =
        engine::TemplateLibrary::Main().Instantiate("TestVfxHost", ui_->LayerCanvas(eUIPosition::UI));
    auto* spawner = host->AddComponent<UIVfxLazySpawner>();
    spawner->_vfxPrefab = "SpecialBoxGlow";
    spawner->_siblingIndex = 1;
    spawner->_instanceName = "Glow";
    host->SetActive(true);
    Frames(1);
    ASSERT_NE(spawner->Instance(), nullptr);
    EXPECT_EQ(spawner->Instance()->Name(), "Glow");
    EXPECT_EQ(spawner->Instance()->SiblingIndex(), 1) << "between the two authored children";
    host->SetActive(false);
    host->SetActive(true);
    EXPECT_EQ(host->Children().size(), 3u) << "built once";
}

}  // namespace
}  // namespace cb
