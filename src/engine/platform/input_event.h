// Raw input as the platform reports it, before any widget sees it: touches (the mouse is touch 0),
// the wheel, keys and typed text, focus changes and the request to quit.
#pragma once
#include <cstdint>
#include <string>

#include "engine/math/vec2.h"

namespace engine {

enum class InputEventType : uint8_t {
    PointerDown,
    PointerMove,  // also a mouse moving with no button held (pressed is then false)
    PointerUp,
    PointerCancel,  // the touch was taken away (focus lost mid-press)
    Wheel,
    KeyDown,
    KeyUp,
    Text,
    FocusLost,  // the game pauses
    FocusGained,
    Resized,
    Quit,       // the window's close button or the system asks to end
    LowMemory,  // the system is short of memory: drop caches
};

// The keys the game reacts to; anything else arrives as Unknown (typed characters come as Text).
enum class Key : uint8_t {
    Unknown,
    Escape,
    Back,
    Enter,
    Tab,
    Space,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    A,
    C,
    V,
    X,
    Z,  // with Ctrl: select all, copy, paste, cut, undo
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

enum KeyModifier : uint8_t {
    kModShift = 1,
    kModCtrl = 2,
    kModAlt = 4,
};

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    // Touches: 0 is the mouse, fingers count from 1 in the order they came down.
    int pointer = 0;
    bool pressed = false;  // for PointerMove: whether that pointer is down
    Vec2 pixel;            // window pixels, y down
    Vec2 canvas;           // canvas units, y up (see Letterbox)
    Vec2 wheel;            // scroll steps, y positive away from the player
    Key key = Key::Unknown;
    uint8_t modifiers = 0;
    bool repeat = false;  // a key held down
    std::string text;     // UTF-8, for Text
};

}  // namespace engine
