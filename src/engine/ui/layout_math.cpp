/*
 * Turns children's sizes into the size a row, column or grid asks for, and a given size back into
 * a place for each child. Nothing is kept between calls: each call handles one axis, 0 for x and 1
 * for y, except grid placement, which does both. Placing along a row measures it again through the
 * same child rules, so the room handed out matches what was asked for. Grid measuring and placing
 * share the column count that fits a width, so a flexible grid's height must be measured with its
 * final width. Places are insets from the left and top edges, growing rightward and downward.
 */
#include "engine/ui/layout_math.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Relies on the enumerators running row by row from zero: the remainder by 3 is the horizontal
// place, the quotient the vertical one. MiddleRight is 5, giving 2 * 0.5 = 1 on x and 1 * 0.5 =
// 0.5 on y.
float AlignmentAlong(ChildAlignment alignment, int axis) {
    int index = static_cast<int>(alignment);
    return axis == 0 ? (index % 3) * 0.5f : (index / 3) * 0.5f;
}

namespace {

float CurrentAlong(const LayoutItem& item, int axis) {
    return axis == 0 ? item.currentSize.x : item.currentSize.y;
}

// A child's sizes as this layout sees them: fixed at its current size when the layout does not
// control it, and at least flexible 1 when the layout expands children.
AxisSizes ChildSizes(const LinearLayoutSettings& s, const LayoutItem& item, int axis) {
    AxisSizes out;
    if (s.controlSize[axis]) {
        out = item.sizes[axis];
        // PlaceAlong interpolates from min up to preferred, so preferred must not lie below min.
        out.preferred = std::max(out.preferred, out.min);
    } else {
        float current = CurrentAlong(item, axis);
        // With min equal to preferred, shortage cannot shrink this child. If expand raises its
        // flexible below, only its room grows, and Placed aligns the unchanged size in it.
        out = {current, current, 0};
    }
    if (s.expand[axis]) out.flexible = std::max(out.flexible, 1.f);
    return out;
}

// True for x in a column and for y in a row.
bool AlongOtherAxis(const LinearLayoutSettings& s, int axis) { return s.vertical != (axis == 1); }

// Padding must not be in requiredWithoutPadding, since it is added here. Size 200 with padding 10
// + 10 and 100 required leaves 80; centred, the start is 10 + 40 = 50. A negative surplus moves a
// centred or far-aligned start back past the padding.
float StartOffset(const LinearLayoutSettings& s, int axis, float size, float requiredWithoutPadding) {
    float surplus = size - (requiredWithoutPadding + s.padding.Along(axis));
    return s.padding.Start(axis) + surplus * AlignmentAlong(s.alignment, axis);
}

}  // namespace

AxisSizes MeasureLinear(const LinearLayoutSettings& s, std::span<const LayoutItem> items, int axis) {
    float padding = s.padding.Along(axis);
    // Starting from the padding makes an empty layout ask for exactly that.
    AxisSizes total{padding, padding, 0};
    bool across = AlongOtherAxis(s, axis);
    for (const LayoutItem& item : items) {
        AxisSizes child = ChildSizes(s, item, axis);
        if (across) {
            // Children overlap in extent on this axis, so the largest one decides. Padding goes
            // into each candidate because the running total already contains it.
            total.min = std::max(total.min, child.min + padding);
            total.preferred = std::max(total.preferred, child.preferred + padding);
            total.flexible = std::max(total.flexible, child.flexible);
        } else {
            total.min += child.min + s.spacing;
            total.preferred += child.preferred + s.spacing;
            total.flexible += child.flexible;
        }
    }
    // The loop added a gap after every child, one too many: three children of 50 with spacing 10
    // sum to 180 and need 170. With no children there is no gap to take back.
    if (!across && !items.empty()) {
        total.min -= s.spacing;
        total.preferred -= s.spacing;
    }
    total.preferred = std::max(total.preferred, total.min);
    return total;
}

