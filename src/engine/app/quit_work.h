// Work that must end before an orderly quit, such as the last upload of the player's saved state.
// A holder adds its work with itself as the owner; when the player closes the window (or a script
// ends a launch in order) the host runs every work of a live owner and goes on framing until all
// have ended or its frame limit is reached. A launch that dies runs none of them.
//
//     engine::QuitWork::Add(this, [this] { return FlushBeforeQuitAsync(); });
#pragma once
#include <functional>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace engine {

class Object;

class QuitWork {
public:
    using Work = std::function<Task<>()>;

    // The owner's work replaces any it added before.
    static void Add(Object* owner, Work work);
    // Starts the works of the owners that are alive; the task ends when every one has. A work
    // that fails is logged and does not keep the others from ending.
    static Task<> RunAll();
};

}  // namespace engine
