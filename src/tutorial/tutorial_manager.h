// The first-time tutorial: blocks of scripted steps across the battle and the lobby.
#pragma once
#include <cstdint>

#include "core/managers/base_manager.h"

namespace cb {

class TutorialManager : public BaseManager {
public:
    // UNBUILT("tutorial"): no tutorial runs yet, so it is never active and counts as done.
    bool IsActive() const { return false; }
    bool IsCompleted() const { return true; }
    int32_t CurrentBlock() const { return 0; }
};

}  // namespace cb
