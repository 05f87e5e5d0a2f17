// The recycling grid on real frames: only visible rows live while a long list scrolls, row and
// column arithmetic, and rows that take their heights from their items.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/loop_grid_view.h"
#include "ui_fixture.h"

namespace cb {
namespace {

// Each row is 200 tall with 10 of padding below it, so row n starts at n * 210. The items are as
// wide as the view, 1200, which gives one column unless a test sets a fixed count.
constexpr const char* kList = R"(<Canvas>
  <ScrollView name="List" component="LoopGridView" anchors="center" size="1200 2000" mItemSize="1200 200" mItemPadding="0 10">
    <Mask ref="viewport">
      <Node ref="content">
        <Image name="Row" ref="LoopGridView.mItemPrefabList" color="$panel">
          <Text name="Label" style="body"/>
        </Image>
      </Node>
    </Mask>
  </ScrollView>
</Canvas>)";

class LoopGridTest : public testing::UITest {
protected:
    // The grid is found but not started here: each test calls InitGridView itself, after setting
    // the switches, callbacks and heights it needs.
    LoopGridTest() {
        AddScreen("GridList", kList);
        engine::Node* canvas = engine::TemplateLibrary::Main().Instantiate("GridList", nullptr);
        grid_ = canvas->Find("List")->GetComponent<LoopGridView>();
        Frames(1);
    }
    // Builds the callback that supplies rows. It captures the fixture, so it reads heights_ as
    // they stand when a row is asked for, and it tallies each request in asked_ by item index.
    LoopGridView::Provider Counting() {
        return [this](LoopGridView& grid, int index, int, int) {
            ++asked_[index];
            LoopGridViewItem* item = grid.NewListViewItem("Row");
            item->GetNode()->Find("Label")->GetComponent<engine::UiText>()->SetText("Row " +
                                                                                    std::to_string(index));
            // With no heights given the size stays zero. Otherwise the heights repeat by index:
            // with {40, 80, 40}, item 1 gets 80 and item 3 would get 40 again.
            item->ItemSize =
                heights_.empty() ? engine::Vec2{} : engine::Vec2{1200, heights_[index % heights_.size()]};
            return item;
        };
    }
    // Counts the content's active children named Row; inactive ones are passed over, so the result
    // is the rows in use rather than all that exist.
    int Alive() const {
        int alive = 0;
        for (engine::Node* row :
             grid_->GetNode()->GetComponent<engine::ScrollView>()->content->GetNode()->Children())
            if (row->ActiveSelf() && row->Name() == "Row") ++alive;
        return alive;
    }

