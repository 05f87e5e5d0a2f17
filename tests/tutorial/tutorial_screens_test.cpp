// The speech box and the pointer overlay on real frames with the screen manager and the game's
// templates: typing, taps, hiding, the overlay's completion when its target cannot be found; and
// the tutorial's flows over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

#include "core/data/shared_enums.h"
#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "support/game_templates.h"
#include "support/printed_case_name.h"
#include "tutorial/screens/tutorial_navigation_ui.h"
#include "tutorial/screens/tutorial_text_ui.h"
#include "tutorial/targets/tutorial_target_handler.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_test_access.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

struct ReportRecorder : engine::Component {
    std::vector<TutorialNavigationCompleteEvent> reports;
    void OnReport(const TutorialNavigationCompleteEvent& event) { reports.push_back(event); }
};

class TutorialScreensTest : public UITest {
protected:
    TutorialScreensTest() { LoadTemplateFoldersOnce({"tutorial"}); }

    TutorialTextUI* OpenTextBox() {
        auto open = ui_->ShowAsync<TutorialTextUI>();
        EXPECT_GE(FramesUntil([&] { return open.IsDone(); }), 0);
        return open.Result().Get();
    }

    void Tap() {
        engine::InputEvent down;
        down.type = engine::InputEventType::PointerDown;
        down.canvas = {720, 1520};
        down.pressed = true;
        engine::EventSystem::Get().Queue(down);
        Frames(1);
        engine::InputEvent up = down;
        up.type = engine::InputEventType::PointerUp;
        up.pressed = false;
        engine::EventSystem::Get().Queue(up);
        Frames(2);
    }
};

// A tap while the text types out shows it whole and calls nothing; the next tap calls the
// callbacks once, though the press reaches the box by two paths.
TEST_F(TutorialScreensTest, TheFirstTapFinishesTypingAndTheNextCallsBack) {
    TutorialTextUI* box = OpenTextBox();
    ASSERT_NE(box, nullptr);
    int touched = 0, completed = 0;
    auto show = box->ShowTextWithTouchCallbackAsync(
        "tutorial_first_battle_snake_warning", [&] { ++touched; }, [&] { ++completed; });
    Seconds(0.5);
    EXPECT_TRUE(box->IsTyping());
    Tap();
    EXPECT_FALSE(box->IsTyping());
    EXPECT_EQ(touched, 0);
    ASSERT_GE(FramesUntil([&] { return show.IsDone(); }), 0);
    EXPECT_TRUE(box->CanReceiveInput());
    Tap();
    EXPECT_EQ(touched, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(box->IsVisible()) << "a text with callbacks stays until its caller hides it";
}

// Shown by key, the typing lasts 0.05 s for each character of the key.
TEST_F(TutorialScreensTest, TypingLastsByTheKey) {
    TutorialTextUI* box = OpenTextBox();
    ASSERT_NE(box, nullptr);
    const std::string key = "tutorial_first_battle_units_fire";  // 32 characters: 1.6 s
    auto show = box->ShowTextWithTouchCallbackAsync(key, nullptr, nullptr);
    Seconds(box->_fadeDuration + 1.4);
    EXPECT_TRUE(box->IsTyping());
    Seconds(0.4);
    EXPECT_FALSE(box->IsTyping());
    EXPECT_TRUE(show.IsDone());
}

// The text is localized once: the shown text is never looked up again as if it were a key.
TEST_F(TutorialScreensTest, APlainTextFadesOutOnATapAndItsHideCanBeAwaited) {
    TutorialTextUI* box = OpenTextBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->WaitForHideAsync().IsDone()) << "nothing shown yet";
    box->ChangeText("tutorial_first_card_turret_pick", nullptr);
    EXPECT_FALSE(box->IsVisible()) << "a hidden box takes no change";
    std::vector<std::string> missing;
    LocalizationManager::SetMissingTextListener([&](std::string_view key) { missing.emplace_back(key); });
    auto show = box->ShowTextAsync("tutorial_extra", nullptr);
    ASSERT_GE(FramesUntil([&] { return show.IsDone(); }), 0);
    LocalizationManager::SetMissingTextListener({});
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_EQ(box->_tutorialText->text, LocalizationManager::GetLocalizedText("tutorial_extra"));
    auto hidden = box->WaitForHideAsync();
    EXPECT_FALSE(hidden.IsDone());
    Tap();
    ASSERT_GE(FramesUntil([&] { return hidden.IsDone(); }), 0);
    EXPECT_FALSE(box->IsVisible());
}

