/*
 * Maps between a value, a 0 to 1 fraction and a pointer position. A press or drag goes through
 * SetFromPointer and SetNormalized into SetValue, which limits, stores, shows and announces the
 * value. Reversal is applied at both ends, in SetFromPointer and ShowValue, so the stored value
 * does not depend on it.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/values/numeric.h"

namespace engine {

REGISTER_COMPONENT(Slider, "targetGraphic", "fill", "handle");

void Slider::Awake() {
    Selectable::Awake();
    SetValue(value, false);
    ShowValue();
}

float Slider::Normalized() const {
    // Equal bounds would divide by zero below.
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalized(float t, bool notify) { SetValue(minValue + (maxValue - minValue) * t, notify); }

void Slider::SetValue(float v, bool notify) {
    // The bounds may be given in falling order, but std::clamp needs them sorted. With min 10 and
    // max 0, a value of 7.5 normalizes to 0.25.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp and then count as a change on every call.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = RoundHalfEven(v);
    bool changed = v != value;
    value = v;
    ShowValue();
    if (changed && notify) {
        ObjectPin pin(this);
        onValueChanged.Emit(value);
    }
}

void Slider::ShowValue() {
    int axis = AxisIndex();
    float t = Normalized();
    if (RectTransform* f = fill.Get()) {
        Vec2 lo = f->spec.anchorMin, hi = f->spec.anchorMax;
        // At t = 0.3 a reversed fill spans 0.7 to 1, and the handle below sits at 0.7.
        Axis(lo, axis) = Reversed() ? 1 - t : 0;
        Axis(hi, axis) = Reversed() ? 1 : t;
        f->SetAnchors(lo, hi);
    }
    if (RectTransform* h = handle.Get()) {
        Vec2 lo = h->spec.anchorMin, hi = h->spec.anchorMax;
        Axis(lo, axis) = Axis(hi, axis) = Reversed() ? 1 - t : t;
        h->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(Vec2 canvasPoint) {
    auto* rect = GetNode()->GetComponent<RectTransform>();
    if (!rect || !IsInteractable()) return;
    int axis = AxisIndex();
    Vec2 local = GetNode()->InverseTransformPoint(canvasPoint);
    const Rect& r = rect->LocalRect();
    float length = Axis(r.Size(), axis);
    if (length <= 0) return;
    // With a minimum of -100 and a length of 200, a local -50 gives 0.25, or 0.75 when reversed.
    // Clamping holds the end value while the pointer is beyond the slider.
    float t = std::clamp((Axis(local, axis) - Axis(r.Min(), axis)) / length, 0.f, 1.f);
    SetNormalized(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEvent& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEvent& e) { SetFromPointer(e.position); }

}  // namespace engine
