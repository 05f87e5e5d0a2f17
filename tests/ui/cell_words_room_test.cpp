// The words of the shared item cell and of a card in a unit's card list keep their room. The cell's
// amount stands off the frame's lower and right edges, in the smallest cell a screen draws as in the
// largest (it stood on the outline), and keeps the width of five digits. A card's rank, in its well
// beside the rank star, stands clear of the card's description and the pill of a locked card.
#include <gtest/gtest.h>

#include "engine/templates/template_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

// The share of a cell's side that its amount keeps from the frame's lower and right edges: in a
// 200 cell, the outline and the rounded corner.
constexpr float kFrameMargin = 0.06f;

engine::Rect RectOf(const engine::Node* node) {
    return node->GetComponent<engine::RectTransform>()->WorldRect();
}

class ItemCellRoomTest : public UITest {};

TEST_F(ItemCellRoomTest, TheAmountStandsInsideTheFrame) {
    for (const float side : {130.0f, 200.0f, 300.0f}) {
        engine::Node* cell = InstantiateOnUi("ItemCell");
        ASSERT_NE(cell, nullptr);
        cell->GetComponent<engine::RectTransform>()->SetSizeDelta({side, side});
        engine::Node* count = cell->FindChild("Count");
        ASSERT_NE(count, nullptr);
        count->GetComponent<engine::UiText>()->SetText("x1000");
        engine::UiLayout::RebuildNow(cell);
        const engine::Rect frame = RectOf(cell), amount = RectOf(count);
        EXPECT_GE(amount.w, side * 0.9f) << side;
        EXPECT_GE(amount.Left(), frame.Left()) << side;
        EXPECT_LE(amount.Right(), frame.Right() - side * kFrameMargin + 0.5f) << side;
        EXPECT_GE(amount.Bottom(), frame.Bottom() + side * kFrameMargin) << side;
        cell->DestroyImmediate();
    }
}

class UnitCardRoomTest : public UITest {
protected:
    UnitCardRoomTest() { LoadTemplateFoldersOnce({"cards"}); }
};

TEST_F(UnitCardRoomTest, TheRankStandsClearOfTheCardsWords) {
    engine::Node* card = InstantiateOnUi("UnitCardItem");
    ASSERT_NE(card, nullptr);
    engine::Node* locked = card->FindDescendant("Locked");
    ASSERT_NE(locked, nullptr);
    locked->SetActive(true);
    engine::UiLayout::RebuildNow(card);
    engine::Node* rank = card->FindDescendant("Rank");
    ASSERT_NE(rank, nullptr);
    const engine::Rect well = RectOf(rank);
    for (const char* words : {"Description", "Pill"}) {
        const engine::Node* node = card->FindDescendant(words);
        ASSERT_NE(node, nullptr) << words;
        EXPECT_LE(RectOf(node).Right(), well.Left() + 0.5f) << words << " runs under the rank";
    }
    const engine::Rect star = RectOf(rank->FindChild("Star"));
    EXPECT_GE(star.Left(), well.Left());
    EXPECT_LE(star.Right(), RectOf(card->FindDescendant("Rank")->Children().back()).Left() + 1)
        << "the star covers the rank";
    card->DestroyImmediate();
}

}  // namespace
}  // namespace cb::testing
