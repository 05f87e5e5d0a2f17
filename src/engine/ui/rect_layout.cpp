/*
 * Converts between anchor-based placement and actual rectangles. Resolving finds the size and the
 * pivot's place, then steps back from the pivot to the lower left corner; the setters solve the
 * same relations backwards.
 */
#include "engine/ui/rect_layout.h"

namespace engine {

Vec2 RectSpec::SizeIn(Vec2 parentSize) const {
    return (anchorMax - anchorMin).Scaled(parentSize) + sizeDelta;
}

Vec2 RectSpec::PivotIn(const Rect& parent) const {
    Vec2 lo = parent.Min() + anchorMin.Scaled(parent.Size());
    Vec2 hi = parent.Min() + anchorMax.Scaled(parent.Size());
    Vec2 reference{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    return reference + anchoredPosition;
}

Rect RectSpec::Resolve(const Rect& parent) const {
    Vec2 size = SizeIn(parent.Size());
    Vec2 at = PivotIn(parent) - size.Scaled(pivot);
    return {at.x, at.y, size.x, size.y};
}

// Moves only the lower left corner: with pivot 0.5, a change of 10 shrinks the size by 10 and
// shifts the position by 5, leaving OffsetMax as it was.
void RectSpec::SetOffsetMin(Vec2 offset) {
    Vec2 change = offset - OffsetMin();
    sizeDelta -= change;
    anchoredPosition += change.Scaled(Vec2{1, 1} - pivot);
}

void RectSpec::SetOffsetMax(Vec2 offset) {
    Vec2 change = offset - OffsetMax();
    sizeDelta += change;
    anchoredPosition += change.Scaled(pivot);
}

void RectSpec::SetSizeAlong(int axis, float size, float parentSize) {
    // Anchors 0.25 and 0.75 in a parent of 200 span 100, so size 150 stores a delta of 50.
    float span = (Axis(anchorMax, axis) - Axis(anchorMin, axis)) * parentSize;
    Axis(sizeDelta, axis) = size - span;
}

void RectSpec::PlaceFromStartEdge(int axis, float inset, float size) {
    // y is up, so the start edge of the vertical axis is the parent's top.
    float anchor = axis == 0 ? 0.f : 1.f;
    Axis(anchorMin, axis) = anchor;
    Axis(anchorMax, axis) = anchor;
    Axis(sizeDelta, axis) = size;
    float p = Axis(pivot, axis);
    // Inset 10, size 40 and pivot 0.5 put the pivot 30 below the top.
    Axis(anchoredPosition, axis) = axis == 0 ? inset + size * p : -inset - size * (1 - p);
}

RectSpec RectSpec::Stretched() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }

RectSpec RectSpec::Pinned(Vec2 anchor, Vec2 size, Vec2 position) {
    return {anchor, anchor, anchor, size, position};
}

}  // namespace engine
