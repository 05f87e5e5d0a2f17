/*
 * Moves scrolled content under a drag, then lets it coast, spring back or stop at the edges.
 * BeginDrag records the starting points, Drag turns the pointer into a position, and Step, run
 * once a frame, measures speed during the drag and spends it afterwards. Both work from the
 * correction Overshoot returns. The caller holds the position and passes it in each time, along
 * with the content's rectangle as it lies at position zero.
 */
#include "engine/ui/scroll_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_layout.h"

namespace engine {

namespace {
// Below this speed, in canvas units a second, coasting stops.
constexpr float kRestSpeed = 1.f;
// How quickly the measured drag speed follows the latest frame.
constexpr float kVelocityFollowRate = 10.f;
// Only a gentle pull gives way at first; stronger pulls give less.
constexpr float kRubberStiffness = 0.55f;

Rect Shifted(const Rect& r, Vec2 by) { return {r.x + by.x, r.y + by.y, r.w, r.h}; }
}  // namespace

namespace scroll_math {

// Approaches viewSize but never reaches it, and keeps the sign: a pull of 100 in a view of 100
// shows about 35.5.
float RubberBand(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    float magnitude = (1 - 1 / (std::fabs(overStretch) * kRubberStiffness / viewSize + 1)) * viewSize;
    return overStretch < 0 ? -magnitude : magnitude;
}

// A critically damped spring; the caller must keep velocity between calls for the motion to stay
// smooth.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Polynomial approximation of exp(-x).
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0;
    }
    return result;
}

// Returns the shift that brings the content back, zero while it covers the view. Content from 20
// to 320 in a view from 0 to 100 gives -20.
float EdgeOffset(float contentMin, float contentMax, float viewMin, float viewMax, bool startAtMax) {
    float contentSize = contentMax - contentMin;
    float viewSize = viewMax - viewMin;
    if (contentSize < viewSize) {
        // Too short to scroll: rest against the start edge.
        return startAtMax ? viewMax - contentMax : viewMin - contentMin;
    }
    if (contentMin > viewMin) return viewMin - contentMin;
    if (contentMax < viewMax) return viewMax - contentMax;
    return 0;
}

}  // namespace scroll_math

// The result is the correction to add to position, so it points against the overshoot.
Vec2 ScrollMotion::Overshoot(Vec2 position, const Rect& view, const Rect& contentAtZero) const {
    Rect content = Shifted(contentAtZero, position);
    Vec2 offset;
    if (settings.movement == ScrollMovement::Unrestricted) return offset;
    if (settings.scrolls[0])
        offset.x = scroll_math::EdgeOffset(content.Left(), content.Right(), view.Left(), view.Right(), false);
    if (settings.scrolls[1])
        offset.y = scroll_math::EdgeOffset(content.Bottom(), content.Top(), view.Bottom(), view.Top(), true);
    return offset;
}

// Drag works from these two starting points, not from its last result, so rubber banding never
// compounds.
void ScrollMotion::BeginDrag(Vec2 pointer, Vec2 contentPosition) {
    dragging_ = true;
    pointerStart_ = pointer;
    contentStart_ = contentPosition;
    velocity = {};
}

Vec2 ScrollMotion::Drag(Vec2 pointer, const Rect& view, const Rect& contentAtZero) {
    Vec2 delta = pointer - pointerStart_;
    Vec2 position = contentStart_;
    for (int axis = 0; axis < 2; ++axis)
        if (settings.scrolls[axis]) Axis(position, axis) += Axis(delta, axis);
    Vec2 offset = Overshoot(position, view, contentAtZero);
    if (settings.movement == ScrollMovement::Clamped) return position + offset;
    if (settings.movement == ScrollMovement::Elastic) {
        Vec2 viewSize = view.Size();
        for (int axis = 0; axis < 2; ++axis) {
            float over = Axis(offset, axis);
            // Adding over returns to the edge; subtracting the damped stretch leaves that much
            // showing beyond it.
            if (over != 0) Axis(position, axis) += over - scroll_math::RubberBand(over, Axis(viewSize, axis));
        }
    }
    return position;
}

Vec2 ScrollMotion::Step(float dt, Vec2 position, const Rect& view, const Rect& contentAtZero) {
    if (dt <= 0) return position;
    if (dragging_) {
        // The first dragged frame has no earlier position to measure from. The flag is cleared
        // once the drag ends, so the next drag does not measure the jump between them.
        if (settings.inertia && hasPrevious_) {
            Vec2 measured = (position - previousPosition_) / dt;
            velocity = Vec2::Lerp(velocity, measured, std::min(1.f, dt * kVelocityFollowRate));
        }
        previousPosition_ = position;
        hasPrevious_ = true;
        return position;
    }
    hasPrevious_ = false;
    Vec2 offset = Overshoot(position, view, contentAtZero);
    for (int axis = 0; axis < 2; ++axis) {
        float& v = Axis(velocity, axis);
        float& p = Axis(position, axis);
        float over = Axis(offset, axis);
        // The spring takes over whatever speed coasting left in v.
        if (settings.movement == ScrollMovement::Elastic && over != 0) {
            p = scroll_math::SmoothDamp(p, p + over, v, settings.elasticity, dt);
            if (std::fabs(v) < kRestSpeed) v = 0;
        } else if (settings.inertia) {
            // The rate is the fraction of speed left after one second, whatever the frame rate:
            // 0.25 leaves half after half a second.
            v *= std::pow(settings.decelerationRate, dt);
            if (std::fabs(v) < kRestSpeed) v = 0;
            p += v * dt;
        } else {
            v = 0;
        }
    }
    if (settings.movement == ScrollMovement::Clamped) {
        // Checked again because the loop has moved the position; speed into an edge is dropped so
        // it does not keep pushing.
        Vec2 back = Overshoot(position, view, contentAtZero);
        position += back;
        if (back.x != 0) velocity.x = 0;
        if (back.y != 0) velocity.y = 0;
    }
    return position;
}

// 0 means the left or bottom edges meet, 1 the right or top ones. Content of 300 starting 50
// before a view of 100 gives 50 / 200 = 0.25; overshoot falls outside 0 to 1.
float ScrollMotion::Normalized(int axis, Vec2 position, const Rect& view, const Rect& contentAtZero) {
    Rect content = Shifted(contentAtZero, position);
    float range = Axis(content.Size(), axis) - Axis(view.Size(), axis);
    float gap = Axis(view.Min(), axis) - Axis(content.Min(), axis);
    if (range <= 0) return gap > 0.001f ? 1.f : 0.f;
    return gap / range;
}

// Inverse of Normalized along one axis when the content is larger than the view.
float ScrollMotion::PositionFor(int axis, float normalized, const Rect& view, const Rect& contentAtZero) {
    float range = Axis(contentAtZero.Size(), axis) - Axis(view.Size(), axis);
    // Too short to scroll: wherever it is asked to go, it stands where it rests, against its start
    // edge (the top, or the left), and does not spring there from the other end.
    if (range <= 0)
        return axis == 1 ? Axis(view.Max(), axis) - Axis(contentAtZero.Max(), axis)
                         : Axis(view.Min(), axis) - Axis(contentAtZero.Min(), axis);
    float wantedMin = Axis(view.Min(), axis) - normalized * std::max(range, 0.f);
    return wantedMin - Axis(contentAtZero.Min(), axis);
}

}  // namespace engine
