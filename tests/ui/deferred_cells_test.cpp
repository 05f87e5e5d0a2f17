// A long grid whose cells get their widgets as they come into view: what is built at first, while
// scrolling, for hidden cells and on demand, and that a cell built after the layout is placed in
// the same frame.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_text.h"
#include "ui/widgets/built_on_demand.h"
#include "ui/widgets/deferred_cells.h"
#include "ui/widgets/item_display_component.h"
#include "ui_fixture.h"

namespace cb {
namespace {

// A viewport five cells tall over a grid of six columns of 200 by 200 cells.
constexpr const char* kGrid = R"(<Canvas>
  <ScrollView name="List" anchors="center" size="1200 1000" horizontal="false">
    <Mask ref="viewport" anchors="stretch">
      <Column ref="content" anchors="top" fitHeight="true" controlWidth="true" expandWidth="true" controlHeight="true">
        <Grid name="Rows" cellSize="200 200" constraint="FixedColumns" count="6" component="SizeFitter DeferredCells"
              vertical="Preferred" margin="100"/>
      </Column>
    </Mask>
  </ScrollView>
</Canvas>)";

constexpr int kColumns = 6;
constexpr int kRows = 100;

class DeferredCellsTest : public testing::UITest {
protected:
    DeferredCellsTest() {
        AddScreen("DeferredGrid", kGrid);
        AddScreen("DeferredTile", R"(<Image name="Tile" size="200 200"/>)");
        canvas_ = engine::TemplateLibrary::Main().Instantiate("DeferredGrid", nullptr);
        cells_ = canvas_->FindDescendant("Rows")->GetComponent<DeferredCells>();
        cells_->Reset("DeferredTile", [this](size_t index, engine::Node&) { filled_.push_back(index); });
        for (int i = 0; i < kColumns * kRows; ++i) places_.push_back(cells_->Add());
    }
    int Built() const {
        int built = 0;
        for (size_t i = 0; i < cells_->Count(); ++i) built += cells_->BuiltWidget(i) != nullptr;
        return built;
    }
    bool BuiltRow(int row) const {
        for (int column = 0; column < kColumns; ++column)
            if (!cells_->BuiltWidget(static_cast<size_t>(row * kColumns + column))) return false;
        return true;
    }

    // Every place made anew, for a set reset to another template.
    void AddPlacesAgain() {
        for (engine::Node*& place : places_) {
            place->SetActive(false);
            place->Destroy();
            place = cells_->Add();
        }
    }

