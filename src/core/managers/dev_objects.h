// Objects for development only. OnlyDev and OnlyBD mark nodes that the running game must not keep:
// they remove their node as soon as it starts. Cheat changes the game speed from the keyboard (F1
// five times, F2 back to normal); no scene of the game adds it, so the game that ./play starts
// never has it.
#pragma once
#include "engine/platform/input_event.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace cb {

class OnlyDev : public engine::Component {
    void Start() override;
};

class OnlyBD : public engine::Component {
    void Start() override;
};

class Cheat : public engine::Component {
public:
    static constexpr float kFastScale = 5.0f;
    void HandleKey(engine::Key key);
};

}  // namespace cb
