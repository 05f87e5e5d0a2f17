// Screen animations on real frames: the trigger lists of UIAnimation, the tween behaviours, the
// popup entrance and the pulse.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "core/events/event_manager.h"
#include "engine/app/frame_phase.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/platform/input_event.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "services/audio/audio_play_data.h"
#include "ui/animation/popup_animation_component.h"
#include "ui/animation/pulse_animation_component.h"
#include "ui/animation/tween_animation.h"
#include "ui/animation/tween_auto_play.h"
#include "ui/animation/ui_animation.h"
#include "ui/animation/ui_snake_movement.h"
#include "ui/animation/ui_sprite_flipbook.h"
#include "ui/animation/ui_transition.h"
#include "ui/animation/ui_vfx_lazy_spawner.h"
#include "ui/framework/touch_error_handler.h"
#include "ui/layout/centered_vertical_layout_group.h"
#include "ui/layout/safe_area_padding.h"
#include "ui/popups/boss_notification_ui.h"
#include "ui/popups/maintenance_notice_popup.h"
#include "ui/widgets/grid_collapse_animator.h"
#include "ui_fixture.h"

namespace cb {

// A UIAnimation popup whose open and close lists are set per test.
class AnimatedPopup : public UIAnimation {
public:
    // Goes up when the opening is passed on to OpenedAsync, so 0 means the open list is still
    // running.
    int openedRuns = 0;
    int closedRuns = 0;
    // Counts first and then awaits the base, so the count is visible at once while the usual
    // opening work still takes place.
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
        // Neither trigger list is set here; tests that need one add a template of their own for
        // the same class.
        AddScreen("AnimatedPopup", R"(<Group component="AnimatedPopup" uiPosition="Popup"/>)");
    }
};

// Three entries of 0.2 s run one after another take 0.6 s. The checks at 0.5 s and 0.7 s stand on
// either side of that end.
TEST_F(AnimationTest, TheOpeningWaitsForTheWholeOpenListAndAnEmptyListPassesAtOnce) {
    AddScreen("AnimatedPopupThree",
              R"(<Group component="AnimatedPopup" uiPosition="Popup"
                       OnOpenBehaviorFactoryList='[{"kind": 2, "animationDuration": 0.2, "endScale": {"x": 1.2, "y": 1.2}},
                                                  {"kind": 2, "animationDuration": 0.2, "endScale": {"x": 1, "y": 1}},
                                                  {"kind": 0, "animationDuration": 0.2}]'/>)");
    AnimatedPopup* plain = ui_->Show<AnimatedPopup>();
    EXPECT_EQ(plain->openedRuns, 1) << "an empty open list passes the opening on at once";
    // The plain popup is hidden and given a few frames to go before the same class is shown from
    // another template.
    ui_->Hide<AnimatedPopup>();
    Frames(3);

    AnimatedPopup* three = ui_->ShowWithPrefab<AnimatedPopup>("AnimatedPopupThree");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->openedRuns, 0);
    // 0.5 s falls inside the third entry, which runs from 0.4 to 0.6 s. Entries started together
    // would all have ended at 0.2 s and the count would already be 1.
    Seconds(0.5);
    EXPECT_EQ(three->openedRuns, 0) << "passed on before the third entry";
    Seconds(0.2);
    EXPECT_EQ(three->openedRuns, 1);
}

// The two close entries last 0.3 s and 0.5 s, so the chain ends at 0.8 s. At 0.6 s the second is
// still running, whereas two entries started together would have been over at 0.5 s; at 1.0 s the
// screen has to be gone.
TEST_F(AnimationTest, TheScreenStaysUntilTheWholeCloseChainHasRunAndAnnouncedItsClose) {
    AddScreen("AnimatedPopupClosing",
              R"(<Group component="AnimatedPopup" uiPosition="Popup"
                       OnCloseBehaviorFactoryList='[{"kind": 2, "animationDuration": 0.3, "endScale": {"x": 0.5, "y": 0.5}},
                                                   {"kind": 2, "animationDuration": 0.5, "endScale": {"x": 0, "y": 0}}]'/>)");
    // Held by Ref and not by a plain pointer, because the popup is destroyed during the test and
    // the Ref then tests false.
    engine::Ref<AnimatedPopup> popup(ui_->ShowWithPrefab<AnimatedPopup>("AnimatedPopupClosing"));
    Frames(2);
    ui_->Hide<AnimatedPopup>();
    Seconds(0.6);
    EXPECT_TRUE(popup) << "removed while its close chain still ran";
    EXPECT_TRUE(popup->IsClosing());
    Seconds(0.4);
    EXPECT_FALSE(popup);
}

