// The interface's input module: each frame's pointer step hands the platform's queued events to
// the event system, and disabling the module (input stopping) drops the presses in progress. A
// game may install a module of its own that wraps either, to contain failures it knows.
#pragma once
#include <memory>

namespace engine {

class UiInputModule {
public:
    virtual ~UiInputModule() = default;
    // The frame's pointer step.
    virtual void Process();
    // Input stops: every press in progress is dropped.
    virtual void Disable();

    // The module the pointer step runs: the engine's own until a game installs one. Installed at
    // start-up, never from inside the step; null restores the engine's own.
    static UiInputModule& Current();
    static void Install(std::unique_ptr<UiInputModule> module);
};

}  // namespace engine
