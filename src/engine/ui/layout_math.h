// The arithmetic of rows, columns and grids: what size a layout asks for given its children, and
// where each child goes given the layout's size. No nodes here; the layout components feed it.
#pragma once
#include <span>

#include "engine/math/vec2.h"
#include "engine/values/enum_names.h"

namespace engine {

// What one element asks for along one axis. Preferred is never below min.
struct AxisSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Along(int axis) const { return axis == 0 ? left + right : top + bottom; }
    // The inset from the start edge: left for x, top for y (layouts fill from the top down).
    float Start(int axis) const { return axis == 0 ? left : top; }
    bool operator==(const Padding&) const = default;
};

// Where children sit inside spare room: first word vertical, second horizontal.
CB_ENUM(ChildAlignment, uint8_t, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight)
// 0 = at the start edge (left or top), 0.5 centred, 1 at the far edge.
float AlignmentAlong(ChildAlignment alignment, int axis);

// A child as a layout sees it.
struct LayoutItem {
    AxisSizes sizes[2];
    Vec2 currentSize;  // kept when the layout does not control the size on an axis
};

// A child's place along one axis: its near edge's distance from the start edge, and its size.
struct Span {
    float inset = 0;
    float size = 0;
};

// A row (horizontal) or a column (vertical).
struct LinearLayoutSettings {
    bool vertical = false;
    Padding padding;
    float spacing = 0;
    ChildAlignment alignment = ChildAlignment::UpperLeft;
    bool controlSize[2] = {true, true};  // the layout sets its children's sizes (children fit to it)
    bool expand[2] = {false, false};     // children share spare room even without flexible sizes
};

AxisSizes MeasureLinear(const LinearLayoutSettings& settings, std::span<const LayoutItem> items, int axis);
// Places every child along the axis inside a layout of the given size; `out` has one span per item.
void PlaceLinear(const LinearLayoutSettings& settings, std::span<const LayoutItem> items, int axis,
                 float size, std::span<Span> out);

CB_ENUM(GridCorner, uint8_t, UpperLeft, UpperRight, LowerLeft, LowerRight)
CB_ENUM(GridConstraint, uint8_t, Flexible, FixedColumns, FixedRows)

struct GridLayoutSettings {
    Padding padding;
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    bool fillColumnsFirst = false;  // false: fill a row, then the next
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    ChildAlignment alignment = ChildAlignment::UpperLeft;
};

// `width` is the grid's own width, which decides the number of columns of a flexible grid.
AxisSizes MeasureGrid(const GridLayoutSettings& settings, int count, int axis, float width);
// Cell rectangles' near edges from the grid's left and top edges, one per child; cells are all cellSize.
void PlaceGrid(const GridLayoutSettings& settings, int count, Vec2 size, std::span<Vec2> insets);

}  // namespace engine
