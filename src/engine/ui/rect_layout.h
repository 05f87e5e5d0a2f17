// Where a widget's rectangle sits inside its parent's: anchors, pivot, size delta and anchored
// position, the way every widget and layout describes placement. Plain math, y up.
#pragma once
#include "engine/math/rect.h"
#include "engine/math/vec2.h"

namespace engine {

struct RectSpec {
    // Fractions of the parent's rectangle; equal anchors pin a point, different ones stretch.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // Fraction of the own rectangle that sits at the anchored position and that scales and turns.
    Vec2 pivot{0.5f, 0.5f};
    // The size beyond the span of the anchors (the whole size when the anchors meet).
    Vec2 sizeDelta{100, 100};
    // Offset of the pivot from the point the anchors give it.
    Vec2 anchoredPosition{};

    // The rectangle in the parent's coordinates, given the parent's rectangle in those coordinates.
    Rect Resolve(const Rect& parent) const;
    Vec2 SizeIn(Vec2 parentSize) const;
    // Where the pivot lands in the parent's coordinates.
    Vec2 PivotIn(const Rect& parent) const;

    // Corners relative to their anchors: lower left to anchorMin, upper right to anchorMax.
    Vec2 OffsetMin() const { return anchoredPosition - sizeDelta.Scaled(pivot); }
    Vec2 OffsetMax() const { return anchoredPosition + sizeDelta.Scaled(Vec2{1, 1} - pivot); }
    void SetOffsetMin(Vec2 offset);
    void SetOffsetMax(Vec2 offset);

    // Gives the rectangle this size along one axis (0 = x, 1 = y) inside a parent of that size,
    // keeping its anchors and the pivot's place.
    void SetSizeAlong(int axis, float size, float parentSize);
    // What layouts do with their children: pins the rectangle to the parent's start edge on the axis
    // (left for x, top for y) with its near edge `inset` from it and the given size.
    void PlaceFromStartEdge(int axis, float inset, float size);

    // Anchors and pivot in one call, for the common presets.
    static RectSpec Stretched();
    static RectSpec Pinned(Vec2 anchor, Vec2 size, Vec2 position = {});

    bool operator==(const RectSpec&) const = default;
};

// Component access by axis, for code that runs once per axis.
inline float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float Axis(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace engine
