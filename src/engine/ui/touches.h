// The pointers as the game sees them frame by frame, for code that follows a finger itself rather
// than through widgets (a dragged hero, an aimed gun): each pointer that is down or went up this
// frame, with its phase, its canvas position and whether it came down over an interface element.
// Pointer 0 is the mouse; fingers count from 1.
#pragma once
#include <vector>

#include "engine/math/vec2.h"
#include "engine/platform/input_event.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int pointer = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 canvas;          // canvas units, y up
    bool overUi = false;  // an interface element lies under it now
};

class Touches {
public:
    // The fingers of this frame (the mouse excluded), in the order they came down.
    static std::vector<Touch> Fingers();
    // The mouse: where it is, whether its button is held, went down or came up this frame.
    static Vec2 MousePosition();
    static bool MouseHeld();
    static bool MouseDownThisFrame();
    static bool MouseUpThisFrame();
    static bool MouseOverUi();
    static bool HasMouse() { return true; }

    // Fed by the event system as it handles each pointer event.
    static void Record(const InputEvent& event, bool overUi);
    // Advances the phases at the start of each frame's input step.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
