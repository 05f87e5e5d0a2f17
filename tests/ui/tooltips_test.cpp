// Tooltips and text helpers on the game's templates: the bubble that the next touch closes and
// where it stands, the bottom-to-top show and hide, and the counting number.
#include <gtest/gtest.h>

#include "engine/tween/tweens.h"

#include "engine/platform/input_event.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "ui/animation/popup_animation_btt_component.h"
#include "ui/widgets/text/input_dismiss_tooltip.h"
#include "ui/widgets/text/simple_tooltip.h"
#include "ui/widgets/tmp_text_change_extensions.h"
#include "ui_fixture.h"

namespace cb {
namespace {

// Drives the tooltips and the counting text frame by frame and reads their state straight from the
// components. Make builds a widget on the popup layer, and Touch puts a tap in the event queue,
// where it waits for the next frame. So the order of Touch, Show and Frames decides which touch a
// hint sees. Shows, hides and counts run over time, and a test has to let frames pass before it
// checks how they end.
class TooltipsTest : public testing::UITest {
protected:
    // Gives null both when no node is made and when the node has no T, so one assert in the caller
    // covers both. The frame in between lets the new node have its first update.
    template <class T>
    T* Make(const std::string& name) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(name, ui_->LayerCanvas(eUIPosition::Popup));
        Frames(1);
        return node ? node->GetComponent<T>() : nullptr;
    }
    void Touch() {
        engine::InputEvent down;
        down.type = engine::InputEventType::PointerDown;
        down.canvas = {20, 20};
        engine::EventSystem::Get().Queue(down);
        // The release copies the press, so both are at the same point, (20, 20) near the canvas
        // corner, and count as a tap without a drag.
        engine::InputEvent up = down;
        up.type = engine::InputEventType::PointerUp;
        engine::EventSystem::Get().Queue(up);
    }
};

TEST_F(TooltipsTest, AHintStaysThroughTheTouchThatOpenedItAndGoesAtTheNext) {
    auto* hint = Make<InputDismissTooltip>("InputDismissTooltip");
    ASSERT_NE(hint, nullptr);
    hint->UpdateMessage("ignored", nullptr);
    EXPECT_FALSE(hint->IsVisible()) << "an update does not show a hidden hint";
    // Queued before Show with no frame between, so this touch is still waiting when the hint
    // appears, just like the touch that opens a hint in play. The hint must outlive it.
    Touch();
    hint->Show("Tap to charge", ui_->LayerCanvas(eUIPosition::HUD));
    Frames(3);
    EXPECT_TRUE(hint->IsVisible());
    EXPECT_EQ(hint->_text->text, "Tap to charge");
    Touch();
    Frames(2);
    EXPECT_FALSE(hint->IsVisible());
    EXPECT_FALSE(hint->GetNode()->ActiveSelf());
}

// The bubble is as large as its text (up to the template's width, 760), stands just above or below
// what it explains and over its middle where the screen allows, and stays 48 from every edge.
TEST_F(TooltipsTest, ABubbleFitsItsTextBesideItsMarkInsideTheScreen) {
    AddScreen("TestMark", R"(<Image size="130 130"/>)");
    const std::string shortText = "MAX";
    const std::string longText =
        "Next fast patrol in: 01:59:32. Every patrol of the day brings the units back "
        "with what they found, so tap again later.";
    struct Case {
        const char* where;
        engine::Vec2 mark;  // the mark's centre on the 1440 x 3040 canvas
        // A pointer, so that the checks below can tell the short text from the long one by
        // address.
        const std::string* text;
        bool below;  // no room above it
    };
    // The mark is 130 wide and high, so all but the first stick out of the screen: 1380 + 65 is
    // 1445, past the right edge at 1440, and 2990 + 65 is 3055, past the top at 3040.
    const Case cases[] = {
        {"middle", {720, 1500}, &shortText, false},
        {"by the right edge", {1380, 1200}, &longText, false},
        {"by the left edge", {40, 600}, &longText, false},
        {"under the top edge", {1000, 2990}, &longText, true},
    };
    // One hint serves all the cases, so each must leave it hidden for the next.
    auto* hint = Make<InputDismissTooltip>("InputDismissTooltip");
    ASSERT_NE(hint, nullptr);
    engine::Node* canvas = ui_->LayerCanvas(eUIPosition::HUD);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        engine::Node* mark = engine::TemplateLibrary::Main().Instantiate("TestMark", canvas);
        auto* markRect = mark->GetComponent<engine::RectTransform>();
        // With both anchors in the lower left corner, the anchored position is the same as the
        // canvas position given in the case.
        markRect->SetAnchors({0, 0}, {0, 0});
        markRect->SetAnchoredPosition(c.mark);
        Frames(1);
        hint->Show(*c.text, mark);
        Frames(1);
        const engine::Rect bubble = hint->_root->WorldRect();
        const engine::Rect at = markRect->WorldRect();
        EXPECT_GE(bubble.Left(), 48 - 0.5f);
        EXPECT_LE(bubble.Right(), 1440 - 48 + 0.5f);
        EXPECT_GE(bubble.Bottom(), 48 - 0.5f);
        EXPECT_LE(bubble.Top(), 3040 - 48 + 0.5f);
        EXPECT_FALSE(bubble.Overlaps(at)) << "the bubble covers what it explains";
        // The gap is 24 on either side. Under the top edge the mark's bottom is 2990 - 65 = 2925,
        // so the bubble's top must be at 2901; in the middle its bottom must be at 1565 + 24 =
        // 1589.
        if (c.below)
            EXPECT_NEAR(bubble.Top(), at.Bottom() - 24, 0.5f);
        else
            EXPECT_NEAR(bubble.Bottom(), at.Top() + 24, 0.5f);
        // Two spans overlap when each begins before the other ends. A bubble pushed in from a
        // screen edge is off centre but must still reach over or under its mark.
        EXPECT_TRUE(bubble.Left() < at.Right() && at.Left() < bubble.Right()) << "not beside its mark";
        // Only the short text is held to the mark's middle. A bubble 760 wide centred on 1380
        // would run to 1760, far off the screen, so the long one has to give way.
        if (c.text == &shortText) {
            EXPECT_NEAR(bubble.Center().x, at.Center().x, 0.5f);
            EXPECT_LT(bubble.w, 300) << "a word's bubble is as wide as the word";
            EXPECT_LT(bubble.h, 150);
        } else {
            EXPECT_NEAR(bubble.w, 760, 0.5f) << "a long text wraps at the template's width";
            EXPECT_GT(bubble.h, 180) << "and the bubble grows to hold its lines";
        }
        // Hidden at once and before its mark goes, so no closing animation runs into the next
        // case.
        hint->HideImmediate();
        mark->Destroy();
    }
}

