// The rectangle of a widget: where it sits in its parent's rectangle (a RectSpec) and, once the
// layout step has run, its rectangle in its own node's coordinates, with the pivot at the origin.
// Every node of a canvas has one; the layout step places the node at its pivot.
#pragma once
#include <array>

#include "engine/math/rect.h"
#include "engine/scene/component.h"
#include "engine/ui/layout_math.h"
#include "engine/ui/rect_layout.h"

namespace engine {

class RectTransform : public Component {
public:
    RectSpec spec = RectSpec::Stretched();

    // The rectangle in this node's own coordinates (pivot at the origin), as of the last layout.
    const Rect& LocalRect() const { return rect_; }
    Vec2 Size() const { return rect_.Size(); }
    // The four corners in world (canvas) coordinates: bottom left, top left, top right, bottom right.
    std::array<Vec2, 4> WorldCorners() const;
    // The box around the world corners.
    Rect WorldRect() const;
    bool ContainsWorldPoint(Vec2 world) const;

    // Shorthands that change the layout values; the layout step applies them.
    void SetAnchors(Vec2 min, Vec2 max) { spec.anchorMin = min, spec.anchorMax = max; }
    void SetPivot(Vec2 pivot) { spec.pivot = pivot; }
    void SetSizeDelta(Vec2 size) { spec.sizeDelta = size; }
    void SetAnchoredPosition(Vec2 position) { spec.anchoredPosition = position; }
    Vec2 AnchoredPosition() const { return spec.anchoredPosition; }
    // Gives the rectangle this size along an axis, whatever its anchors, and applies it at once.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Recomputes this rectangle from its parent's (as the layout step does) and places the node.
    void Apply();
    // The rectangle of the parent this one resolves in: the parent's, or the canvas when none.
    Rect ParentRect() const;

    // The same, in a parent rectangle that the caller already holds. The layout step knows each
    // node's parent: finding it again, six to eight times a node a frame, was a fifth of a frame.
    void ApplyIn(const Rect& parent);
    void SetSizeWithCurrentAnchorsIn(int axis, float size, const Rect& parent);
    // What a child of `parent` resolves in: its rectangle, or the canvas for none.
    static Rect AreaOf(const RectTransform* parent);

    // What layouts last measured for this node along each axis.
    const AxisSizes& Measured(int axis) const { return measured_[axis]; }
    void SetMeasured(int axis, const AxisSizes& sizes) { measured_[axis] = sizes; }

    template <typename V>
    void VisitFields(V&& visit) {
        visit("anchorMin", spec.anchorMin);
        visit("anchorMax", spec.anchorMax);
        visit("pivot", spec.pivot);
        visit("size", spec.sizeDelta);
        visit("pos", spec.anchoredPosition);
    }

private:
    Rect rect_;
    AxisSizes measured_[2];
};

}  // namespace engine