namespace {

// A child's span in the room given to it from pos: the whole room when the layout sets its size,
// else its own size aligned in that room.
Span Placed(const LinearLayoutSettings& s, const LayoutItem& item, int axis, float pos, float room) {
    if (s.controlSize[axis]) return {pos, room};
    float own = CurrentAlong(item, axis);
    return {pos + (room - own) * AlignmentAlong(s.alignment, axis), own};
}

// Across the layout's direction each child has the inner size to itself.
void PlaceAcross(const LinearLayoutSettings& s, std::span<const LayoutItem> items, int axis, float size,
                 std::span<Span> out) {
    float inner = size - s.padding.Along(axis);
    for (size_t i = 0; i < items.size(); ++i) {
        AxisSizes child = ChildSizes(s, items[i], axis);
        // A flexible child may fill the inner size, a rigid one stops at preferred, and min beats
        // both even if it overflows. With inner 80, min 30 and preferred 50, the rigid child gets
        // 50 and the flexible one 80.
        float upper = child.flexible > 0 ? size : child.preferred;
        float required = std::max(child.min, std::min(inner, upper));
        // Alignment moves a child only once: either required equals its own size and Placed adds
        // no shift, or required fills the inner size and StartOffset adds none.
        out[i] = Placed(s, items[i], axis, StartOffset(s, axis, size, required), required);
    }
}

// Along it the children follow one another: short of room they shrink from preferred toward min
// together, with room to spare the flexible ones share it, or else the row is aligned as a whole.
void PlaceAlong(const LinearLayoutSettings& s, std::span<const LayoutItem> items, int axis, float size,
                std::span<Span> out) {
    AxisSizes total = MeasureLinear(s, items, axis);
    float pos = s.padding.Start(axis);
    float flexibleShare = 0;
    float surplus = size - total.preferred;
    if (surplus > 0) {
        // Nothing can grow, so the whole row is shifted. The measured total includes padding and
        // StartOffset adds it again, hence the subtraction. Without surplus, pos stays at the
        // start padding whatever the alignment.
        if (total.flexible == 0)
            pos = StartOffset(s, axis, size, total.preferred - s.padding.Along(axis));
        else
            flexibleShare = surplus / total.flexible;
    }
    // Stays 0 when min equals preferred, which avoids dividing by zero and changes no child. For
    // totals of 100 and 200 in a size of 150 it is 0.5, so a child ranging from 20 to 60 gets 40.
    // Below the total min it clamps to 0 and the row runs past the end.
    float towardsPreferred = 0;
    if (total.min != total.preferred)
        towardsPreferred = std::clamp((size - total.min) / (total.preferred - total.min), 0.f, 1.f);

    for (size_t k = 0; k < items.size(); ++k) {
        AxisSizes child = ChildSizes(s, items[k], axis);
        float childSize = child.min + (child.preferred - child.min) * towardsPreferred;
        // The share is nonzero only when every child already has its preferred size. A surplus of
        // 90 over weights 1 and 2 adds 30 and 60.
        childSize += child.flexible * flexibleShare;
        out[k] = Placed(s, items[k], axis, pos, childSize);
        // Advances by the room given, not by the size Placed reports, so a child keeping its own
        // size still occupies its full slot.
        pos += childSize + s.spacing;
    }
}

}  // namespace

void PlaceLinear(const LinearLayoutSettings& s, std::span<const LayoutItem> items, int axis, float size,
                 std::span<Span> out) {
    if (AlongOtherAxis(s, axis))
        PlaceAcross(s, items, axis, size, out);
    else
        PlaceAlong(s, items, axis, size, out);
}

namespace {

int Ceil(float v) { return static_cast<int>(std::ceil(v)); }

// n cells have n - 1 gaps, so one gap is added to the width before dividing by cell plus gap:
// width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3. The result is at least 1, so
// callers can divide by it.
int ColumnsThatFit(const GridLayoutSettings& s, float width) {
    float cell = s.cellSize.x + s.spacing.x;
    if (cell <= 0) return 1;
    // A hair of slack so that a width computed from exactly n cells fits n.
    return std::max(1,
                    static_cast<int>(std::floor((width - s.padding.Along(0) + s.spacing.x + 0.001f) / cell)));
}

// Columns and rows for `count` cells in a grid of this size.
void CellCounts(const GridLayoutSettings& s, int count, Vec2 size, int& columns, int& rows) {
    int k = std::max(1, s.constraintCount);
    if (s.constraint == GridConstraint::FixedColumns) {
        columns = k;
        rows = count > 0 ? Ceil(float(count) / float(k)) : 0;
    } else if (s.constraint == GridConstraint::FixedRows) {
        rows = k;
        columns = count > 0 ? Ceil(float(count) / float(k)) : 0;
    } else {
        // Without a constraint both counts come from the size alone; PlaceGrid trims them to the
        // cells in use.
        columns = ColumnsThatFit(s, size.x);
        float cellY = s.cellSize.y + s.spacing.y;
        rows = cellY <= 0 ? 1
                          : std::max(1, static_cast<int>(std::floor(
                                            (size.y - s.padding.Along(1) + s.spacing.y + 0.001f) / cellY)));
    }
}

}  // namespace