TEST_F(TooltipsTest, ABubblePopsUpAndDownAndEndsHidden) {
    auto* tooltip = Make<SimpleTooltip>("SimpleTooltip");
    ASSERT_NE(tooltip, nullptr);
    tooltip->Initialize("Stamina refills every 5 minutes.");
    engine::Task<> shown = tooltip->Show();
    // A negative result means the frames ran out before the show was done.
    EXPECT_EQ(FramesUntil([&] { return shown.IsDone(); }) >= 0, true);
    auto* bubble = tooltip->_popupAnimationBTTComponent.Get();
    EXPECT_FLOAT_EQ(bubble->_canvasGroup->alpha, 1);
    EXPECT_EQ(bubble->GetNode()->LocalScale(), (engine::Vec2{1, 1}));
    engine::Task<> hidden = tooltip->HideAsnc();
    FramesUntil([&] { return hidden.IsDone(); });
    // Both nodes must be switched off, the tooltip's own and the bubble's inside it.
    EXPECT_FALSE(tooltip->GetNode()->ActiveSelf());
    EXPECT_FALSE(bubble->GetNode()->ActiveSelf());
}

TEST_F(TooltipsTest, ANumberCountsToItsValueAndARestartKeepsTheRestingLook) {
    AddScreen("TestNumber", R"(<Text text="1000" literal="true" color="#ffffff"/>)");
    auto* text = Make<engine::UiText>("TestNumber");
    TMPTextChangeExtensions::PlayHeroPowerChangeAnimation(text, int64_t{1000}, int64_t{1500});
    Seconds(0.2);
    EXPECT_NE(text->color, engine::Color::White()) << "flashing green";
    // Starts while the text is still tinted. A run that took the present colour for the resting
    // one would end on green instead of white.
    TMPTextChangeExtensions::PlayHeroPowerChangeAnimation(text, int64_t{1500}, int64_t{1200});
    Seconds(1.0);
    EXPECT_EQ(text->text, "1200");
    EXPECT_EQ(text->color, engine::Color::White()) << "the green of the first run must not stay";
    EXPECT_EQ(text->GetNode()->LocalScale(), (engine::Vec2{1, 1}));
    EXPECT_FALSE(TMPTextChangeExtensions::IsAnimating(text));
}

// A count cut short by whatever kills its tweens still ends on the value it counted to.
TEST_F(TooltipsTest, ACountCutShortEndsOnItsValue) {
    AddScreen("TestCount", R"(<Text text="48" literal="true" color="#ffffff"/>)");
    auto* text = Make<engine::UiText>("TestCount");
    TMPTextChangeExtensions::PlayHeroPowerChangeAnimation(text, int64_t{48}, int64_t{96});
    Seconds(0.2);
    // Shows that the count is really under way; had it already ended, the check after the kill
    // would prove nothing.
    EXPECT_NE(text->text, "96") << "still counting";
    // No frame runs between the kill and the check, so the final value has to be written during
    // the kill itself.
    engine::Tweens::Kill(text);
    EXPECT_EQ(text->text, "96");
}

}  // namespace
}  // namespace cb