// Shows while a fade runs are ignored: the box is on real time, so a frozen battle does not stop it.
TEST_F(TutorialScreensTest, AShowDuringAFadeIsIgnoredAndFadesRunFrozen) {
    TutorialTextUI* box = OpenTextBox();
    ASSERT_NE(box, nullptr);
    engine::Time::SetScale(0);
    auto first = box->ShowTextWithTouchCallbackAsync("tutorial_first_battle_units_fire", nullptr, nullptr);
    Frames(2);
    EXPECT_TRUE(box->IsAnimating());
    auto second = box->ShowTextWithTouchCallbackAsync("tutorial_first_card_turret_pick", nullptr, nullptr);
    EXPECT_TRUE(second.IsDone());
    ASSERT_GE(FramesUntil([&] { return first.IsDone(); }), 0);
    engine::Time::SetScale(1);
}

TEST_F(TutorialScreensTest, OnlyTheSixNumberedTextsReport) {
    EXPECT_EQ(TutorialTextUI::AnalyticsNumberOf(4), 23);
    EXPECT_EQ(TutorialTextUI::AnalyticsNumberOf(6), 61);
    for (int id : {0, -1, 7}) EXPECT_FALSE(TutorialTextUI::AnalyticsNumberOf(id)) << id;
}

// A target whose button never shows completes by itself after three looks; the wait that starts
// afterwards ends at once rather than never.
TEST_F(TutorialScreensTest, AMissingTargetCompletesAndALateWaitStillEnds) {
    auto open = ui_->ShowAsync<TutorialNavigationUI>();
    ASSERT_GE(FramesUntil([&] { return open.IsDone(); }), 0);
    TutorialNavigationUI* overlay = open.Result().Get();
    ASSERT_NE(overlay, nullptr);
    Seconds(0.5);
    auto* recorder = engine::Node::Create("recorder")->AddComponent<ReportRecorder>();
    EventManager::Subscribe<TutorialNavigationCompleteEvent>(GameEventType::TutorialNavigationCompleted,
                                                             recorder, &ReportRecorder::OnReport);
    auto show = overlay->ShowNavigationAsync(ETutorialTarget::FirstCardSelection);
    ASSERT_GE(FramesUntil([&] { return show.IsDone(); }), 0);
    ASSERT_EQ(recorder->reports.size(), 3u);
    EXPECT_EQ(recorder->reports[0].Target, ETutorialTarget::FirstCardSelection);
    EXPECT_EQ(recorder->reports[0].LogicResult, TutorialReports::kAutoCompleted);
    EXPECT_EQ(recorder->reports[1].Target, ETutorialTarget::FirstCardSelection);
    EXPECT_EQ(recorder->reports[2].Target, ETutorialTarget::None);
    auto wait = overlay->WaitForCompleteAsync();
    EXPECT_TRUE(wait.IsDone());
    EXPECT_FALSE(overlay->IsNavigationActive());
}