// Registering a second completion callback leaves one, not two. A behaviour that is kept and
// played again would otherwise call the callbacks of its earlier plays as well. No screen or frame
// is involved, so this needs no fixture.
TEST(TweenBehaviors, APlayReplacesTheStepsOfEarlierPlays) {
    ScaleTo behaviour({1, 1}, {2, 2}, engine::Ease::Linear, false, false, false, false);
    behaviour.OnComplete([] {});
    behaviour.OnComplete([] {});
    EXPECT_EQ(behaviour.CompletionCount(), 1u);
}

TEST_F(AnimationTest, ARestartedPulseKeepsTheRestingScale) {
    engine::Node* node = engine::Node::Create("Pulsing");
    // A resting scale other than 1 shows that the pulse works from the node's own scale and
    // returns to it.
    node->SetLocalScale(2);
    auto* pulse = node->AddComponent<PulseAnimationComponent>();
    pulse->loopCount = 0;
    Frames(5);
    EXPECT_GT(node->LocalScale().x, 2.f);
    // Restarted while the live scale is above 2. If Play took that swollen scale as the resting
    // one, each restart would leave the node a little larger.
    pulse->Play();
    EXPECT_FLOAT_EQ(pulse->RestingScale().x, 2.f);
    pulse->StopAndReset();
    EXPECT_FLOAT_EQ(node->LocalScale().x, 2.f);
}

// With the time scale at 0 no game time passes, so the entrance can only finish if it runs on real
// time.
TEST_F(AnimationTest, ThePopupEntranceGrowsInWhileTheGameIsPaused) {
    engine::Time::SetScale(0);
    MaintenanceNoticePopup* popup = ui_->Show<MaintenanceNoticePopup>({EDungeonScheduleState::Maintenance});
    auto* entrance = popup->GetNode()->GetComponentInChildren<PopupAnimationComponent>();
    ASSERT_NE(entrance, nullptr);
    // One frame is enough to start the entrance but not to finish it, so both alpha and scale must
    // still be below 1.
    Frames(1);
    EXPECT_LT(entrance->_canvasGroup->alpha, 1.f);
    EXPECT_LT(entrance->_contentTransform->GetNode()->LocalScale().x, 1.f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(entrance->_canvasGroup->alpha, 1.f);
    EXPECT_FLOAT_EQ(entrance->_contentTransform->GetNode()->LocalScale().x, 1.f);
    EXPECT_FALSE(entrance->IsPlaying());
    // The time scale is global to the process, so it is put back for the tests that follow.
    engine::Time::SetScale(1);
}

// Four images play forwards and then backwards. With repeated edges a round is 0123 then 3210,
// eight frames long; without them the end images are not doubled and a round is 012321, six frames
// long. Twelve samples cover one and a half rounds of the first and two of the second.
TEST_F(AnimationTest, AFlipbookPingPongsAndAnEmptiedListEndsTheRun) {
    struct Case {
        bool repeatEdges;
        // Sprite names in the order shown, one character for each frame; its length also sets how
        // many frames are sampled.
        std::string expected;
    };
    const Case cases[] = {{true, "012332100123"}, {false, "012321012321"}};
    for (const Case& c : cases) {
        engine::Node* node = engine::Node::Create("Flipbook");
        // The node stays inactive until every field is set, so the run begins with the finished
        // settings.
        node->SetActive(false);
        auto* image = node->AddComponent<engine::UiImage>();
        auto* flipbook = node->AddComponent<UISpriteFlipbook>();
        // One-character sprite names let the images shown be joined into a string and compared in
        // one go.
        flipbook->frames = {"0", "1", "2", "3"};
        // At this rate each image lasts one test frame, which is why one sample per frame meets
        // each image once.
        flipbook->fps = 60;
        flipbook->pattern = PlayPattern::PingPongSets;
        flipbook->pingPongRepeatEdges = c.repeatEdges;
        node->SetActive(true);
        std::string shown;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // Read before the frame is advanced, so the first character is the image that
            // activation itself put up.
            shown += image->sprite;
            Frames(1);
        }
        EXPECT_EQ(shown, c.expected) << (c.repeatEdges ? "with edges" : "without edges");
        flipbook->SetFrames({});
        // The run need not stop inside SetFrames; it has up to ten frames to notice that the list
        // is empty.
        EXPECT_GE(FramesUntil([&] { return !flipbook->IsRunning(); }, 10), 0)
            << "an emptied list kept the run going";
        node->Destroy();
    }
}