    engine::Node* canvas_ = nullptr;
    DeferredCells* cells_ = nullptr;
    std::vector<engine::Node*> places_;
    std::vector<size_t> filled_;
};

TEST_F(DeferredCellsTest, OnlyTheCellsInSightAreBuiltAndEachIsPlacedInTheFrameThatBuildsIt) {
    Frames(1);
    // Five rows fill the view; the sixth starts inside the margin below it.
    EXPECT_EQ(Built(), 6 * kColumns);
    EXPECT_TRUE(BuiltRow(5));
    EXPECT_FALSE(cells_->BuiltWidget(6 * kColumns));
    ASSERT_EQ(filled_.size(), 6u * kColumns);
    EXPECT_EQ(filled_.front(), 0u);
    engine::Node* first = cells_->BuiltWidget(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Parent(), places_[0]);
    const engine::Rect widget = first->GetComponent<engine::RectTransform>()->WorldRect();
    const engine::Rect place = places_[0]->GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_EQ(widget, place) << "a widget built after the layout waited a frame for its place";
    EXPECT_EQ(widget.w, 200);

    // Forty rows down, the rows in view and in the margins are built, and the first ones kept.
    auto* content = canvas_->FindDescendant("List")->GetComponent<engine::ScrollView>()->content.Get();
    content->SetAnchoredPosition({0, 40 * 200});
    Frames(1);
    EXPECT_TRUE(BuiltRow(39));
    EXPECT_TRUE(BuiltRow(45));
    EXPECT_FALSE(cells_->BuiltWidget(39 * kColumns - 1)) << "the rows scrolled past are never built";
    EXPECT_FALSE(cells_->BuiltWidget(46 * kColumns));
    EXPECT_TRUE(BuiltRow(0));
    EXPECT_EQ(Built(), 13 * kColumns);
    Frames(3);
    EXPECT_EQ(filled_.size(), 13u * kColumns) << "each cell is filled once";
}

TEST_F(DeferredCellsTest, HiddenCellsWaitAndACellAskedForIsBuiltAtOnce) {
    for (int i = 0; i < kColumns * 50; ++i) places_[i]->SetActive(false);
    Frames(2);
    // The hidden cells take no place, so rows 50 to 55 now fill the view.
    EXPECT_FALSE(cells_->BuiltWidget(0));
    EXPECT_TRUE(BuiltRow(50));
    EXPECT_TRUE(BuiltRow(55));
    EXPECT_EQ(Built(), 6 * kColumns);

    const size_t far = kColumns * kRows - 1;
    EXPECT_EQ(cells_->IndexOf(places_[far]), static_cast<int>(far));
    engine::Node* asked = cells_->Widget(places_[far]);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(cells_->BuiltWidget(far), asked);
    EXPECT_EQ(filled_.back(), far);
    EXPECT_EQ(cells_->Widget(far), asked) << "asking again builds nothing new";
    engine::Node* added = cells_->Add();
    EXPECT_EQ(cells_->IndexOf(added), static_cast<int>(far) + 1) << "a cell added after a look-up is found";

    cells_->Reset("DeferredTile", {});
    EXPECT_EQ(cells_->IndexOf(places_[far]), -1) << "a reset forgets the set before";
}

// The cells that come into view together are copies of the first, made before anything fills it:
// each keeps its own parts, and what one cell's fill writes stays in that cell.
TEST_F(DeferredCellsTest, CellsBuiltTogetherEachHoldTheirOwnPartsAndTheirOwnFill) {
    AddScreen("DeferredScrollTile", R"(<ScrollView name="Tile" size="200 200" horizontal="false">
        <Mask ref="viewport" anchors="stretch"><Text ref="content" name="Label" text="unfilled" literal="true"/></Mask>
      </ScrollView>)");
    // Only the even cells are written to: an odd one shows what a cell is before its fill.
    cells_->Reset("DeferredScrollTile", [](size_t index, engine::Node& widget) {
        if (index % 2 == 0)
            widget.FindDescendant("Label")->GetComponent<engine::UiText>()->SetText(std::to_string(index));
    });
    AddPlacesAgain();
    Frames(1);
    ASSERT_EQ(Built(), 6 * kColumns);
    for (size_t i = 0; i < 6 * kColumns; ++i) {
        engine::Node* widget = cells_->BuiltWidget(i);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->Parent(), places_[i]);
        const engine::RectTransform* viewport = widget->GetComponent<engine::ScrollView>()->viewport.Get();
        ASSERT_NE(viewport, nullptr);
        EXPECT_TRUE(viewport->GetNode()->IsChildOf(widget)) << "cell " << i << " points into another cell";
        EXPECT_EQ(widget->FindDescendant("Label")->GetComponent<engine::UiText>()->text,
                  i % 2 == 0 ? std::to_string(i) : "unfilled");
    }
}

// A cell that wires itself as it wakes (the item cell's button calls its own component) is wired
// once, to itself: a copy made of a woken cell took the first one's wiring as well as its own, so
// that every other cell answered a click twice.
TEST_F(DeferredCellsTest, CellsBuiltTogetherAnswerAClickOnceEach) {
    std::vector<int> clicks;
    cells_->Reset("ItemCell", [this, &clicks](size_t index, engine::Node& widget) {
        widget.GetComponent<ItemDisplayComponent>()->OnItemClicked.Connect(canvas_, [&clicks, index] {
            if (clicks.size() <= index) clicks.resize(index + 1);
            ++clicks[index];
        });
    });
    AddPlacesAgain();
    Frames(1);
    ASSERT_EQ(Built(), 6 * kColumns);
    for (size_t i = 0; i < 6 * kColumns; ++i)
        cells_->BuiltWidget(i)->FindDescendant("Cell")->GetComponent<engine::Button>()->onClick.Emit();
    EXPECT_EQ(clicks, std::vector<int>(6 * kColumns, 1));
}