TEST_F(TutorialScreensTest, TheAreaOfAButtonIsInCanvasCoordinates) {
    const std::array<engine::Vec2, 4> corners = {{{620, 420}, {620, 620}, {920, 620}, {920, 420}}};
    TutorialNavigationArea area = TutorialNavigationArea::FromCorners(corners, {720, 1520}, 35);
    EXPECT_FLOAT_EQ(area.position.x, 50);
    EXPECT_FLOAT_EQ(area.position.y, -1000);
    EXPECT_FLOAT_EQ(area.size.x, 300);
    EXPECT_FLOAT_EQ(area.size.y, 200);
    EXPECT_FLOAT_EQ(area.fingerIconStartPosition.x, 140);
    EXPECT_FLOAT_EQ(area.fingerIconStartPosition.y, -1060);
    EXPECT_FLOAT_EQ(area.fingerAnimationDistance, 35);
    TutorialNavigationArea moved = area;
    moved.position.x += 0.5f;
    EXPECT_FALSE(moved.DiffersFrom(area));
    moved.position.x += 0.5f;
    EXPECT_TRUE(moved.DiffersFrom(area));
}

// Two waits for one navigation both end with it; a later one would once have left the first
// waiting for good.
TEST_F(TutorialScreensTest, EveryWaitForANavigationEndsWithIt) {
    auto open = ui_->ShowAsync<TutorialNavigationUI>();
    ASSERT_GE(FramesUntil([&] { return open.IsDone(); }), 0);
    TutorialNavigationUI* overlay = open.Result().Get();
    ASSERT_NE(overlay, nullptr);
    Seconds(0.5);
    auto show = overlay->ShowNavigationAsync(ETutorialTarget::FirstCardSelection);
    auto first = overlay->WaitForCompleteAsync();
    auto second = overlay->WaitForCompleteAsync();
    EXPECT_FALSE(first.IsDone());
    ASSERT_GE(FramesUntil([&] { return show.IsDone(); }), 0);
    EXPECT_TRUE(first.IsDone());
    EXPECT_TRUE(second.IsDone());
}

// A pointer put up before the one under it completed ends the waits for that one: nothing waits
// for a pointer that is gone.
TEST_F(TutorialScreensTest, APointerShownOverAnotherEndsTheWaitsForIt) {
    auto open = ui_->ShowAsync<TutorialNavigationUI>();
    ASSERT_GE(FramesUntil([&] { return open.IsDone(); }), 0);
    TutorialNavigationUI* overlay = open.Result().Get();
    ASSERT_NE(overlay, nullptr);
    Seconds(0.5);
    auto first = overlay->ShowNavigationAsync(ETutorialTarget::FirstCardSelection);
    auto waiting = overlay->WaitForCompleteAsync();
    EXPECT_FALSE(waiting.IsDone());
    auto second = overlay->ShowNavigationAsync(ETutorialTarget::FirstCardSelection);
    EXPECT_TRUE(waiting.IsDone());
    ASSERT_GE(FramesUntil([&] { return first.IsDone() && second.IsDone(); }), 0);
}

// The delayed hide of a completed pointer leaves the pointer shown right after it.
TEST_F(TutorialScreensTest, TheHideOfACompletedPointerSparesTheNextOne) {
    auto open = ui_->ShowAsync<TutorialNavigationUI>();
    ASSERT_GE(FramesUntil([&] { return open.IsDone(); }), 0);
    TutorialNavigationUI* overlay = open.Result().Get();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->_topPanel);
    Seconds(0.5);
    auto completed = overlay->ShowNavigationAsync(ETutorialTarget::FirstCardSelection);
    ASSERT_GE(FramesUntil([&] { return completed.IsDone(); }), 0);
    auto next = overlay->ShowNavigationAsync(ETutorialTarget::FirstCardSelection);
    Seconds(0.2);
    EXPECT_TRUE(overlay->IsNavigationActive());
    EXPECT_TRUE(overlay->_topPanel->GetNode()->ActiveSelf());
    ASSERT_GE(FramesUntil([&] { return next.IsDone(); }), 0);
}

// A button that the test takes away while the pointer is on it.
struct VanishingButton {
    static inline engine::RectTransform* rect = nullptr;
    static inline bool gone = false;
    static inline double firstMiss = -1;  // the real time of the first look that missed it
};

class VanishingButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::RectTransform* FindTargetButton() override {
        if (!VanishingButton::gone) return VanishingButton::rect;
        if (VanishingButton::firstMiss < 0) VanishingButton::firstMiss = engine::Time::RealTime();
        return nullptr;
    }
    Result ExecuteTargetSpecificLogic() override { return {true, "pressed"}; }
};

