// The first-time tutorial: blocks of scripted steps across the battle and the lobby.
#pragma once
#include <cstdint>

#include "core/managers/base_manager.h"
#include "engine/tasks/task.h"

namespace cb {

class TutorialManager : public BaseManager {
public:
    // UNBUILT("tutorial"): no tutorial runs yet, so it is never active and counts as done.
    bool IsActive() const { return false; }
    bool IsCompleted() const { return true; }
    int32_t CurrentBlock() const { return 0; }
    bool IsBlockCompleted(int32_t) const { return false; }
    engine::Task<> StartPatrolTutorialAsync() { return engine::Task<>::Completed(); }
};

}  // namespace cb
