#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/platform/letterbox.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(RectTransform);

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    const Affine& m = GetNode()->WorldMatrix();
    return {m.Apply({rect_.Left(), rect_.Bottom()}), m.Apply({rect_.Left(), rect_.Top()}),
            m.Apply({rect_.Right(), rect_.Top()}), m.Apply({rect_.Right(), rect_.Bottom()})};
}

Rect RectTransform::WorldRect() const {
    auto c = WorldCorners();
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::FromMinMax(lo, hi);
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    Vec2 local = GetNode()->InverseTransformPoint(world);
    return rect_.Contains(local);
}

Rect RectTransform::AreaOf(const RectTransform* parent) {
    if (parent) return parent->LocalRect();
    // A root rectangle lies in the canvas: origin at the bottom left, the whole reference size.
    return {0, 0, Letterbox::kCanvasSize.x, Letterbox::kCanvasSize.y};
}

Rect RectTransform::ParentRect() const {
    Node* parent = GetNode()->Parent();
    return AreaOf(parent ? parent->GetComponent<RectTransform>() : nullptr);
}

void RectTransform::Apply() { ApplyIn(ParentRect()); }

// The size and the pivot's place, each worked out once: the layout places every rectangle four
// times a frame, and resolving the whole rectangle found the pivot a second time for nothing.
void RectTransform::ApplyIn(const Rect& parent) {
    const Vec2 size = spec.SizeIn(parent.Size());
    rect_ = {-size.x * spec.pivot.x, -size.y * spec.pivot.y, size.x, size.y};
    const Vec2 pivotAt = spec.PivotIn(parent);
    if (GetNode()->LocalPosition() != pivotAt) GetNode()->SetLocalPosition(pivotAt);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    SetSizeWithCurrentAnchorsIn(axis, size, ParentRect());
}

void RectTransform::SetSizeWithCurrentAnchorsIn(int axis, float size, const Rect& parent) {
    spec.SetSizeAlong(axis, size, Axis(parent.Size(), axis));
    ApplyIn(parent);
}

}  // namespace engine