// The pointer follows its button every half second; when the button is gone it looks three times,
// 200 ms apart, while the game goes on, and then completes by itself.
TEST_F(TutorialScreensTest, APointerWhoseButtonGoesLooksForItWithoutHoldingTheGame) {
    using Factory = TutorialTargetHandlerFactory;
    struct Restore {
        Factory::Maker maker;
        ~Restore() { Factory::Register(ETutorialTarget::FirstCardSelection, std::move(maker)); }
    } restore{Factory::Register<VanishingButtonHandler>(ETutorialTarget::FirstCardSelection)};
    auto open = ui_->ShowAsync<TutorialNavigationUI>();
    ASSERT_GE(FramesUntil([&] { return open.IsDone(); }), 0);
    TutorialNavigationUI* overlay = open.Result().Get();
    ASSERT_NE(overlay, nullptr);
    Seconds(0.5);
    engine::Node* button = engine::Node::Create("button");
    button->SetParent(overlay->GetNode());
    VanishingButton::rect = button->AddComponent<engine::RectTransform>();
    VanishingButton::rect->SetSizeDelta({200, 100});
    VanishingButton::gone = false;
    VanishingButton::firstMiss = -1;
    auto* recorder = engine::Node::Create("recorder")->AddComponent<ReportRecorder>();
    EventManager::Subscribe<TutorialNavigationCompleteEvent>(GameEventType::TutorialNavigationCompleted,
                                                             recorder, &ReportRecorder::OnReport);
    auto show = overlay->ShowNavigationAsync(ETutorialTarget::FirstCardSelection);
    ASSERT_GE(FramesUntil([&] { return show.IsDone(); }), 0);
    ASSERT_TRUE(overlay->IsNavigationActive());
    VanishingButton::gone = true;
    double reported = -1;
    FramesUntil([&] {
        if (recorder->reports.empty()) return false;
        reported = engine::Time::RealTime();
        return true;
    });
    ASSERT_GE(reported, 0);
    EXPECT_EQ(recorder->reports.front().LogicResult, TutorialReports::kAutoCompleted);
    EXPECT_GE(reported - VanishingButton::firstMiss, 0.38) << "the looks wait across frames";
    VanishingButton::rect = nullptr;
}

// The tutorial's manager over the screen manager, with the game's text rows; nothing saves.
class TutorialFlowTest : public TutorialScreensTest {
protected:
    TutorialFlowTest() {
        tutorial =
            engine::Ref<TutorialManager>(Managers::Instance()->CreateManager<TutorialManager>(180, true));
        EXPECT_GE(FramesUntil([&] { return tutorial->IsInitialized(); }), 0);
        recorder = engine::Node::Create("recorder")->AddComponent<ReportRecorder>();
        EventManager::Subscribe<TutorialNavigationCompleteEvent>(GameEventType::TutorialNavigationCompleted,
                                                                 recorder, &ReportRecorder::OnReport);
    }

    // The record the manager then keeps as its progress.
    std::shared_ptr<TutorialSaveDataType> Load(int32_t block, int32_t step, std::vector<int32_t> completed) {
        auto record = std::make_shared<TutorialSaveDataType>();
        record->currentBlock = block;
        record->currentStep = step;
        record->completedBlocks = std::move(completed);
        tutorial->LoadFromSaveData(record);
        return record;
    }
    bool Reported(ETutorialTarget target) const {
        return std::any_of(recorder->reports.begin(), recorder->reports.end(),
                           [&](const TutorialNavigationCompleteEvent& e) { return e.Target == target; });
    }
    // Waits until the box has a whole text up and waits for a tap.
    bool TextWaitsForTap(TutorialTextUI* box) {
        return FramesUntil([&] {
                   return box->IsVisible() && box->CanReceiveInput() && !box->IsTyping() &&
                          !box->IsAnimating();
               }) >= 0;
    }