    LoopGridView* grid_ = nullptr;
    std::map<int, int> asked_;
    std::vector<float> heights_;
};

TEST_F(LoopGridTest, AThousandRowsScrollWithOnlyTheVisibleOnesAlive) {
    grid_->InitGridView(1000, Counting());
    Frames(2);
    const int visible = Alive();
    EXPECT_GE(visible, 10);
    EXPECT_LE(visible, 12) << "2000 tall viewport, 210 a row, 50 of margin each side";
    auto* scroll = grid_->GetNode()->GetComponent<engine::ScrollView>();
    for (int step = 0; step < 200; ++step) {
        // Raising y moves down the list by nearly two rows a frame. After 200 steps it stands
        // 80000 further on, and 80000 / 210 puts row 380 at the top, well short of the end at
        // 207990.
        scroll->content->SetAnchoredPosition(scroll->content->AnchoredPosition() + engine::Vec2{0, 400});
        Frames(1);
        EXPECT_LE(Alive(), visible + 1);
    }
    EXPECT_GT(grid_->ShownItems().begin()->first, 300);
    // The scroll runs one way only, so no row comes back into view and a second request could only
    // be for a row already supplied.
    for (const auto& [index, count] : asked_)
        EXPECT_EQ(count, 1) << "row " << index << " was asked again while shown";

    asked_.clear();
    grid_->SetListItemCount(1000);
    Frames(1);
    EXPECT_TRUE(asked_.empty()) << "an unchanged count asks nothing";
    // asked_ is still empty here, so its size afterwards is the number of different rows the
    // refresh asked for.
    grid_->RefreshAllShownItem();
    EXPECT_EQ(asked_.size(), grid_->ShownItems().size());
    grid_->MovePanelToItemByIndex(5000);
    Frames(2);
    EXPECT_EQ(grid_->ShownItems().rbegin()->first, 999) << "past the end moves to the last item";
}

TEST_F(LoopGridTest, RowAndColumnArithmetic) {
    LoopGridViewSettingParam settings;
    settings.mFixedRowOrColumnCount = 3;
    grid_->InitGridView(10, Counting(), settings);
    EXPECT_EQ(grid_->RowCount(), 4);
    EXPECT_EQ(grid_->ColumnCount(), 3);
    EXPECT_EQ(grid_->GetRowColumnByItemIndex(7), (std::pair<int, int>{2, 1}));
    EXPECT_EQ(grid_->GetItemIndexByRowColumn(2, 1), 7);
    // Two items fill less than one row of three, so the column count drops to 2 although the fixed
    // count is still 3.
    grid_->SetListItemCount(2);
    EXPECT_EQ(grid_->RowCount(), 1);
    EXPECT_EQ(grid_->ColumnCount(), 2);
}

TEST_F(LoopGridTest, RowsTakeTheirHeightsFromTheirItems) {
    grid_->mUseItemCurrentSize = true;
    heights_ = {40, 80, 40};
    grid_->InitGridView(3, Counting());
    Frames(2);
    // 40 + 80 + 40 for the rows and 2 * 10 between them; the last row adds no padding.
    EXPECT_FLOAT_EQ(grid_->ContentSize().y, 180);
    // No frame runs before the next check, so the size must fall back to 620 within this call.
    grid_->InvalidateRowHeightCache();
    EXPECT_FLOAT_EQ(grid_->ContentSize().y, 3 * 200 + 2 * 10)
        << "the item height until rows are measured again";
}

// Let go between two rows, the list glides until the nearer row's top meets the viewport's top; a
// forced target is settled on whichever row lies nearest meanwhile.
TEST_F(LoopGridTest, ALetGoListSettlesOnTheNearestRow) {
    grid_->mItemSnapEnable = true;
    std::vector<int> nearest, settled;
    grid_->mOnSnapNearestChanged = [&](LoopGridView&, LoopGridViewItem*) {
        nearest.push_back(grid_->CurSnapNearItemIndex());
    };
    grid_->mOnSnapItemFinished = [&](LoopGridView&, LoopGridViewItem* item) {
        settled.push_back(item->ItemIndex);
    };
    grid_->InitGridView(1000, Counting());
    Frames(2);
    auto* content = grid_->GetNode()->GetComponent<engine::ScrollView>()->content.Get();
    content->SetAnchoredPosition({0, 5 * 210 + 40});
    Frames(90);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 5 * 210) << "row 5 lies 40 away, row 6 170";
    // The whole list is compared, so a finish told for row 0 at the start, or twice for row 5,
    // fails too.
    EXPECT_EQ(settled, (std::vector{5}));
    // Only the last entry matters, as the nearest row may change several times before the list
    // rests.
    EXPECT_EQ(nearest.back(), 5);

    grid_->SetSnapTargetItemIndex(9);
    Frames(150);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 9 * 210);
    // The glide passes rows 6, 7 and 8, and none of them may be told as settled.
    EXPECT_EQ(settled, (std::vector{5, 9}));

    // The last row cannot reach the top: the list settles at its end and stays there.
    grid_->SetSnapTargetItemIndex(999);
    Frames(400);
    // 1000 * 210 - 10 - 2000 = 207990, while row 999 starts at 209790, which is 1800 beyond reach.
    const float end = grid_->ContentSize().y - 2000;
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, end);
    EXPECT_EQ(settled.back(), 999);
    Frames(30);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, end) << "pushed past the end and pulled back";
}

// A settle asked to finish at once lands in the next update, rather than gliding the rest of the
// way, and tells of its item as a settle that glides does.
TEST_F(LoopGridTest, ASettleAskedToFinishAtOnceLandsInTheNextUpdate) {
    grid_->mItemSnapEnable = true;
    std::vector<int> settled;
    grid_->mOnSnapItemFinished = [&](LoopGridView&, LoopGridViewItem* item) {
        settled.push_back(item->ItemIndex);
    };
    grid_->InitGridView(1000, Counting());
    Frames(2);
    // Drops anything told while the grid started, so the final comparison sees only the forced
    // settle.
    settled.clear();
    auto* content = grid_->GetNode()->GetComponent<engine::ScrollView>()->content.Get();
    grid_->SetSnapTargetItemIndex(9);
    Frames(2);
    // If the glide had already arrived, finishing it at once would prove nothing, so the test
    // stops here.
    ASSERT_LT(content->AnchoredPosition().y, 9 * 210) << "a glide of two frames is not there yet";
    ASSERT_TRUE(grid_->IsSnapping());
    grid_->FinishSnapImmediately();
    Frames(1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 9 * 210);
    EXPECT_FALSE(grid_->IsSnapping());
    EXPECT_EQ(settled, (std::vector{9}));
}

}  // namespace
}  // namespace cb
