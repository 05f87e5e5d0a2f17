// The title screen built from its real template and run on real frames.
#include "boot/title/title_view.h"

#include "boot/title/title_decision.h"
#include "boot/title/title_flow.h"
#include "core/events/event_manager.h"
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include "boot_content.h"
#include "engine/app/frame_fixture.h"
#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace cb {
namespace {

// Builds the title screen from its template for each test and drives it by counted frames.
// Animations are started as tasks and move on only while frames run, so a test starts one, lets
// time pass and then reads the alphas or the fill.
class TitleViewTest : public engine::testing::FrameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::LoadBootContent(library_, texts_));
        engine::TemplateErrors errors;
        engine::Node* node = library_.Instantiate("TitleScene", nullptr, errors);
        // Template errors are reported one by one before the null check, so a failed build still
        // says why.
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        ASSERT_TRUE(node);
        view_ = node->GetComponent<TitleView>();
        Frames(1);
    }
    // Tweens still running end with the screen, and their waiters with them.
    void TearDown() override {
        // The check covers a setup that stopped before the view was found and a test that
        // destroyed the screen itself.
        if (view_) view_->GetNode()->Destroy();
        Frames(2);
    }
    // Counts 60 frames to a second, plus one for the fraction the cast drops: 0.25 gives 15 + 1 =
    // 16 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60) + 1); }
    static float AlphaOf(engine::Node* node) { return node->GetComponent<engine::UiGroup>()->alpha; }
    engine::Node* Prompt() { return view_->_tapToContinueText->GetNode(); }

    engine::StringTable texts_;
    engine::TemplateLibrary library_;
    engine::Ref<TitleView> view_;
};

TEST_F(TitleViewTest, StartsHiddenFadesInAndCoversTheWaitWithTheBar) {
    view_->SetInitialAlpha();
    EXPECT_EQ(AlphaOf(view_->_titleImage.Get()), 0);
    EXPECT_EQ(AlphaOf(view_->_splashImage.Get()), 0);
    EXPECT_FALSE(Prompt()->ActiveSelf());

    // Both tasks are forgotten, so the fade and the bar run side by side over the same frames.
    view_->PlayEntryAnimation().Forget();
    view_->StartFakeLoadingProgressAsync().Forget();
    Seconds(1);
    EXPECT_FLOAT_EQ(AlphaOf(view_->_titleImage.Get()), 1);
    // About three and a half seconds in, the fill rests at the target of the fake progress, where
    // it stays until the loading is completed.
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(view_->ProgressFill(), TitleView::kFakeProgressTarget);

    // This task is kept rather than forgotten, so that its end can be checked along with the
    // bar's.
    auto done = view_->CompleteLoadingProgressAsync();
    Seconds(0.25f);
    EXPECT_TRUE(done.IsDone());
    EXPECT_EQ(view_->ProgressFill(), 0);
    // The fill fades with its track, as one bar.
    EXPECT_EQ(AlphaOf(view_->_loadingProgressBar->GetNode()->Parent()), 0);
}

TEST_F(TitleViewTest, StatusLineShowsAndClearsAndSplashAppearsAfterLogin) {
    view_->SetInitialAlpha();
    view_->UpdateLoadingMessage("Connecting...");
    EXPECT_EQ(view_->_loadingStatusText->text, "Connecting...");
    // An empty message switches the line's node off instead of leaving an empty text active.
    view_->UpdateLoadingMessage("");
    EXPECT_FALSE(view_->_loadingStatusText->GetNode()->ActiveSelf());
    view_->ShowSplashImage();
    // No frame runs between the call and this check: the splash appears at once, without a fade.
    EXPECT_EQ(AlphaOf(view_->_splashImage.Get()), 1);
}

