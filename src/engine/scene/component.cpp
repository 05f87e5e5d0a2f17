/*
 * Turns a component's flags into hook calls. Wake, SetEnabled and the node's activity changes all
 * end in RefreshLive, which recomputes liveness and runs OnEnable or OnDisable only when it flips.
 * OnDestroyed runs the closing hooks and takes the component off the hook lists; the destructor
 * later unpins the node.
 */
#include "engine/scene/component.h"

#include <string>
#include <unordered_map>

#include "engine/log/log.h"
#include "engine/object/type_name.h"
#include "engine/scene/component_hooks.h"
#include "engine/scene/node.h"

namespace engine {

// Node, type, hook indices and life flags keep their defaults, so the copy wakes and starts on its
// own.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
    // The node's memory was held so that a task still running on this component could read it.
    if (node_) node_->Unpin();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLive();
}

// The bit is shared by the whole type: Update (2) sets 4. An override that calls its base version
// would silence the hook for every instance.
void Component::MarkEmpty(Hook hook) { type_->emptyHooks |= 1u << static_cast<int>(hook); }

void Component::CallHook(Hook hook, bool flag) {
    switch (hook) {
        case Hook::Start:
            Start();
            break;
        case Hook::FixedUpdate:
            FixedUpdate();
            break;
        case Hook::Update:
            Update();
            break;
        case Hook::LateUpdate:
            LateUpdate();
            break;
        case Hook::Pause:
            OnApplicationPause(flag);
            break;
        case Hook::Focus:
            OnApplicationFocus(flag);
            break;
        case Hook::LowMemory:
            OnLowMemory();
            break;
        case Hook::Count:
            break;
    }
}

namespace {
template <typename Fn>
void Guarded(const Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("{}.{} failed: {}", c.Type().Name(), hook, e.what());
    }
}
}  // namespace

void Component::Wake() {
    if (!awake_ && !IsDestroyed()) {
        // Set before the call, so a nested Wake cannot run Awake twice, and one that throws is not
        // retried.
        awake_ = true;
        Guarded(*this, "Awake", [&] { Awake(); });
    }
    RefreshLive();
}

void Component::RefreshLive() {
    bool live = awake_ && enabled_ && node_ && node_->ActiveInHierarchy() && !IsDestroyed() && !detaching_;
    if (live == live_) return;
    // Stored before the hooks run, so a hook that calls SetEnabled compares against the new state.
    live_ = live;
    if (live) {
        if (!started_) ComponentHooks::QueueStart(this);
        Guarded(*this, "OnEnable", [&] { OnEnable(); });
    } else {
        Guarded(*this, "OnDisable", [&] { OnDisable(); });
    }
}

void Component::OnDestroyed() {
    if (live_) {
        live_ = false;
        Guarded(*this, "OnDisable", [&] { OnDisable(); });
    }
    if (awake_) Guarded(*this, "OnDestroy", [&] { OnDestroy(); });
    ComponentHooks::Unregister(this);
    if (node_ && !detaching_) {
        auto& list = node_->components_;
        std::erase(list, this);
    }
    Object::OnDestroyed();
}

std::string_view ComponentType::Name() const {
    // Map elements stay put on rehash, so returned views remain valid.
    static std::unordered_map<const std::type_info*, std::string> names;
    auto it = names.find(&info);
    if (it != names.end()) return it->second;
    return names.emplace(&info, ReadableTypeName(info.name())).first->second;
}

}  // namespace engine
