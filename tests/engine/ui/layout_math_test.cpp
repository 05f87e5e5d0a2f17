/*
 * Checks the layout arithmetic with plain numbers: linear rows and columns first, then grids. Each
 * test fills in a settings struct, measures or places a few children, and compares the result with
 * sums written out by hand. Axis 0 is horizontal and axis 1 vertical throughout, and insets count
 * from the left or top edge with padding included. The linear tests build children with Item and
 * read spans back through Place, while the grid tests pass only a cell count and a vector for the
 * positions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/layout_math.h"

using namespace engine;

namespace {

// Each axis takes minimum, preferred and flexible weight in that order. The current size is set to
// the preferred one, so a child whose size the layout doesn't control is expected to keep its
// preferred numbers.
LayoutItem Item(float minW, float prefW, float flexW, float minH, float prefH, float flexH) {
    LayoutItem item;
    item.sizes[0] = {minW, prefW, flexW};
    item.sizes[1] = {minH, prefH, flexH};
    item.currentSize = {prefW, prefH};
    return item;
}

// The output is sized before the call, one Span per item, so results are indexed in item order.
std::vector<Span> Place(const LinearLayoutSettings& s, const std::vector<LayoutItem>& items, int axis,
                        float size) {
    std::vector<Span> out(items.size());
    PlaceLinear(s, items, axis, size, out);
    return out;
}

}  // namespace

TEST(LinearLayout, AColumnSizesItselfToItsChildren) {
    LinearLayoutSettings column;
    column.vertical = true;
    column.padding = {10, 20, 30, 40};
    column.spacing = 24;
    std::vector<LayoutItem> items = {Item(0, 300, 0, 50, 100, 0), Item(0, 500, 0, 0, 60, 0),
                                     Item(0, 200, 0, 20, 80, 0)};
    AxisSizes height = MeasureLinear(column, items, 1);
    EXPECT_FLOAT_EQ(height.min, 30 + 40 + 50 + 0 + 20 + 2 * 24);
    EXPECT_FLOAT_EQ(height.preferred, 30 + 40 + 100 + 60 + 80 + 2 * 24);
    // Across the stacking direction the widest child decides, not the sum: 500 plus the horizontal
    // padding 10 + 20.
    AxisSizes width = MeasureLinear(column, items, 0);
    EXPECT_FLOAT_EQ(width.preferred, 500 + 30);

    // At its preferred height the children stack from the top with the gap between them.
    auto spans = Place(column, items, 1, height.preferred);
    EXPECT_FLOAT_EQ(spans[0].inset, 30);
    EXPECT_FLOAT_EQ(spans[1].inset, 30 + 100 + 24);
    EXPECT_FLOAT_EQ(spans[2].inset, 30 + 100 + 24 + 60 + 24);
    EXPECT_FLOAT_EQ(spans[2].size, 80);
}

TEST(LinearLayout, ChildrenFitToTheLayoutInBothDirections) {
    LinearLayoutSettings row;
    row.spacing = 10;
    std::vector<LayoutItem> items = {Item(100, 200, 1, 0, 50, 0), Item(100, 200, 3, 0, 50, 0)};

    // Spare room goes to the flexible children in proportion.
    auto wide = Place(row, items, 0, 810);
    EXPECT_FLOAT_EQ(wide[0].size, 200 + 100);
    EXPECT_FLOAT_EQ(wide[1].size, 200 + 300);
    EXPECT_FLOAT_EQ(wide[1].inset, 310);

    // Squeezed below preferred, both shrink towards their minimum together, never below it.
    auto narrow = Place(row, items, 0, 310);
    EXPECT_FLOAT_EQ(narrow[0].size, 150);
    EXPECT_FLOAT_EQ(narrow[1].size, 150);
    auto tiny = Place(row, items, 0, 50);
    EXPECT_FLOAT_EQ(tiny[0].size, 100);

    // Across the row, a flexible child fills the height; with expand every child does.
    auto heights = Place(row, {Item(0, 0, 0, 0, 50, 1), Item(0, 0, 0, 0, 50, 0)}, 1, 400);
    EXPECT_FLOAT_EQ(heights[0].size, 400);
    EXPECT_FLOAT_EQ(heights[1].size, 50);
    row.expand[1] = true;
    EXPECT_FLOAT_EQ(Place(row, {Item(0, 0, 0, 0, 50, 0)}, 1, 400)[0].size, 400);
}

TEST(LinearLayout, AlignmentPlacesTheBlockAndUncontrolledChildrenKeepTheirSize) {
    LinearLayoutSettings row;
    row.alignment = ChildAlignment::MiddleCenter;
    row.controlSize[0] = row.controlSize[1] = false;
    std::vector<LayoutItem> items = {Item(0, 100, 0, 0, 40, 0), Item(0, 100, 0, 0, 80, 0)};
    auto x = Place(row, items, 0, 1000);
    EXPECT_FLOAT_EQ(x[0].inset, 400);
    EXPECT_FLOAT_EQ(x[1].inset, 500);
    // On the cross axis each child is centred by itself: (200 - 40) / 2 = 80 and (200 - 80) / 2 =
    // 60.
    auto y = Place(row, items, 1, 200);
    EXPECT_FLOAT_EQ(y[0].inset, 80);
    EXPECT_FLOAT_EQ(y[0].size, 40);
    EXPECT_FLOAT_EQ(y[1].inset, 60);
}

TEST(GridLayout, FixedColumnsFillRowsAndMeasureTheirHeight) {
    GridLayoutSettings grid;
    grid.cellSize = {200, 250};
    grid.spacing = {24, 24};
    grid.padding = {48, 48, 10, 10};
    grid.constraint = GridConstraint::FixedColumns;
    grid.constraintCount = 4;
    EXPECT_FLOAT_EQ(MeasureGrid(grid, 7, 0, 0).preferred, 96 + 4 * 200 + 3 * 24);
    // Seven cells in four columns need two rows, hence one gap.
    EXPECT_FLOAT_EQ(MeasureGrid(grid, 7, 1, 0).preferred, 20 + 2 * 250 + 24);

    std::vector<Vec2> cells(7);
    // 968 x 544 is exactly the measured size, so alignment has no spare room to shift the cells.
    // One step is cell plus spacing: 224 across, 274 down.
    PlaceGrid(grid, 7, {968, 544}, cells);
    EXPECT_EQ(cells[0], (Vec2{48, 10}));
    EXPECT_EQ(cells[3], (Vec2{48 + 3 * 224, 10}));
    EXPECT_EQ(cells[4], (Vec2{48, 10 + 274}));

    grid.startCorner = GridCorner::LowerRight;
    PlaceGrid(grid, 7, {968, 544}, cells);
    // Filling now starts at the last column of the bottom row, yet positions are still measured
    // from the top left.
    EXPECT_EQ(cells[0], (Vec2{48 + 3 * 224, 10 + 274}));
}

TEST(GridLayout, AFlexibleGridFitsAsManyColumnsAsItsWidthHolds) {
    GridLayoutSettings grid;
    grid.cellSize = {100, 100};
    grid.spacing = {20, 20};
    // 3 cells fit in 340 (3 * 100 + 2 * 20), not 4.
    EXPECT_FLOAT_EQ(MeasureGrid(grid, 10, 1, 340).preferred, 4 * 100 + 3 * 20);
    std::vector<Vec2> cells(10);
    PlaceGrid(grid, 10, {340, 460}, cells);
    EXPECT_EQ(cells[2], (Vec2{240, 0}));
    EXPECT_EQ(cells[3], (Vec2{0, 120}));
    grid.alignment = ChildAlignment::UpperCenter;
    PlaceGrid(grid, 2, {340, 460}, cells);
    // Only the two columns in use are centred, not the three that would fit: (340 - 220) / 2 = 60.
    EXPECT_EQ(cells[0], (Vec2{60, 0}));
}
