// Base of everything the engine destroys for you: nodes, components, and services that run tasks.
// Destroy() takes effect at the end of the frame. Keep objects through Ref<T>; a running task or an
// ObjectPin keeps the memory (not the object) alive, so code still on the stack never touches freed
// memory. Objects live on the heap and are deleted only by the engine. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

class RoutineList;
class CancelSource;
class CancelToken;

namespace detail {
// Generation of each object slot; a handle is alive while its generation matches. A plain array, so
// that it is usable during static initialisation; object.cpp grows it.
inline uint32_t* g_slotGenerations = nullptr;
}  // namespace detail

class Object {
public:
    Object();
    // A copy is a new object with its own identity; destruction state and pins are not copied.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Marks the object for destruction at the end of this frame. Calling it again is harmless.
    void Destroy();
    // Destroys at once: for teardown outside a frame (scene switches, shutdown, tests). Inside a
    // frame use Destroy(): a handler that destroys its own tree at once may free the very signal
    // that is calling it.
    void DestroyImmediate();

    bool IsDestroyPending() const { return destroyPending_; }
    bool IsDestroyed() const { return destroyed_; }

    // Pools hand an object out many times without destroying it; a holder that remembers the
    // version it saw can tell a later life apart from the one it meant.
    uint32_t SpawnVersion() const { return spawnVersion_; }
    void NextSpawnVersion() { ++spawnVersion_; }

    // Keeps the memory alive past destruction; see ObjectPin. Both inline: an enemy's every hit
    // pins it.
    void Pin() { ++pins_; }
    void Unpin() {
        if (--pins_ == 0 && destroyed_) delete this;
    }

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }

    // Cancelled when destruction takes effect: for waits that should end with this object.
    //     co_await answer.GetTask().WithCancel(DestroyToken());
    CancelToken DestroyToken();

    // Routines hosted here stop when the object is destroyed.
    RoutineList& Routines();
    void StopRoutines();

    // Runs the destructions requested so far, including those requested while it runs.
    static void FlushDestroyed();
    static std::size_t PendingDestroyCount();
    // Objects whose memory is still held (alive, or destroyed and pinned); for leak tests.
    static std::size_t LiveCount();

protected:
    // Called once when destruction takes effect, before handles go dead. Nodes and components
    // run their hooks and detach here. Overrides must call the base.
    virtual void OnDestroyed();

private:
    void AcquireSlot();
    void Teardown();

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    uint32_t spawnVersion_ = 0;
    uint32_t pins_ = 0;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    bool tearingDown_ = false;
    // Rarely needed, so kept apart: an object is mostly these few words.
    struct Extras;
    Extras* extras_ = nullptr;
};

// Holds an object's memory for a scope, e.g. while a handler that may destroy its own screen runs.
class ObjectPin {
public:
    explicit ObjectPin(Object* object) : object_(object) {
        if (object_) object_->Pin();
    }
    ObjectPin(const ObjectPin&) = delete;
    ObjectPin& operator=(const ObjectPin&) = delete;
    ObjectPin(ObjectPin&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    ~ObjectPin() {
        if (object_) object_->Unpin();
    }

private:
    Object* object_;
};

}  // namespace engine
