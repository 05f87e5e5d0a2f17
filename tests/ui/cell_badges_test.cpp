// The badge of a relic's or a critter's cell stands inside its cell and clear of the level tag and of
// the equipped mark: set over the cell's corner it covered the tag, and the list's edge cut it in
// the first column. A chip cell's red dot and new badge stand side by side inside the cell: the dot
// sat on the badge's end and over the cell's corner.
#include <gtest/gtest.h>

#include <string>

#include "engine/templates/template_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class CellBadgesTest : public UITest, public ::testing::WithParamInterface<const char*> {
protected:
    CellBadgesTest() { LoadTemplateFoldersOnce({"lobby", "minions", "relics"}); }
};

engine::Rect RectOf(engine::Node* node) { return node->GetComponent<engine::RectTransform>()->WorldRect(); }

TEST_P(CellBadgesTest, TheDotStandsInsideTheCellClearOfTheTagAndTheMark) {
    engine::Node* root = InstantiateOnUi(GetParam());
    ASSERT_NE(root, nullptr);
    engine::Node* cell = root->FindChild("Cell");
    ASSERT_NE(cell, nullptr);
    engine::Node* badge = cell->FindChild("Badge");
    engine::Node* dot = badge ? badge->FindChild("RedDot") : nullptr;
    engine::Node* level = cell->FindChild("Level");
    engine::Node* equipped = cell->FindChild("Equipped");
    ASSERT_NE(dot, nullptr);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(equipped, nullptr);
    for (engine::Node* shown : {dot, level, equipped}) shown->SetActive(true);
    engine::UiLayout::RebuildNow(root);
    Frames(2);

    const engine::Rect box = RectOf(cell), mark = RectOf(dot);
    EXPECT_GT(mark.w, 0);
    EXPECT_GE(mark.Left(), box.Left());
    EXPECT_LE(mark.Right(), box.Right());
    EXPECT_LE(mark.Top(), box.Top());
    EXPECT_GE(mark.Bottom(), box.Bottom());
    EXPECT_FALSE(mark.Overlaps(RectOf(level))) << "the dot covers the level tag";
    EXPECT_FALSE(mark.Overlaps(RectOf(equipped))) << "the dot covers the equipped mark";
    root->DestroyImmediate();
}

class ChipCellBadgesTest : public UITest {
protected:
    ChipCellBadgesTest() { LoadTemplateFoldersOnce({"chips"}); }
};

TEST_F(ChipCellBadgesTest, TheDotAndTheNewBadgeStandApartInsideTheCell) {
    engine::Node* root = InstantiateOnUi("ChipInventoryItem");
    ASSERT_NE(root, nullptr);
    engine::Node* dot = root->FindChild("RedDot");
    engine::Node* fresh = root->FindChild("New");
    ASSERT_NE(dot, nullptr);
    ASSERT_NE(fresh, nullptr);
    dot->SetActive(true);
    fresh->SetActive(true);
    engine::UiLayout::RebuildNow(root);
    const engine::Rect box = RectOf(root);
    for (engine::Node* badge : {dot, fresh}) {
        const engine::Rect mark = RectOf(badge);
        EXPECT_GE(mark.Left(), box.Left()) << badge->Name();
        EXPECT_LE(mark.Right(), box.Right()) << badge->Name();
        EXPECT_LE(mark.Top(), box.Top()) << badge->Name();
    }
    EXPECT_FALSE(RectOf(dot).Overlaps(RectOf(fresh)));
    root->DestroyImmediate();
}

INSTANTIATE_TEST_SUITE_P(Cells, CellBadgesTest, ::testing::Values("RelicDisplay", "MinionDisplayIcon"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace cb::testing
