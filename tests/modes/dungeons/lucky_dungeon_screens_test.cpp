// The lucky dungeon's quest row and special box detail, on hand-made widgets: what a step reads,
// how far along it shows, and the chances a box lists.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "meta/quests/daily_quest_manager.h"
#include "modes/dungeons/lucky_dungeon_fixture.h"
#include "modes/lucky_dungeon/screens/lucky_dungeon_quest_popup.h"
#include "modes/lucky_dungeon/screens/lucky_dungeon_special_box_detail_popup_ui.h"
#include "ui/widgets/skin_box_item_display_component.h"

namespace cb::testing {
namespace {

using Q = EDailyQuestCondition;

class LuckyScreensTest : public LuckyDungeonTest {
protected:
    // Builds a row with just the widgets that Setup is checked through. Each call makes a new
    // node, so no text, bar or overlay state carries over from one case to the next.
    LuckyDungeonQuestItemUI* Row() {
        engine::Node* node = engine::Node::Create("Row");
        auto* row = node->AddComponent<LuckyDungeonQuestItemUI>();
        row->_progressText =
            engine::Ref<engine::UiText>(node->AddChild("Count")->AddComponent<engine::UiText>());
        row->_progressSlider =
            engine::Ref<engine::Slider>(node->AddChild("Progress")->AddComponent<engine::Slider>());
        row->_claimButtonDim = engine::Ref<engine::Node>(node->AddChild("Dim"));
        row->_claimedOverlay = engine::Ref<engine::Node>(node->AddChild("Done"));
        return row;
    }
};

// Stage ladders show their place within the range: 5012 of 5015 reads 12/15 and 3045 of 3060 reads
// 45/60. Counting ladders start from zero, with the text shortened from thousands on while the bar
// keeps the full 15300. A counter past its goal is held to it, so 31 of 20 shows 20/20.
TEST_F(LuckyScreensTest, AQuestRowCountsFromItsLaddersBase) {
    struct Case {
        Q condition;
        int32_t required;
        int64_t counter;
        bool claimable, completed;
        const char* shown;
        float slider;
    };
    const Case cases[] = {
        {Q::CompleteStages, 5015, 5012, false, false, "12/15", 12},
        {Q::EliteStageClear, 3060, 3045, false, false, "45/60", 45},
        {Q::LuckyDungeonEnemySlain, 50000, 15300, false, false, "15.3K/50.0K", 15300},
        {Q::LuckyStageClear, 1, 0, false, false, "0/1", 0},
        {Q::LuckyDungeonEquipmentGet, 20, 31, false, true, "20/20", 20},
        {Q::LuckyStageClear, 5, 7, true, false, "5/5", 5},  // the count stops at its goal, as the bar does
    };
    for (const Case& c : cases) {
        LuckyDungeonQuestItemUI* row = Row();
        // The step's own condition field is left at 0, so the base of the ladder has to come from
        // the condition passed as the first argument.
        row->Setup(c.condition, {0, "", 0, c.required, 3}, c.counter, c.claimable, c.completed, {});
        EXPECT_EQ(row->_progressText->text, c.shown) << c.shown;
        EXPECT_FLOAT_EQ(row->_progressSlider->value, c.slider) << c.shown;
        // The dim covers the button whenever there is nothing to claim, which includes a completed
        // row; the claimed overlay depends on completion alone.
        EXPECT_EQ(row->_claimButtonDim->ActiveSelf(), !c.claimable) << c.shown;
        EXPECT_EQ(row->_claimedOverlay->ActiveSelf(), c.completed) << c.shown;
    }
}

// The weights add up to 1 + 0 + 1 + 2 = 4, so the chances are 25%, 25% and 50%. The Gem row has no
// weight, can't be drawn and gets no line.
TEST_F(LuckyScreensTest, ABoxListsTheChanceOfEveryEntryThatCanBeDrawn) {
    UseGroup({{1, kBox, C::Gold, 100, 1},
              {2, kBox, C::Gem, 5, 0},
              {3, kBox, C::EXP, 10, 1},
              {4, kBox, C::RandomKit, 2, 2}});
    engine::Node* node = engine::Node::Create("Detail");
    auto* popup = node->AddComponent<LuckyDungeonSpecialBoxDetailPopupUI>();
    engine::Node* list = node->AddChild("List");
    popup->_boxListContainer = engine::Ref<engine::Node>(node->AddChild("Box"));
    popup->_boxListScrollContent = engine::Ref<engine::Node>(list);
    // The template cell sits beside the list and not in it, so the loop over the list's children
    // below meets only the rows made for the box.
    engine::Node* cell = node->AddChild("Cell");
    auto* display = cell->AddComponent<SkinBoxItemDisplayComponent>();
    display->_probabilityText =
        engine::Ref<engine::UiText>(cell->AddChild("Probability")->AddComponent<engine::UiText>());
    popup->_boxItemTemplate = engine::Ref<SkinBoxItemDisplayComponent>(display);
    auto* body = node->AddChild("Body")->AddComponent<engine::RectTransform>();
    popup->_contentRectTransform = engine::Ref<engine::RectTransform>(body);
    // Read before the list is shown, because the popup adds the drop rows' height to whatever the
    // body already has.
    const float before = body->Size().y;
    popup->ShowBoxDropList(kBox);
    ASSERT_EQ(popup->ShownRowCount(), 3u);
    // The four entries of the group give two row heights, which fits 4 / 4 + 1. The three listed
    // ones alone would give 3 / 4 + 1 = 1, so this also shows which count is used.
    EXPECT_FLOAT_EQ(body->Size().y, before + 2 * popup->_dropRateHeight)
        << "one row height for each four entries, the unlisted one counted";
    std::vector<std::string> chances;
    for (engine::Node* row : list->Children())
        chances.push_back(row->GetComponent<SkinBoxItemDisplayComponent>()->_probabilityText->text);
    EXPECT_EQ(chances, (std::vector<std::string>{"25.00%", "25.00%", "50.00%"}));
    // The same popup is shown again for a group with nothing to draw. The three earlier rows must
    // go and the whole box section must hide, not stay open and empty.
    UseGroup({{1, kBox, C::Gold, 100, 0}});
    popup->ShowBoxDropList(kBox);
    EXPECT_EQ(popup->ShownRowCount(), 0u);
    EXPECT_FALSE(popup->_boxListContainer->ActiveSelf());
}

}  // namespace
}  // namespace cb::testing
