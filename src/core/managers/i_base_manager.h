// What the composition root asks of every manager: when to initialise it, how, and how to let it
// go. Every manager is also a component on a node of its own below the root.
#pragma once
#include <cstdint>

#include "engine/tasks/task.h"

namespace engine {
class Component;
}

namespace cb {

class IBaseManager {
public:
    virtual ~IBaseManager() = default;

    // The initialisation group; lower runs earlier.
    virtual int32_t InitializePriority() const = 0;
    // Whether the root initialises the manager at launch.
    virtual bool AutoInitialize() const = 0;
    // Finishing means initialised; throwing means it failed and may be tried again.
    virtual engine::Task<> InitializeAsync() = 0;
    // Releases what the manager holds. Runs more than once (teardown, then destruction).
    virtual void Cleanup() = 0;
    virtual void ConfigureManager(int32_t priority, bool autoInitialize) = 0;
    virtual bool IsInitialized() const = 0;

    virtual engine::Component& ManagerComponent() = 0;
};

}  // namespace cb
