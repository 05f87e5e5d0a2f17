// How a scroll view's content moves: follows a drag, stretches like rubber past its edges, coasts
// with inertia after a fling and springs back. Plain math on the content's position; the scroll
// view component feeds it the view and content rectangles every frame.
#pragma once
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/values/enum_names.h"

namespace engine {

CB_ENUM(ScrollMovement, uint8_t, Unrestricted, Elastic, Clamped)

struct ScrollSettings {
    ScrollMovement movement = ScrollMovement::Elastic;
    float elasticity = 0.1f;  // seconds to spring back from past an edge
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second of coasting
    bool scrolls[2] = {false, true};  // horizontal, vertical
};

namespace scroll_math {
// How far content moves for a pull of `overStretch` past its edge in a view of `viewSize`: the
// further it is pulled, the less it gives, and it never passes the view's size.
float RubberBand(float overStretch, float viewSize);
// Critically damped approach to `target`; `velocity` carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
// The move along one axis that brings content spanning [contentMin, contentMax] back over the
// view [viewMin, viewMax]; content smaller than the view is kept at the view's start (top or left).
float EdgeOffset(float contentMin, float contentMax, float viewMin, float viewMax, bool startAtMax);
}  // namespace scroll_math

class ScrollMotion {
public:
    ScrollSettings settings;
    Vec2 velocity;

    bool Dragging() const { return dragging_; }
    void BeginDrag(Vec2 pointer, Vec2 contentPosition);
    // The content position for the pointer now at `pointer`. `contentAtZero` is the content's
    // rectangle in the view's coordinates when its position is zero.
    Vec2 Drag(Vec2 pointer, const Rect& view, const Rect& contentAtZero);
    void EndDrag() { dragging_ = false; }
    // One frame: while dragging this only measures the speed; otherwise it coasts and springs back.
    Vec2 Step(float dt, Vec2 position, const Rect& view, const Rect& contentAtZero);
    // How far the content at `position` lies past the edges it must cover (zero when in range).
    Vec2 Overshoot(Vec2 position, const Rect& view, const Rect& contentAtZero) const;
    void Stop() { velocity = {}; }

    // 0 to 1 along an axis: 0 is the left or bottom end, 1 the right or top.
    static float Normalized(int axis, Vec2 position, const Rect& view, const Rect& contentAtZero);
    // The content position (along that axis) that shows the given normalized position.
    static float PositionFor(int axis, float normalized, const Rect& view, const Rect& contentAtZero);

private:
    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 previousPosition_;
    bool hasPrevious_ = false;
};

}  // namespace engine
