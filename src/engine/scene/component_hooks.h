// The per-frame calls of components: first-frame hooks, fixed, update and late update, and the
// application notices. Components are called in the order they were added; a type's empty hooks
// are dropped from the lists after their first call. Registers itself into the frame phases.
#pragma once
#include <cstddef>

#include "engine/scene/component.h"

namespace engine {

class ComponentHooks {
public:
    static void Register(Component* component);
    static void Unregister(Component* component);
    // Runs Start for the component before its first update.
    static void QueueStart(Component* component);

    static void RunStart();
    static void Run(Hook hook);  // FixedUpdate, Update or LateUpdate

    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static void NotifyLowMemory();

    // Components currently listed for `hook`; for tests and the frame overlay.
    static std::size_t ListedCount(Hook hook);
    // Slots the hook's list holds, the emptied ones among them; for tests.
    static std::size_t SlotCount(Hook hook);
};

// While one exists, components attached to active nodes wait to wake (Awake, OnEnable) until the
// outermost scope ends, so a builder can set their fields first. Templates and clones use it.
class WakeScope {
public:
    WakeScope();
    WakeScope(const WakeScope&) = delete;
    WakeScope& operator=(const WakeScope&) = delete;
    ~WakeScope();

    static bool Active();
    static void Defer(Component* component);
};

}  // namespace engine
