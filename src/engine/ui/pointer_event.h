// A touch (or the mouse, pointer 0) as widgets receive it, and the interface of components that
// react to one. The event system finds the widget under the pointer and calls these in order:
// down, then either click on release over the same widget, or begin drag, drag, end drag.
#pragma once
#include "engine/math/vec2.h"
#include "engine/object/ref.h"

namespace engine {

class Node;

struct PointerEvent {
    int pointer = 0;
    Vec2 position;       // canvas units, y up
    Vec2 delta;          // since the last event of this pointer
    Vec2 pressPosition;  // where it went down
    Vec2 scroll;         // wheel steps, for OnScroll
    Ref<Node> pressed;   // the widget that took the press
    Ref<Node> dragged;   // the widget that took the drag
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
};

// Override what the widget reacts to; the rest stay no-ops. A node's handlers are found on the hit
// node or its nearest ancestor that handles that kind of event.
class PointerHandler {
public:
    enum Handles : unsigned {
        kDown = 1,
        kUp = 2,
        kClick = 4,
        kEnter = 8,
        kExit = 16,
        kDrag = 32,  // begin, drag and end together
        kScroll = 64,
    };
    virtual ~PointerHandler() = default;
    // Which of the calls below this handler wants.
    virtual unsigned HandledEvents() const = 0;

    virtual void OnPointerDown(PointerEvent&) {}
    // The press may become this handler's drag (a finger put on a row of a moving list).
    virtual void OnPotentialDrag(PointerEvent&) {}
    virtual void OnPointerUp(PointerEvent&) {}
    virtual void OnPointerClick(PointerEvent&) {}
    virtual void OnPointerEnter(PointerEvent&) {}
    virtual void OnPointerExit(PointerEvent&) {}
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent&) {}
    virtual void OnEndDrag(PointerEvent&) {}
    virtual void OnScroll(PointerEvent&) {}
};

}  // namespace engine