    engine::Ref<TutorialManager> tutorial;
    ReportRecorder* recorder = nullptr;
};

// A sequence shows the first of its rows that exists, and one that starts while the box still
// fades out from the last text waits the fade out: either way there is a text to tap.
TEST_F(TutorialFlowTest, ATextSequenceAlwaysPutsUpItsText) {
    auto first = TutorialManagerTestAccess::Texts(*tutorial, {6, 3});
    ASSERT_GE(FramesUntil([&] { return tutorial->TextUI() != nullptr; }), 0);
    TutorialTextUI* box = tutorial->TextUI();
    ASSERT_TRUE(TextWaitsForTap(box)) << "the row after a missing one";
    EXPECT_EQ(box->currentTextID, 3);
    Tap();
    ASSERT_GE(FramesUntil([&] { return first.IsDone(); }), 0);
    EXPECT_TRUE(box->IsAnimating()) << "fading out";
    auto second = TutorialManagerTestAccess::Texts(*tutorial, {1});
    ASSERT_TRUE(TextWaitsForTap(box)) << "a sequence begun during the fade";
    Tap();
    EXPECT_GE(FramesUntil([&] { return second.IsDone(); }), 0);
}

// An Epic item worn during the lobby walk (its first item, now and then an Epic one) puts up no
// refinement pointer over the walk's, and leaves the guide unspent: the next Epic worn after the
// walk in the same run points at the workshop, here reported as a target that never shows.
TEST_F(TutorialFlowTest, AnEpicWornInTheLobbyWalkLeavesTheRefinementGuideForLater) {
    std::shared_ptr<TutorialSaveDataType> progress = Load(2, 201, {1});
    tutorial->TriggerEpicEquipmentRefinementTutorial(EquipmentType::Shield);
    Seconds(3);
    EXPECT_FALSE(Reported(ETutorialTarget::EnhancementTabButton)) << "a pointer during the walk";
    // The walk ends, with no new run: loading a record again would forget a guide already spent.
    progress->completedBlocks.push_back(2);
    tutorial->TriggerEpicEquipmentRefinementTutorial(EquipmentType::Shield);
    Seconds(3);
    EXPECT_TRUE(Reported(ETutorialTarget::EnhancementTabButton)) << "the guide after the walk";
}

// The screen the next pointer needs never opens (a restarted block whose chip is worn already):
// the block waits ten seconds for it, then points on rather than keep every touch locked.
struct ScreenWait {
    int32_t block;
    int32_t step;
    std::vector<int32_t> completed;
    ETutorialTarget finished;
    ETutorialTarget next;
};

void PrintTo(const ScreenWait& c, std::ostream* out) {
    *out << engine::EnumName(c.finished) << " to " << engine::EnumName(c.next);
}

class TutorialScreenWaitTest : public TutorialFlowTest, public ::testing::WithParamInterface<ScreenWait> {};

TEST_P(TutorialScreenWaitTest, AScreenThatNeverOpensHoldsTheBlockTenSecondsAtMost) {
    const ScreenWait& c = GetParam();
    Load(c.block, c.step, c.completed);
    TutorialNavigationCompleteEvent finished;
    finished.Target = c.finished;
    EventManager::Dispatch(GameEventType::TutorialNavigationCompleted, finished);
    Seconds(9);
    EXPECT_FALSE(Reported(c.next));
    // The wait counts its polls, which the frames round up.
    Seconds(5.5);
    EXPECT_TRUE(Reported(c.next));
}

using T = ETutorialTarget;
INSTANTIATE_TEST_SUITE_P(
    Waits, TutorialScreenWaitTest,
    ::testing::Values(ScreenWait{2, 201, {1}, T::FirstChipInInventory, T::ChipEquipButton},
                      ScreenWait{3, 301, {1, 2}, T::UnitUpgradeTabButton, T::TurretUnitSlot},
                      ScreenWait{3, 301, {1, 2}, T::TurretUnitSlot, T::TurretUpgradeButton}),
    PrintedCaseName{});

}  // namespace
}  // namespace cb::testing
