// Steps that touch the game as a player does: through the input path, at canvas points (y up).
#include <fmt/format.h>

#include "app/game_host.h"
#include "app/input_pump.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/math/rect.h"
#include "engine/scene/node.h"
// event_system.h uses Ref<Component> without the class.
#include "engine/scene/component.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace driver {

namespace {

// tap SCREEN[/NAME]: the node is resolved to the centre of its world rectangle, and the touch goes
// to that point rather than to the node.
void Tap(Driver& driver, const StepArgs& args) {
    engine::Node* node = driver.FindTarget(args[0]);
    auto* rect = node->GetComponent<engine::RectTransform>();
    if (!rect) throw StepFailed(fmt::format("{} is not on a canvas", args[0]));
    // Asked before touching, so that a node that cannot be tapped fails the step with the event
    // system's reason.
    engine::EventSystem::TapCheck check = engine::EventSystem::Get().CheckTap(node);
    if (!check.tappable) throw StepFailed(fmt::format("{} cannot be tapped: {}", args[0], check.reason));
    driver.TapAt(rect->WorldRect().Center());
}

// drag X1 Y1 X2 Y2 SECONDS: the points go to the driver as given; unlike a tap, no node is looked
// up or checked.
void Drag(Driver& driver, const StepArgs& args) {
    engine::Vec2 from{static_cast<float>(ParseNumber(args[0])), static_cast<float>(ParseNumber(args[1]))};
    engine::Vec2 to{static_cast<float>(ParseNumber(args[2])), static_cast<float>(ParseNumber(args[3]))};
    driver.DragAlong(from, to, ParseNumber(args[4]));
}

// key escape|back: the key goes down and up, as a player presses it.
void PressKey(Driver& driver, const StepArgs& args) {
    engine::InputEvent press;
    if (args[0] == "escape")
        press.key = engine::Key::Escape;
    else if (args[0] == "back")
        press.key = engine::Key::Back;
    else
        throw StepFailed("usage: key escape|back");
    // Set only after the word is known: an unknown key throws before any event is injected.
    press.type = engine::InputEventType::KeyDown;
    driver.Host().Input().Inject(press);
    // A frame runs between down and up, so the two do not fall into the same one.
    driver.Frames(1);
    // The same event is reused, so the release carries the key that was pressed.
    press.type = engine::InputEventType::KeyUp;
    driver.Host().Input().Inject(press);
    driver.Frames(1);
}

void Type(Driver& driver, const StepArgs& args) {
    std::string text;
    // Words are joined by single spaces, none in front: "red" and "fox" give "red fox".
    for (const std::string& word : args) text += (text.empty() ? "" : " ") + word;
    driver.TypeText(text);
    driver.Frames(1);
}

const StepRegistration kTap("tap", "tap SCREEN[/NAME]", 1, 1, &Tap);
const StepRegistration kDrag("drag", "drag X1 Y1 X2 Y2 SECONDS (canvas points from the bottom left, y up)", 5,
                             5, &Drag);
const StepRegistration kKey("key", "key escape|back (pressed and let go)", 1, 1, &PressKey);
// No upper count, as each word of the text is an argument of its own.
const StepRegistration kType("type", "type TEXT", 1, SIZE_MAX, &Type);

}  // namespace

}  // namespace driver
