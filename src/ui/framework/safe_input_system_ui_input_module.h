// The interface's input module with the touch layer's two known failures contained: a touch buffer
// released under the pointer step, or a touch it no longer knows, costs that frame's pointer work
// instead of the game. Every other failure goes on as before. The game installs it at start-up.
#pragma once
#include <stdexcept>

#include "engine/ui/ui_input_module.h"

namespace cb {

class SafeInputSystemUIInputModule : public engine::UiInputModule {
public:
    void Process() override;
    void Disable() override;

    // A call the object's state did not allow, naming a released buffer or a touch.
    static bool IsKnownTouchFailure(const std::logic_error& failure);
};

}  // namespace cb
