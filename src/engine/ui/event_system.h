// Turns raw touches into widget events: finds what lies under a pointer through the canvases from
// front to back (groups that don't block let touches through, masks clip them), and sends down,
// up, click, drag and scroll to the nearest widget that handles each. Also holds the keyboard
// focus for text input, and answers whether a widget can be tapped where it stands.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/platform/input_event.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class Canvas;
class Node;

// A widget that takes typed text and keys while it has the focus.
class KeyboardHandler {
public:
    virtual ~KeyboardHandler() = default;
    virtual void OnTextTyped(const std::string& text) = 0;
    virtual void OnKey(Key key, uint8_t modifiers) = 0;
    virtual void OnFocusChanged(bool focused) = 0;
};

class EventSystem {
public:
    // Canvas units a press must travel before it becomes a drag.
    static constexpr float kDefaultDragThreshold = 24;

    static EventSystem& Get();

    // The platform's events for this frame; handled in the frame's input step.
    void Queue(const InputEvent& event) { queued_.push_back(event); }
    void ProcessQueued();
    void Handle(const InputEvent& event);

    struct Hit {
        Node* node = nullptr;
        Canvas* canvas = nullptr;
    };
    // The frontmost touch target at a canvas point.
    Hit Raycast(Vec2 canvasPoint) const;
    // Every touch target at a canvas point, front to back (a drop that looks under what it carries).
    std::vector<Hit> RaycastAll(Vec2 canvasPoint) const;

    struct TapCheck {
        bool tappable = false;
        std::string reason;  // why not: hidden, off the canvas, covered by ...
        Ref<Node> cover;     // what a touch at its centre would reach instead
    };
    // Whether a touch at the centre of `node` would reach it (or something inside it).
    TapCheck CheckTap(const Node* node) const;

    // Keyboard focus; the component must be a KeyboardHandler. Null clears it.
    void SetFocus(Component* handler);
    Component* Focus() const { return focus_.Get(); }
    // Asked to start (true) or stop the system's text input when the focus moves to or from a field.
    std::function<void(bool)> onTextInputWanted;
    // The way back (Escape on a desktop, a phone's back key), when no field holds the keyboard: a
    // field takes Escape itself, to let its text go.
    Signal<> onBack;

    float dragThreshold = kDefaultDragThreshold;
    // Drops every press in progress (scene changes, tests).
    void Reset();
    // Counts pointer presses and key presses as they are handled, so that a widget can tell
    // whether anything went down since it last looked (a bubble that any touch dismisses).
    uint64_t PressCount() const { return pressCount_; }

private:
    uint64_t pressCount_ = 0;
    struct PointerState {
        PointerEvent event;
        Ref<Component> press;  // took the down (or, failing that, would take the click)
        Ref<Component> drag;
        Ref<Component> hover;
        // Where the pressed widget stood when pressed, and its screen (the node under its canvas
        // that holds it): a widget that moves or shrinks under a still finger (a popup growing
        // in, a button's press feedback) still takes a release there, on its screen, as its click.
        Rect pressRect;
        Ref<Node> pressScreen;
        bool upSent = false;
    };

    void PointerDown(int pointer, Vec2 position);
    void PointerMove(int pointer, Vec2 position, bool pressed);
    void PointerUp(int pointer, Vec2 position, bool cancelled);
    bool ReleasedAsClick(const PointerState& state, Vec2 position) const;
    void Wheel(Vec2 position, Vec2 steps);
    void ReleaseHeldPresses(Node* moved, int except);
    void Hover(PointerState& state, Node* over);

    std::vector<InputEvent> queued_;
    std::map<int, PointerState> pointers_;
    Ref<Component> focus_;
    uint32_t resets_ = 0;
};

// "Canvas/Popup/Panel/Close": names from the root, for messages and the driver.
std::string NodePath(const Node* node);

}  // namespace engine
