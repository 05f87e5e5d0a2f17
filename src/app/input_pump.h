// Carries the platform's events into the game each frame, before the widgets see them: touches,
// the wheel and keys go to the event system; losing the focus pauses the app, the close button
// quits it in order. The driver injects its touches here too, so they take the same path.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/input_event.h"

namespace engine {
class App;
class Platform;
}  // namespace engine

namespace coilbreak {

class InputPump {
public:
    InputPump(engine::Platform& platform, engine::App& app);
    ~InputPump();
    InputPump(const InputPump&) = delete;
    InputPump& operator=(const InputPump&) = delete;

    // Handled in the next frame's input step, after what the platform reports.
    void Inject(const engine::InputEvent& event) { injected_.push_back(event); }
    // The platform asked the game to end (the window closed, the process told to stop), as
    // against the game quitting by its own choice.
    bool PlatformAskedToQuit() const { return platformQuit_; }
    // The events handled so far, the player's and the driver's: a count that grows with each.
    uint64_t EventsSeen() const { return eventsSeen_; }

private:
    void Pump();
    void Dispatch(const engine::InputEvent& event);

    engine::Platform& platform_;
    engine::App& app_;
    std::vector<engine::InputEvent> events_;
    std::vector<engine::InputEvent> injected_;
    int phaseId_ = 0;
    bool platformQuit_ = false;
    uint64_t eventsSeen_ = 0;
};

}  // namespace coilbreak