// A list whose rows are named in paths: the rows stand in their own places under their own names.
constexpr const char* kList = R"(<Canvas>
  <ScrollView name="Scroll" anchors="center" size="800 1000" horizontal="false">
    <Mask ref="viewport" anchors="stretch">
      <Column ref="content" anchors="top" fitHeight="true" controlWidth="true" expandWidth="true" controlHeight="true">
        <Column name="List" component="DeferredCells" fitHeight="true" gap="20" controlWidth="true" controlHeight="true"
                expandWidth="true" expandHeight="false" margin="0"/>
      </Column>
    </Mask>
  </ScrollView>
</Canvas>)";

class DeferredRowsTest : public testing::UITest {
protected:
    static constexpr int kCount = 40;
    static constexpr float kRowHeight = 230, kGap = 20;

    DeferredRowsTest() {
        AddScreen("DeferredList", kList);
        AddScreen("DeferredRow", R"(<Node component="LayoutElement" size="0 230" preferredHeight="230">
            <Image name="Badge" size="50 50"/></Node>)");
        canvas_ = engine::TemplateLibrary::Main().Instantiate("DeferredList", nullptr);
        list_ = canvas_->FindDescendant("List");
        cells_ = list_->GetComponent<DeferredCells>();
        cells_->ResetInPlace("DeferredRow",
                             [this](size_t index, engine::Node&) { filled_.push_back(index); });
        for (int i = 0; i < kCount; ++i) cells_->Add("Row" + std::to_string(i));
    }
    engine::Rect RectOf(const engine::Node* node) const {
        return node->GetComponent<engine::RectTransform>()->WorldRect();
    }

    engine::Node* canvas_ = nullptr;
    engine::Node* list_ = nullptr;
    DeferredCells* cells_ = nullptr;
    std::vector<size_t> filled_;
};

TEST_F(DeferredRowsTest, ARowTakesItsStandInsPlaceNameAndRectangleAndAPathBuildsIt) {
    EXPECT_EQ(filled_, std::vector<size_t>{0}) << "the first row is built with the list";
    Frames(1);
    // Four rows fill the view of 1,000; the fifth starts at its edge.
    EXPECT_EQ(filled_, (std::vector<size_t>{0, 1, 2, 3}));
    for (size_t i = 0; i < 4; ++i) {
        engine::Node* row = cells_->BuiltWidget(i);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->Parent(), list_);
        EXPECT_EQ(row->Name(), "Row" + std::to_string(i));
        EXPECT_EQ(row->SiblingIndex(), static_cast<int>(i));
        EXPECT_EQ(list_->Find("Row" + std::to_string(i) + "/Badge"), row->FindChild("Badge"));
        EXPECT_FLOAT_EQ(RectOf(cells_->BuiltWidget(0)).y - RectOf(row).y,
                        static_cast<float>(i) * (kRowHeight + kGap))
            << "row " << i << " waited a frame for its place";
    }
    const engine::Node* standIn = cells_->CellNode(30);
    ASSERT_TRUE(standIn && !cells_->BuiltWidget(30));
    const engine::Rect first = RectOf(cells_->BuiltWidget(0)), waiting = RectOf(standIn);
    EXPECT_EQ(waiting.h, kRowHeight) << "a stand-in is measured as a row";
    EXPECT_FLOAT_EQ(first.y - waiting.y, 30 * (kRowHeight + kGap));

    // A look-up that names what row 30 holds builds it where its stand-in stood.
    engine::Node& row = BuiltOnDemand::Built(*list_->FindChild("Row30"));
    EXPECT_EQ(&row, cells_->BuiltWidget(30));
    EXPECT_EQ(cells_->IndexOf(&row), 30) << "a row that took its stand-in's place is found by itself";
    EXPECT_EQ(row.Name(), "Row30");
    EXPECT_EQ(row.SiblingIndex(), 30);
    EXPECT_EQ(RectOf(&row), waiting) << "a row built after the layout waited a frame for its place";
    EXPECT_EQ(list_->FindChild("Row30"), &row);
    Frames(1);
    EXPECT_EQ(list_->ChildCount(), static_cast<size_t>(kCount)) << "the stand-in went";
    EXPECT_EQ(filled_.size(), 5u);

    BuiltOnDemand::BuildAllBelow(*canvas_);
    EXPECT_EQ(filled_.size(), static_cast<size_t>(kCount)) << "each row is filled once";
    Frames(1);
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(list_->Child(static_cast<size_t>(i))->Name(), "Row" + std::to_string(i));
}

}  // namespace
}  // namespace cb
