// Component: behaviour attached to a node. Override only the hooks you need: the engine learns from
// the first call which hooks a type leaves empty and stops calling them, so an unused hook costs
// nothing per frame. The hooks are private virtuals: override them, never call them.
//
// Order of a component's life: Awake (once, when its node is first active), OnEnable, Start (before
// its first update), then every frame FixedUpdate (per fixed step), Update, LateUpdate; OnDisable
// when it or its node stops being active; OnDestroy once, if it was awake.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/object/object.h"
#include "engine/scene/block_allocated.h"

namespace engine {

class Node;
struct ComponentType;

enum class Hook : uint8_t { Start, FixedUpdate, Update, LateUpdate, Pause, Focus, LowMemory, Count };

// A type whose hooks read more than its first two lines (its other fields, its lists, the objects
// it steps) may say what, as `static void FetchAheadOfHooks(const T&, FetchStage)`: the walk over a
// hook's list then asks for it in these stages, a few components apart, each a few components
// before the one whose hook needs it. A stage may read only what the stages before fetched, and
// nothing may change.
enum class FetchStage : uint8_t {
    Own,    // the object's own lines
    Lists,  // what those lines point to: its lists, other objects
    Items,  // what the lists hold
};

// Where a field ends within its class, for the checks that what a hook reads lies within what is
// fetched ahead of it (the class's offsetof warning is the caller's to silence).
#define CB_FIELD_END(Class, field) (offsetof(Class, field) + sizeof(Class::field))

class Component : public Object, public BlockAllocated {
public:
    Component() = default;
    // Copies are detached: the node that receives the copy attaches it.
    Component(const Component& other);

    Node* GetNode() const { return node_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on a node that is active in the hierarchy, and awake.
    bool IsLive() const { return live_; }
    // Its node's teardown has begun: the node's list no longer holds it, though it is not yet
    // destroyed (the node destroys its components one by one).
    bool IsNodeTakenApart() const { return detaching_; }
    const ComponentType& Type() const { return *type_; }

    // Engine internals, for Node and the hook lists.
    bool Started() const { return started_; }
    void MarkStarted() { started_ = true; }
    int32_t& HookIndex(Hook hook) { return hookIndex_[static_cast<int>(hook)]; }
    void CallHook(Hook hook, bool flag);
    // Awake once, then OnEnable if enabled; on an active node only.
    void Wake();

    ~Component() override;

private:
    friend class Node;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() { MarkEmpty(Hook::Start); }
    virtual void FixedUpdate() { MarkEmpty(Hook::FixedUpdate); }
    virtual void Update() { MarkEmpty(Hook::Update); }
    virtual void LateUpdate() { MarkEmpty(Hook::LateUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The application lost or regained the foreground (paused) or the keyboard (focus).
    virtual void OnApplicationPause(bool paused) { MarkEmpty(Hook::Pause); }
    virtual void OnApplicationFocus(bool focused) { MarkEmpty(Hook::Focus); }
    virtual void OnLowMemory() { MarkEmpty(Hook::LowMemory); }

    void MarkEmpty(Hook hook);
    void OnDestroyed() override;

    // Called by Node as activity changes: runs OnEnable or OnDisable when liveness changes.
    void RefreshLive();

    Node* node_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool awake_ = false;
    bool started_ = false;
    bool detaching_ = false;  // its node is being destroyed and clears the list itself
    int32_t hookIndex_[static_cast<int>(Hook::Count)] = {-1, -1, -1, -1, -1, -1, -1};
};

// What the engine knows of a component type: its name, its size, how to copy one, and which hooks
// it leaves empty (learned at run time).
struct ComponentType {
    const std::type_info& info;
    Component* (*copy)(const Component&);  // null when the type cannot be copied
    // The bytes of one, for a walk over many that fetches each ahead.
    std::size_t size = 0;
    mutable uint32_t emptyHooks = 0;
    // The type's FetchAheadOfHooks, or null.
    void (*fetchAhead)(const Component&, FetchStage) = nullptr;

    // The C++ name without namespaces' noise, e.g. "engine::SpriteRenderer".
    std::string_view Name() const;

    bool HasHook(Hook hook) const { return !(emptyHooks & (1u << static_cast<int>(hook))); }
};

template <typename T>
constexpr auto FetchAheadOfHooksOf() -> void (*)(const Component&, FetchStage) {
    if constexpr (requires(const T& c, FetchStage stage) { T::FetchAheadOfHooks(c, stage); })
        return [](const Component& c, FetchStage stage) {
            T::FetchAheadOfHooks(static_cast<const T&>(c), stage);
        };
    else
        return nullptr;
}

template <typename T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType type{typeid(T),
                                    [](const Component& c) -> Component* {
                                        if constexpr (std::is_copy_constructible_v<T>)
                                            return new T(static_cast<const T&>(c));
                                        else
                                            return nullptr;
                                    },
                                    sizeof(T), 0, FetchAheadOfHooksOf<T>()};
    return type;
}

}  // namespace engine