// The boss banner's sound requests, by the bus key they came under.
std::vector<std::string> gGameTimeSounds, gRealTimeSounds;
// Plain functions are used because unsubscribing names the same handler again; having no captures,
// they record into globals.
void HeardOnGameTime(const AudioPlayData& request) { gGameTimeSounds.push_back(request.AudioPath); }
void HeardOnRealTime(const AudioPlayData& request) { gRealTimeSounds.push_back(request.AudioPath); }

// The banner must ignore three real seconds at time scale 0 and then leave within 1.1 real seconds
// at scale 2, which is 2.2 s of game time. A banner timed in real time would already have gone
// during the pause.
TEST_F(AnimationTest, TheBossBannerSoundsOnceAndLeavesAfterItsTimeInGameTime) {
    // The lists are global and would keep entries from an earlier run of this test in the same
    // process.
    gGameTimeSounds.clear();
    gRealTimeSounds.clear();
    EventManager::Subscribe<AudioPlayData>(GameEventType::PlaySFX, &HeardOnGameTime);
    EventManager::Subscribe<AudioPlayData>(GameEventType::PlaySFXUnscaled, &HeardOnRealTime);
    engine::Ref<BossNotificationUI> banner(ui_->Show<BossNotificationUI>());
    ASSERT_TRUE(banner);
    // Shown again while the handlers still listen, so the single "BossNoti" expected below also
    // proves that re-showing does not repeat the sound.
    EXPECT_EQ(ui_->Show<BossNotificationUI>(), banner.Get()) << "a second show re-shows the open banner";
    Frames(2);
    EventManager::Unsubscribe<AudioPlayData>(GameEventType::PlaySFX, &HeardOnGameTime);
    EventManager::Unsubscribe<AudioPlayData>(GameEventType::PlaySFXUnscaled, &HeardOnRealTime);
    EXPECT_EQ(gGameTimeSounds, std::vector<std::string>{"BossNoti"}) << "a plain request, once";
    EXPECT_TRUE(gRealTimeSounds.empty());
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

// The heights add up to 250 and the two gaps to 20, so 270 of 400 is used and half of the
// remaining 130 is the first inset, 65. Then 65 + 100 + 10 = 175 and 175 + 50 + 10 = 235; the last
// item ends at 335, again 65 from the edge.
TEST_F(HelpersTest, ACentredStackSitsInTheMiddleWithoutOverlaps) {
    std::vector<float> insets = CenteredVerticalLayoutGroup::Insets({100, 50, 100}, 10, 400);
    EXPECT_EQ(insets, (std::vector<float>{65, 175, 235}));
}

// The phase is speed times time minus a step for each segment. The head at 0.1 s has 5 * 0.1 - 0 =
// 0.5, and segment 2 at time 0 has 0 - 2 * 1 = -2, so later segments trail the head. The offset is
// 70 times the sine of that phase.
TEST_F(HelpersTest, ASnakeSegmentSwingsAcrossItsFacingAndTheWaveRunsDownTheBody) {
    const engine::Vec2 rest{100, 200};
    engine::Vec2 head = UISnakeMovement::SwayedPosition(rest, 0, 70, 5, 1, 0, 0.1f);
    EXPECT_FLOAT_EQ(head.x, 100) << "facing up, a segment moves only sideways of its facing";
    EXPECT_NEAR(head.y, 200 - 70 * std::sin(0.5f), 1e-3);
    // Turning the facing from 0 to 90 moves the same swing from y to x: x becomes about 36.3 while
    // y stays at its rest value.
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
    // The host template is inactive, so the spawner gets its prefab, index and name before it is
    // first switched on.
    auto* spawner = host->AddComponent<UIVfxLazySpawner>();
    spawner->_vfxPrefab = "SpecialBoxGlow";
    spawner->_siblingIndex = 1;
    spawner->_instanceName = "Glow";
    host->SetActive(true);
    Frames(1);
    ASSERT_NE(spawner->Instance(), nullptr);
    EXPECT_EQ(spawner->Instance()->Name(), "Glow");
    EXPECT_EQ(spawner->Instance()->SiblingIndex(), 1) << "between the two authored children";
    // Switching the host off and on again must reuse the first effect; a second build would make
    // four children instead of A, Glow and B.
    host->SetActive(false);
    host->SetActive(true);
    EXPECT_EQ(host->Children().size(), 3u) << "built once";
}

// An effect whose template starts hidden is shown by a spawner alone on its element; beside another
// spawner it stays as its template made it.
TEST_F(HelpersTest, ALoneSpawnerShowsItsEffect) {
    AddScreen("TestHiddenEffect", R"(<Node active="false"/>)");
    // Builds an inactive host with the given number of spawners, sets them all up and only then
    // activates it, so each spawner starts with its siblings already present.
    auto host = [&](int spawners) {
        engine::Node* node = ui_->LayerCanvas(eUIPosition::UI)->AddChild("Host");
        node->AddComponent<engine::RectTransform>();
        node->SetActive(false);
        std::vector<UIVfxLazySpawner*> made;
        for (int i = 0; i < spawners; ++i) {
            made.push_back(node->AddComponent<UIVfxLazySpawner>());
            made.back()->_vfxPrefab = "TestHiddenEffect";
        }
        node->SetActive(true);
        return made;
    };
    UIVfxLazySpawner* alone = host(1).front();
    // No frame has run since activation, so the effect must be built while the host is being
    // switched on.
    ASSERT_NE(alone->Instance(), nullptr);
    EXPECT_TRUE(alone->Instance()->ActiveSelf()) << "a lone spawner left its effect hidden";
    for (UIVfxLazySpawner* pair : host(2)) {
        ASSERT_NE(pair->Instance(), nullptr);
        EXPECT_FALSE(pair->Instance()->ActiveSelf());
    }
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

// A grid of 14 cells, six to a row, with the collapse animator on it.
class GridCollapseTest : public testing::UITest {
protected:
    // Fourteen cells at six to a row give cells 0 to 5, 6 to 11 and 12 to 13.
    GridCollapseTest() {
        AddScreen("TestCollapseGrid", R"(<Grid component="GridCollapseAnimator" cellSize="100 100"
              constraint="FixedColumns" count="6" size="600 300"/>)");
        grid_ = engine::TemplateLibrary::Main().Instantiate("TestCollapseGrid",
                                                            ui_->LayerCanvas(eUIPosition::UI));
        for (int i = 0; i < 14; ++i) {
            engine::Node* cell = grid_->AddChild("Cell" + std::to_string(i));
            cell->AddComponent<engine::RectTransform>();
            cells_.push_back(cell);
        }
        // The layout has to place the cells before a test records positions or starts an animation
        // from them.
        Frames(2);
        animator_ = grid_->GetComponent<GridCollapseAnimator>();
    }
    engine::Vec2 At(int i) const {
        return cells_[i]->GetComponent<engine::RectTransform>()->AnchoredPosition();
    }

    engine::Node* grid_ = nullptr;
    // Keeps the order of creation. The animator changes sibling order, so cells_[8] goes on
    // meaning the same cell wherever it ends up in the grid.
    std::vector<engine::Node*> cells_;
    GridCollapseAnimator* animator_ = nullptr;
};

// Cell 8 is in the middle row, so only cells 9, 10 and 11 slide, into the places of 8, 9 and 10.
// Cell 8 then becomes the last sibling, 13, and those behind it drop by one: cell 12 gets index
// 11, the last place of the middle row.
TEST_F(GridCollapseTest, TheRowWiseVariantClosesOnlyTheRemovedRowAndSendsTheCellLast) {
    std::vector<engine::Vec2> before;
    for (int i = 0; i < 14; ++i) before.push_back(At(i));
    bool done = false;
    ASSERT_TRUE(animator_->PlayShiftRowsAfterAnimation(8, cells_[8], [&] { done = true; }));
    Frames(60);
    ASSERT_TRUE(done);
    for (int i = 9; i < 12; ++i)
        EXPECT_EQ(At(i), before[i - 1]) << "cell " << i << " takes its neighbour's place";
    EXPECT_EQ(cells_[8]->SiblingIndex(), 13) << "the removed cell goes last";
    EXPECT_EQ(cells_[12]->SiblingIndex(), 11) << "so the layout lifts cell 12 into the row above";
    EXPECT_FLOAT_EQ(cells_[8]->GetComponent<engine::UiGroup>()->alpha, 0);
    EXPECT_FALSE(animator_->IsAnimating());
}

// Removing cell 0 shifts everything behind it by one place. Cell 6 shows the row change: it starts
// the second row and ends at sibling index 5, the end of the first.
TEST_F(GridCollapseTest, TheWholeGridMovesEveryLaterCellBackAPlace) {
    std::vector<engine::Vec2> before;
    for (int i = 0; i < 14; ++i) before.push_back(At(i));
    ASSERT_TRUE(animator_->PlayCollapseAnimation(0, cells_[0], {}));
    EXPECT_TRUE(animator_->IsAnimating());
    // The first cell of the second row slides into the last place of the first.
    for (int i = 0; i < 10; ++i) Frames(1);
    EXPECT_NE(At(6), before[6]);
    Frames(60);
    EXPECT_EQ(cells_[0]->SiblingIndex(), 13);
    EXPECT_EQ(cells_[6]->SiblingIndex(), 5);
}

// Each request here calls back exactly once, accepted or not. Index 14 is one past the last cell
// and calls back at once (1), the accepted request waits for its animation, the one refused in
// between calls back at once (2), and the accepted one finishes last (3).
TEST_F(GridCollapseTest, ARefusedRequestCallsBackAtOnce) {
    int calls = 0;
    EXPECT_FALSE(animator_->PlayCollapseAnimation(14, nullptr, [&] { ++calls; }))
        << "outside the active cells";
    EXPECT_EQ(calls, 1);
    // Cell 5 ends its row, so no neighbour has to slide, yet the callback still waits for the
    // fade.
    ASSERT_TRUE(animator_->PlayShiftRowsAfterAnimation(5, cells_[5], [&] { ++calls; }));
    EXPECT_EQ(calls, 1) << "the last cell of a row moves nothing but still fades first";
    EXPECT_FALSE(animator_->PlayCollapseAnimation(0, nullptr, [&] { ++calls; })) << "while one runs";
    EXPECT_EQ(calls, 2);
    Frames(60);
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

class TweenAutoPlayTest : public testing::UITest {
protected:
    TweenAutoPlayTest() {
        node_ = ui_->LayerCanvas(eUIPosition::UI)->AddChild("Tweened");
        // Kept inactive so that a test can fill in the event actions before the components are
        // first enabled.
        node_->SetActive(false);
        tween_ = node_->AddComponent<TweenAnimation>();
        // Only an event action may move the tween; if it started by itself, its progress would
        // prove nothing.
        tween_->autoPlay = false;
        tween_->to = {2, 2};
        tween_->duration = 0.5f;
        // With linear easing progress follows time evenly, so 0.25 s of the 0.5 s duration is
        // halfway from scale 1 to 2.
        tween_->ease = "Linear";
        autoPlay_ = node_->AddComponent<TweenAutoPlayOnEvent>();
    }

    engine::Node* node_ = nullptr;
    TweenAnimation* tween_ = nullptr;
    TweenAutoPlayOnEvent* autoPlay_ = nullptr;
};

// Both actions answer the same event and differ in outcome: Complete leaves progress at 1, while a
// Restart run after it would have put it back to 0.
TEST_F(TweenAutoPlayTest, OnlyTheFirstEnabledActionOfAnEventRunsAndDisablingItLetsTheNextRun) {
    // The third value is the delay in seconds and the fourth says whether the action is enabled.
    autoPlay_->_eventActions = {{GameEventType::LobbyTabOpened, TweenActionType::Complete, 0, true},
                                {GameEventType::LobbyTabOpened, TweenActionType::Restart, 0, true}};
    node_->SetActive(true);
    EventManager::Dispatch(GameEventType::LobbyTabOpened);
    EXPECT_FLOAT_EQ(tween_->Progress(), 1) << "completed at once";
    EXPECT_EQ(node_->LocalScale(), (engine::Vec2{2, 2}));

    // Only the first action is switched off by this; the Restart behind it stays enabled and
    // answers the next dispatch.
    autoPlay_->SetEventEnabled(GameEventType::LobbyTabOpened, false);
    EventManager::Dispatch(GameEventType::LobbyTabOpened);
    EXPECT_FLOAT_EQ(tween_->Progress(), 0) << "the restart begins from rest";
    EXPECT_TRUE(tween_->IsPlaying());
    Seconds(0.25);
    // About half the way has been played, so playing back takes about 0.25 s; the 0.5 s wait
    // leaves room to reach rest.
    tween_->DOPlayBackwards();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(tween_->Progress(), 0);
    EXPECT_EQ(node_->LocalScale(), (engine::Vec2{1, 1})) << "played back to rest";
}

// The action is due 0.5 s after the event, but the node goes inactive at 0.2 s. It must neither
// fire at its due time nor resume once the node is back; a new event then shows that the component
// is listening again.
TEST_F(TweenAutoPlayTest, ADelayedActionIsDroppedWhenItsNodeGoesAwayFirst) {
    autoPlay_->_eventActions = {{GameEventType::LobbyTabOpened, TweenActionType::Complete, 0.5f, true}};
    node_->SetActive(true);
    EventManager::Dispatch(GameEventType::LobbyTabOpened);
    Seconds(0.2);
    node_->SetActive(false);
    Seconds(0.5);
    node_->SetActive(true);
    // Long enough for a whole delay to pass again, so a wait that had merely been suspended would
    // show up here.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(tween_->Progress(), 0);
    EventManager::Dispatch(GameEventType::LobbyTabOpened);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(tween_->Progress(), 1);
}

// The last argument of Play decides whether the image stays up at the end: the fade out keeps its
// opaque image, the fade in hides it. None calls back before Play returns, in spite of the 0.3 s
// it is given.
TEST_F(AnimationTest, ATransitionFadesOutAndInAndNoneOnlyCallsBack) {
    AddScreen("TestTransition", R"(<Node component="UITransition">
        <Image ref="fadeImage" active="false" color="#00000000" anchors="stretch" size="0 0"/></Node>)");
    auto* transition = ui_->ShowWithPrefab<UITransition>("TestTransition");
    ASSERT_NE(transition, nullptr);
    int calls = 0;
    transition->Play(UITransitionType::None, [&] { ++calls; }, 0.3f, false);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(transition->fadeImage->GetNode()->ActiveSelf()) << "nothing changes on screen";

    transition->Play(UITransitionType::FadeOut, [&] { ++calls; }, 0.3f, true);
    engine::Time::SetScale(0);  // screen fades run on real time
    Seconds(0.4);
    engine::Time::SetScale(1);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(transition->fadeImage->color.a, 1);
    EXPECT_TRUE(transition->fadeImage->GetNode()->ActiveSelf()) << "kept up";
    transition->Play(UITransitionType::FadeIn, [&] { ++calls; }, 0.3f, false);
    Seconds(0.4);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(transition->fadeImage->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

class LayoutHelpersTest : public testing::UITest {
protected:
    // The screen source is static and a test's source refers to its own local variable, so it must
    // not carry over into the next test.
    ~LayoutHelpersTest() override { SafeAreaPadding::SetScreenSource({}); }
};

// A press that fails the way it is told to.
class FailingPress : public engine::Component, public engine::PointerHandler {
public:
    // Set anew before each press; whatever it throws leaves OnPointerDown and reaches the code
    // that dispatches the event.
    std::function<void()> fail;
    unsigned HandledEvents() const override { return kDown; }
    void OnPointerDown(engine::PointerEvent&) override { fail(); }
};

// Whether a failure is contained depends on both its type and its words: a logic_error with other
// words gets through, and so does a runtime_error with the very words that are contained in a
// logic_error.
TEST_F(LayoutHelpersTest, ThePointerStepContainsOnlyTheTwoKnownTouchFailures) {
    engine::Node* node = ui_->LayerCanvas(eUIPosition::Loading)->AddChild("Failing");
    // Stretched over the layer so that the press at (20, 20) lands on it.
    node->AddComponent<engine::RectTransform>()->spec = engine::RectSpec::Stretched();
    node->AddComponent<engine::UiImage>();
    auto* press = node->AddComponent<FailingPress>();
    Frames(1);
    auto pressOnce = [&] {
        // The press before may have been cut short by its exception, so its pointer state is
        // dropped before the next one.
        engine::EventSystem::Get().Reset();
        engine::InputEvent down;
        down.type = engine::InputEventType::PointerDown;
        down.canvas = {20, 20};
        engine::EventSystem::Get().Queue(down);
        // The input phase is run directly, so an exception that is not contained comes straight
        // out to the EXPECT_THROW around the call.
        engine::FramePhases::Run(engine::Phase::Input);
    };
    // The failure is captured by its own type, so what is thrown is exactly a logic_error or a
    // runtime_error and not a common base.
    auto throwing = [](auto failure) { return [failure] { throw failure; }; };

    for (const char* touchFailure :
         {"The Touch buffer was deallocated", "Touch 3 is not known", "A native array was deallocated"}) {
        press->fail = throwing(std::logic_error(touchFailure));
        EXPECT_NO_THROW(pressOnce()) << touchFailure;
    }
    press->fail = throwing(std::logic_error("A list ran dry"));
    EXPECT_THROW(pressOnce(), std::logic_error) << "another invalid operation goes on";
    press->fail = throwing(std::runtime_error("The Touch buffer was deallocated"));
    EXPECT_THROW(pressOnce(), std::runtime_error) << "another kind of failure goes on";
    engine::EventSystem::Get().Reset();
}

TEST_F(LayoutHelpersTest, ASafeAreaMovesOnlyTheChosenEdgesAndItsLossRestoresThem) {
    SafeAreaPadding::Screen screen{{0, 0, 1000, 1000}, {1000, 1000}};
    // Captured by reference, so each later change to screen is what the padding reads on its next
    // frame.
    SafeAreaPadding::SetScreenSource([&] { return screen; });
    engine::Node* panel = ui_->LayerCanvas(eUIPosition::UI)->AddChild("Panel");
    panel->SetActive(false);
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->spec = engine::RectSpec::Stretched();
    rect->spec.SetOffsetMin({10, 20});
    rect->spec.SetOffsetMax({-30, -40});
    auto* padding = panel->AddComponent<SafeAreaPadding>();
    // In the order left, bottom, right, top, as the offsets expected below show.
    padding->additionalPadding = {1, 2, 3, 4};
    panel->SetActive(true);
    Frames(2);
    EXPECT_EQ(rect->spec.OffsetMin(), (engine::Vec2{10, 20}))
        << "a whole safe screen keeps the template's place";

    screen.safeArea = {0, 0, 1000, 900};  // a 100-pixel notch on top
    Frames(1);
    // The right edge goes from -30 to -33 by its padding of 3. The top goes from -40 by the
    // 100-pixel notch and its padding of 4 to -144.
    EXPECT_EQ(rect->spec.OffsetMax(), (engine::Vec2{-33, -144}));
    EXPECT_EQ(rect->spec.OffsetMin(), (engine::Vec2{11, 22})) << "the other edges take only their padding";

    screen.safeArea = {0, 0, 1000, 1000};
    Frames(1);
    // Back to exactly the template's offsets: the padding is worked out from the original place
    // and does not build up from change to change.
    EXPECT_EQ(rect->spec.OffsetMax(), (engine::Vec2{-30, -40}));
}

TEST_F(LayoutHelpersTest, OneTouchHandlerLivesAndOnlyAReleasedTouchBufferResetsTouch) {
    // The UI layer carries the run's handler; another one removes its own node.
    TouchErrorHandler* handler = TouchErrorHandler::Instance();
    ASSERT_NE(handler, nullptr);
    engine::Node* second = ui_->LayerCanvas(eUIPosition::UI)->AddChild("Touch2");
    second->AddComponent<TouchErrorHandler>();
    // The extra handler's node is only marked for destruction at this point, and the first handler
    // must remain the instance.
    EXPECT_TRUE(second->IsDestroyPending());
    EXPECT_EQ(TouchErrorHandler::Instance(), handler);

    // The handler belongs to the whole run and may have counted resets already, so only the
    // difference is compared.
    const int before = handler->Resets();
    // Mentions touch but is not the released buffer, so it must not cause a reset.
    engine::Log::Error("Touch went missing");
    Frames(1);
    EXPECT_EQ(handler->Resets(), before);
    engine::Log::Error("The Touch buffer was deallocated");
    Frames(1);
    EXPECT_EQ(handler->Resets(), before + 1);
    EXPECT_EQ(TakeErrors().size(), 2u);
}

}  // namespace
}  // namespace cb