TEST_F(TitleViewTest, PromptBlinksUntilTheTapAndDestroyingTheTitleLeavesNoAnimation) {
    view_->SetInitialAlpha();
    view_->UpdateTapToContinueVisibility(true);
    EXPECT_TRUE(Prompt()->ActiveSelf());
    Seconds(0.6f);
    EXPECT_TRUE(view_->IsPromptBlinking());
    Seconds(1);
    EXPECT_LT(AlphaOf(Prompt()), 1);

    view_->StopPromptAnimations();
    EXPECT_FALSE(view_->IsPromptBlinking());

    // The blink is started again so that a tween is really running when the screen is destroyed;
    // after the stop above, a count of zero would prove little.
    view_->SetInitialAlpha();
    view_->UpdateTapToContinueVisibility(true);
    Seconds(0.6f);
    ASSERT_TRUE(view_->IsPromptBlinking());
    view_->GetNode()->Destroy();
    Frames(2);
    // The count is not tied to the prompt, so a tween left over from any part of the screen would
    // fail here.
    EXPECT_EQ(engine::Tweens::RunningCount(), 0);
}

TEST_F(TitleViewTest, FadeOutHidesArtAndPrompt) {
    view_->SetInitialAlpha();
    view_->PlayEntryAnimation().Forget();
    view_->UpdateTapToContinueVisibility(true);
    Seconds(1);
    // The blink is stopped before the fade, since both work on the prompt's alpha and the fade has
    // to end at 0.
    view_->StopPromptAnimations();
    auto fade = view_->PlayFadeOutAnimation();
    Seconds(0.5f);
    EXPECT_TRUE(fade.IsDone());
    EXPECT_EQ(AlphaOf(view_->_titleImage.Get()), 0);
    EXPECT_EQ(AlphaOf(Prompt()), 0);
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

TEST(TitleDecision, FreshPlayersStartTheTutorialAndAnUnfinishedFirstBattleResumes) {
    struct Case {
        bool completed;
        int32_t block;
        bool firstDone;
        TitleNextStep next;
    };
    // A completed tutorial goes to the lobby even at block 0, where an uncompleted one starts the
    // tutorial. At block 1 the first battle decides: unfinished it resumes, done it leads to the
    // lobby.
    for (Case c :
         {Case{false, 0, false, TitleNextStep::StartTutorial},
          Case{false, 1, false, TitleNextStep::ResumeFirstBattle}, Case{false, 1, true, TitleNextStep::Lobby},
          Case{false, 2, true, TitleNextStep::Lobby}, Case{true, 0, false, TitleNextStep::Lobby}})
        EXPECT_EQ(TitleDecision::Decide(c.completed, c.block, c.firstDone), c.next) << c.block;
}

TEST(TitleLoadingKeys, OnlyTheThreeKeysBehindTheExactPrefix) {
    EXPECT_EQ(TitleLoadingKeys::Parse("TitleLoadingMessage:title_loading_ready"), "title_loading_ready");
    EXPECT_EQ(TitleLoadingKeys::Parse("TitleLoadingMessage:title_loading_other"), "");
    EXPECT_EQ(TitleLoadingKeys::Parse("titleloadingmessage:title_loading_ready"), "");
    // This is another text sent as a system event, as the tap test below does, so the parser must
    // answer it with an empty key.
    EXPECT_EQ(TitleLoadingKeys::Parse("ManagersInitialized"), "");
}

TEST_F(TitleViewTest, TapsCountOnlyOnceLoadingIsDone) {
    auto* flow = view_->GetNode()->AddComponent<TitleFlow>();
    Frames(2);
    // This tap comes before loading is done. The last check shows that it was dropped and not kept
    // for the moment touch is enabled.
    view_->_tapArea->onClick.Emit();
    EventManager::DispatchText(GameEventType::SystemEvent, "ManagersInitialized");
    EXPECT_TRUE(flow->IsManagersInitialized());
    Frames(20);
    // No server client here: the sequence stops quietly on the title.
    EXPECT_FALSE(flow->IsTouchEnabled());
    // The two texts differ by one word and do different work: the earlier one marks the managers
    // as initialized while touch stays off, and this one enables touch and shows the prompt within
    // the dispatch, with no frame in between.
    EventManager::DispatchText(GameEventType::SystemEvent, "AllManagersInitialized");
    EXPECT_TRUE(flow->IsTouchEnabled());
    EXPECT_TRUE(Prompt()->ActiveSelf());
    EXPECT_FALSE(flow->IsTouchProcessed());
}

}  // namespace
}  // namespace cb
