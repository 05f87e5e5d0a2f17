/*
 * Turns pointer events and frame ticks into moves of the content's anchored position. The paths
 * that move content first ask Bounds for the two rectangles in viewport coordinates, get a
 * position from the ScrollMotion or check one against it, and write it through MoveContent.
 * OnBeginDrag records the start that OnDrag measures from; LateUpdate then coasts or springs back
 * and tells listeners once per frame of a changed normalized position.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

REGISTER_COMPONENT(ScrollView, "viewport");

RectTransform* ScrollView::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetNode()->GetComponent<RectTransform>();
}

Vec2 ScrollView::ToView(Vec2 canvasPoint) const {
    RectTransform* view = View();
    return view ? view->GetNode()->InverseTransformPoint(canvasPoint) : canvasPoint;
}

// False when either rectangle is absent. Callers dereference `content` without a check of their
// own after a true result.
bool ScrollView::Bounds(Rect& view, Rect& contentAtZero) const {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!v || !c) return false;
    view = v->LocalRect();
    // The content's corners in the viewport's coordinates.
    auto corners = c->WorldCorners();
    // Both bounds start from a real corner rather than from zero, which would wrongly join the box
    // when the content lies wholly to one side.
    Vec2 lo = ToView(corners[0]), hi = lo;
    for (Vec2 p : corners) {
        Vec2 q = ToView(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    Vec2 position = c->AnchoredPosition();
    // Taking the position out makes the rectangle independent of scrolling: corners spanning -300
    // to 100 at position 50 give -350 to 50.
    contentAtZero = Rect::FromMinMax(lo - position, hi - position);
    return true;
}

void ScrollView::SyncSettings() {
    motion_.settings.movement = movement;
    motion_.settings.elasticity = elasticity;
    motion_.settings.inertia = inertia;
    motion_.settings.decelerationRate = decelerationRate;
    motion_.settings.scrolls[0] = horizontal;
    motion_.settings.scrolls[1] = vertical;
}

void ScrollView::MoveContent(Vec2 position) {
    RectTransform* c = content.Get();
    if (!c || c->AnchoredPosition() == position) return;
    c->SetAnchoredPosition(position);
    c->Apply();
}

Vec2 ScrollView::NormalizedPosition() const {
    Rect view, zero;
    if (!Bounds(view, zero)) return {};
    Vec2 p = content->AnchoredPosition();
    return {ScrollMotion::Normalized(0, p, view, zero), ScrollMotion::Normalized(1, p, view, zero)};
}

void ScrollView::SetNormalizedPosition(int axis, float value) {
    Rect view, zero;
    if (!Bounds(view, zero)) return;
    Vec2 p = content->AnchoredPosition();
    Axis(p, axis) = ScrollMotion::PositionFor(axis, std::clamp(value, 0.f, 1.f), view, zero);
    // Leftover speed would carry the content off the position just set at the next LateUpdate.
    motion_.Stop();
    MoveContent(p);
}

void ScrollView::OnBeginDrag(PointerEvent& e) {
    if (!content) return;
    SyncSettings();
    // From where the finger went down, so that the content stays under it past the drag threshold.
    motion_.BeginDrag(ToView(e.pressPosition), content->AnchoredPosition());
}

void ScrollView::OnDrag(PointerEvent& e) {
    Rect view, zero;
    // A drag that began without content never reached BeginDrag, so there is no start to measure
    // from.
    if (!motion_.Dragging() || !Bounds(view, zero)) return;
    MoveContent(motion_.Drag(ToView(e.position), view, zero));
}

void ScrollView::OnScroll(PointerEvent& e) {
    Rect view, zero;
    if (!Bounds(view, zero)) return;
    SyncSettings();
    // The wheel moves the content the way a drag upwards would, and never past the ends.
    Vec2 step = e.scroll * wheelStep;
    // A view that scrolls only sideways takes the vertical wheel: one step of 120 moves x by -120.
    if (!vertical && horizontal) step = {step.y, 0};
    Vec2 p = content->AnchoredPosition() + Vec2{horizontal ? -step.x : 0, vertical ? -step.y : 0};
    p += motion_.Overshoot(p, view, zero);
    motion_.Stop();
    MoveContent(p);
}

void ScrollView::LateUpdate() {
    Rect view, zero;
    if (!Bounds(view, zero)) return;
    SyncSettings();
    MoveContent(motion_.Step(Time::UnscaledDelta(), content->AnchoredPosition(), view, zero));
    Vec2 normalized = NormalizedPosition();
    // The stored value starts at -1 on both axes, outside the normal range, so the first frame
    // with bounds reports the position.
    if (normalized != lastNormalized_) {
        lastNormalized_ = normalized;
        ObjectPin pin(this);
        onValueChanged.Emit(normalized);
    }
}

}  // namespace engine
