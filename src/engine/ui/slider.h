// A value between a minimum and a maximum, set by pressing or dragging along the slider. Its fill
// rectangle stretches from the start to the value and its handle sits at the value; either may be
// absent (a progress bar that the player does not drag is a slider that is not interactable).
#pragma once
#include "engine/signals/signal.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/values/enum_names.h"

namespace engine {

class Slider : public Selectable {
public:
    CB_MEMBER_ENUM(Direction, uint8_t, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fill;
    Ref<RectTransform> handle;
    Signal<float> onValueChanged;

    // Clamped (and rounded for whole numbers); listeners hear of a change unless `notify` is false.
    void SetValue(float v, bool notify = true);
    float Normalized() const;
    void SetNormalized(float t, bool notify = true);

    unsigned HandledEvents() const override { return kDown | kUp | kDrag; }
    void OnPointerDown(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;

    template <typename V>
    void VisitFields(V&& visit) {
        VisitSelectableFields(visit);
        visit("min", minValue);
        visit("max", maxValue);
        visit("wholeNumbers", wholeNumbers);
        visit("value", value);
        visit("direction", direction);
        visit("fill", fill);
        visit("handle", handle);
    }

private:
    void Awake() override;
    void ShowValue();
    void SetFromPointer(Vec2 canvasPoint);
    int AxisIndex() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    bool Reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
};

}  // namespace engine
