#include "app/input_pump.h"

#include "engine/app/app.h"
#include "engine/app/frame_phase.h"
#include "engine/platform/platform.h"
// event_system.h uses Ref<Component> without the class.
#include "engine/scene/component.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_input_module.h"

namespace coilbreak {

namespace {
// Before the event system's own step, which hands the queued touches to the widgets.
constexpr int kPumpOrder = -10;
}  // namespace

InputPump::InputPump(engine::Platform& platform, engine::App& app) : platform_(platform), app_(app) {
    phaseId_ =
        engine::FramePhases::Add(engine::Phase::Input, "platform events", [this] { Pump(); }, kPumpOrder);
    engine::EventSystem::Get().onTextInputWanted = [this](bool wanted) {
        if (wanted)
            platform_.StartTextInput();
        else
            platform_.StopTextInput();
    };
}

InputPump::~InputPump() {
    engine::FramePhases::Remove(phaseId_);
    engine::EventSystem::Get().onTextInputWanted = nullptr;
    engine::UiInputModule::Current().Disable();
}

void InputPump::Pump() {
    events_.clear();
    platform_.PollEvents(events_);
    events_.insert(events_.end(), injected_.begin(), injected_.end());
    injected_.clear();
    eventsSeen_ += events_.size();
    for (const engine::InputEvent& event : events_) Dispatch(event);
}

void InputPump::Dispatch(const engine::InputEvent& event) {
    using Type = engine::InputEventType;
    switch (event.type) {
        case Type::FocusLost:
            app_.SetFocused(false);
            app_.SetPaused(true);
            break;
        case Type::FocusGained:
            app_.SetPaused(false);
            app_.SetFocused(true);
            break;
        case Type::Quit:
            platformQuit_ = true;
            app_.Quit();
            break;
        case Type::LowMemory:
            app_.NotifyLowMemory();
            break;
        default:
            break;
    }
    // A lost focus also cancels presses in progress, which the event system does from the event.
    engine::EventSystem::Get().Queue(event);
}

}  // namespace coilbreak
