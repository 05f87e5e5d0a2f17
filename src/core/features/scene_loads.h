// What the root asks of the scene service: word of each finished load, and the way back to the
// title. The scene service implements it; look it up with `Managers::FindAs<SceneLoads>()`.
#pragma once
#include <string>

#include "engine/signals/signal.h"
#include "engine/tasks/task.h"

namespace cb {

class SceneLoads {
public:
    // Raised with the scene's name once the engine has built it.
    virtual engine::Signal<const std::string&>& SceneLoadCompleted() = 0;
    virtual engine::Task<> LoadTitleSceneAsync() = 0;

protected:
    ~SceneLoads() = default;
};

}  // namespace cb
