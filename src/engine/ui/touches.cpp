/*
 * Keeps one shared record of the pointers for code that polls it during a frame. BeginFrame ages
 * what the last frame left, Record then applies the new events, and the getters read the result;
 * run later, BeginFrame would wipe the presses just recorded. Pointer 0 drives the mouse fields
 * and also has an entry in the list, which Fingers leaves out.
 */
#include "engine/ui/touches.h"

#include <algorithm>

#include "engine/app/frame_phase.h"

namespace engine {

namespace {

struct State {
    std::vector<Touch> pointers;  // in the order they came down
    Vec2 mouse;
    bool mouseHeld = false;
    bool mouseDown = false;
    bool mouseUp = false;
    bool mouseOverUi = false;
};

// Built on first use, so it does not depend on the order in which static objects are initialized.
State& TheState() {
    static State state;
    return state;
}

// The result points into the vector and is good only until an entry is added or erased.
Touch* Find(int pointer) {
    for (Touch& t : TheState().pointers)
        if (t.pointer == pointer) return &t;
    return nullptr;
}

// Before the platform's events are pumped in.
constexpr int kBeginOrder = -20;
const PhaseRegistration kBegin(Phase::Input, "touch phases", &Touches::BeginFrame, kBeginOrder);

}  // namespace

std::vector<Touch> Touches::Fingers() {
    std::vector<Touch> out;
    for (const Touch& t : TheState().pointers)
        if (t.pointer != 0) out.push_back(t);
    return out;
}

Vec2 Touches::MousePosition() { return TheState().mouse; }
bool Touches::MouseHeld() { return TheState().mouseHeld; }
bool Touches::MouseDownThisFrame() { return TheState().mouseDown; }
bool Touches::MouseUpThisFrame() { return TheState().mouseUp; }
bool Touches::MouseOverUi() { return TheState().mouseOverUi; }

void Touches::Record(const InputEvent& event, bool overUi) {
    State& state = TheState();
    if (event.pointer == 0) {
        state.mouse = event.canvas;
        state.mouseOverUi = overUi;
        if (event.type == InputEventType::PointerDown) {
            state.mouseHeld = true;
            state.mouseDown = true;
        } else if (event.type == InputEventType::PointerUp || event.type == InputEventType::PointerCancel) {
            // A release without a recorded press reports nothing. A press and release within one
            // frame leave both `mouseDown` and `mouseUp` set.
            if (state.mouseHeld) state.mouseUp = true;
            state.mouseHeld = false;
        }
    }
    Touch* touch = Find(event.pointer);
    switch (event.type) {
        case InputEventType::PointerDown:
            // A pointer already listed starts anew in its old place instead of being listed twice,
            // as when it lifts and lands again within a frame.
            if (!touch) {
                state.pointers.push_back({event.pointer, TouchPhase::Began, event.canvas, overUi});
                return;
            }
            *touch = {event.pointer, TouchPhase::Began, event.canvas, overUi};
            break;
        case InputEventType::PointerMove:
            // Hovering does not touch the list; the mouse position was already updated above.
            if (!touch || !event.pressed) return;
            touch->canvas = event.canvas;
            touch->overUi = overUi;
            // Began outlasts moves in the same frame, so polling code does not miss the start.
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
            break;
        case InputEventType::PointerUp:
        case InputEventType::PointerCancel:
            if (!touch) return;
            touch->canvas = event.canvas;
            touch->overUi = overUi;
            // The entry stays until the next BeginFrame so that the end can be read. A tap that
            // starts and ends in one frame shows only its end.
            touch->phase = event.type == InputEventType::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            break;
        default:
            break;
    }
}

void Touches::BeginFrame() {
    State& state = TheState();
    // Finished touches must go before the phases are reset, or they would turn Stationary and stay
    // listed.
    std::erase_if(state.pointers, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : state.pointers) t.phase = TouchPhase::Stationary;
    // `mouseHeld` is kept, since a hold spans frames.
    state.mouseDown = false;
    state.mouseUp = false;
}

// Held pointers are forgotten as well; their later moves and releases find no entry and leave the
// list alone.
void Touches::Reset() { TheState() = State{}; }

}  // namespace engine
