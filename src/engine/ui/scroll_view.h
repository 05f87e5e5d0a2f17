// A scroll view: a viewport that clips, and content inside it that the player drags, flings and
// pulls past its edges (it springs back). The content is a child of the viewport, usually a column
// or grid that sizes itself to its children.
#pragma once
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_motion.h"

namespace engine {

class ScrollView : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this node when not bound
    bool horizontal = false;
    bool vertical = true;
    ScrollMovement movement = ScrollMovement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float wheelStep = 120;  // canvas units per wheel step
    // The normalized position after it changed (0 to 1 on each axis; 1 is the top or right).
    Signal<Vec2> onValueChanged;

    Vec2 NormalizedPosition() const;
    // 0 is the bottom (or left) end, 1 the top (or right).
    void SetNormalizedPosition(int axis, float value);
    Vec2 Velocity() const { return motion_.velocity; }
    void SetVelocity(Vec2 velocity) { motion_.velocity = velocity; }
    void StopMovement() { motion_.Stop(); }
    bool Dragging() const { return motion_.Dragging(); }
    // The viewport's rectangle and the content's at position zero, in the viewport's coordinates.
    bool Bounds(Rect& view, Rect& contentAtZero) const;

    unsigned HandledEvents() const override { return kDown | kDrag | kScroll; }
    void OnPointerDown(PointerEvent&) override { motion_.Stop(); }
    void OnPotentialDrag(PointerEvent&) override { motion_.Stop(); }
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent&) override { motion_.EndDrag(); }
    void OnScroll(PointerEvent& e) override;

    template <typename V>
    void VisitFields(V&& visit) {
        visit("content", content);
        visit("viewport", viewport);
        visit("horizontal", horizontal);
        visit("vertical", vertical);
        visit("movement", movement);
        visit("elasticity", elasticity);
        visit("inertia", inertia);
        visit("decelerationRate", decelerationRate);
        visit("wheelStep", wheelStep);
    }

private:
    void LateUpdate() override;
    void SyncSettings();
    RectTransform* View() const;
    Vec2 ToView(Vec2 canvasPoint) const;
    void MoveContent(Vec2 position);

    ScrollMotion motion_;
    Vec2 lastNormalized_{-1, -1};
};

}  // namespace engine