AxisSizes MeasureGrid(const GridLayoutSettings& s, int count, int axis, float width) {
    int k = std::max(1, s.constraintCount);
    // Length of a run of cells with padding but no trailing gap; zero cells give the padding
    // alone.
    auto extent = [&](int cells) {
        float cell = axis == 0 ? s.cellSize.x : s.cellSize.y;
        float gap = axis == 0 ? s.spacing.x : s.spacing.y;
        return s.padding.Along(axis) + (cell + gap) * cells - (cells > 0 ? gap : 0);
    };
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (s.constraint == GridConstraint::FixedColumns) {
            minColumns = preferredColumns = k;
        } else if (s.constraint == GridConstraint::FixedRows) {
            minColumns = preferredColumns = Ceil(float(count) / float(k));
        } else {
            // Prefers a roughly square grid: 10 children ask for 4 columns, while the minimum
            // stays at one.
            preferredColumns = Ceil(std::sqrt(float(count)));
        }
        // The max matters for an empty flexible grid, whose square root gives 0 columns against a
        // minimum of 1.
        return {extent(minColumns), extent(std::max(minColumns, preferredColumns)), 0};
    }
    int rows;
    if (s.constraint == GridConstraint::FixedColumns)
        rows = Ceil(float(count) / float(k));
    else if (s.constraint == GridConstraint::FixedRows)
        rows = k;
    else
        rows = Ceil(float(count) / float(ColumnsThatFit(s, width)));
    float e = extent(rows);
    return {e, e, 0};
}

void PlaceGrid(const GridLayoutSettings& s, int count, Vec2 size, std::span<Vec2> insets) {
    int columns = 0, rows = 0;
    CellCounts(s, count, size, columns, rows);
    // Leaves insets untouched when there is nothing to place, and keeps the used counts below from
    // being zero divisors.
    if (count <= 0 || columns <= 0 || rows <= 0) return;

    // The cells actually used along each axis, for placing the block by the alignment.
    int usedColumns, usedRows;
    // The fill direction is cut to the children present, so 2 children in 5 columns are centred as
    // a block of 2. The other count is derived from it, not from the room available, so every
    // child gets a cell even when the block overflows.
    if (!s.fillColumnsFirst) {
        usedColumns = std::min(columns, count);
        usedRows = Ceil(float(count) / float(usedColumns));
    } else {
        usedRows = std::min(rows, count);
        usedColumns = Ceil(float(count) / float(usedRows));
    }
    Vec2 required{usedColumns * s.cellSize.x + (usedColumns - 1) * s.spacing.x,
                  usedRows * s.cellSize.y + (usedRows - 1) * s.spacing.y};
    Vec2 start{s.padding.left + (size.x - s.padding.Along(0) - required.x) * AlignmentAlong(s.alignment, 0),
               s.padding.top + (size.y - s.padding.Along(1) - required.y) * AlignmentAlong(s.alignment, 1)};

    bool fromRight = s.startCorner == GridCorner::UpperRight || s.startCorner == GridCorner::LowerRight;
    bool fromBottom = s.startCorner == GridCorner::LowerLeft || s.startCorner == GridCorner::LowerRight;
    for (int i = 0; i < count && i < static_cast<int>(insets.size()); ++i) {
        // With 3 cells per line, child 5 lands in column 2, row 1 when filling rows, and in column
        // 1, row 2 when filling columns.
        int column = s.fillColumnsFirst ? i / usedRows : i % usedColumns;
        int row = s.fillColumnsFirst ? i % usedRows : i / usedColumns;
        // Mirrors within the used block, so the corner changes the order but not where the block
        // sits.
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        insets[i] = {start.x + column * (s.cellSize.x + s.spacing.x),
                     start.y + row * (s.cellSize.y + s.spacing.y)};
    }
}

}  // namespace engine
