// Routines: coroutines hosted on an object that stop with it. Unlike a task, a routine is not
// awaited and does not outlive its host: when the host is destroyed (or, for nodes and components,
// deactivated) the routine's frame is destroyed at its current wait and its locals are cleaned up.
// A routine is a member of an Object (or takes the host as its first parameter).
//
//     Routine Blink() { while (true) { co_await DelayMs(500); ToggleVisible(); } }
//     _blink = Blink();  ...  _blink.Stop();
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/tasks/wait_list.h"

namespace engine {

class RoutinePromise;

// Handle of a running routine; stopping one that ended is harmless.
class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;
    Routine() = default;
    Routine(RefBase host, uint64_t id) : host_(std::move(host)), id_(id) {}

    bool IsRunning() const;
    void Stop();
    // For readability where a routine is started and not kept: it still stops with its host.
    void Forget() {}

private:
    RefBase host_;
    uint64_t id_ = 0;
};

// The routines of one host, in the order they started.
class RoutineList {
public:
    RoutineList() = default;
    RoutineList(const RoutineList&) = delete;
    RoutineList& operator=(const RoutineList&) = delete;
    ~RoutineList() { StopAll(); }

    void Add(RoutinePromise* routine);
    bool Stop(uint64_t id);
    bool Contains(uint64_t id) const;
    void StopAll();
    bool Empty() const { return routines_.Empty(); }

private:
    WaitList routines_;
};

class RoutinePromise : public detail::PooledFrame {
public:
    template <typename Self, typename... Args>
    explicit RoutinePromise(Self& self, Args&...) {
        static_assert(std::is_base_of_v<Object, std::remove_cv_t<Self>>,
                      "A routine is hosted on an Object: make it a member");
        Start(const_cast<Object&>(static_cast<const Object&>(self)));
    }
    ~RoutinePromise();

    Routine get_return_object() { return Routine(host_, id_); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Every wait goes through this, so a stop asked for while the routine runs takes effect at
    // its next wait.
    template <typename A>
    auto await_transform(A&& awaitable) {
        return StopAware<decltype(AwaiterOf(std::forward<A>(awaitable)))>{
            AwaiterOf(std::forward<A>(awaitable)), this};
    }

    void RequestStop();
    uint64_t Id() const { return id_; }

private:
    friend class RoutineList;

    template <typename Inner>
    struct StopAware {
        Inner inner;
        RoutinePromise* promise;
        bool await_ready() { return !promise->stopRequested_ && inner.await_ready(); }
        bool await_suspend(std::coroutine_handle<> h) {
            if (promise->stopRequested_) {
                h.destroy();  // this awaiter lived in the frame: touch nothing after
                return true;
            }
            promise->suspended_ = true;
            using R = decltype(inner.await_suspend(h));
            if constexpr (std::is_void_v<R>) {
                inner.await_suspend(h);
                return true;
            } else {
                return inner.await_suspend(h);
            }
        }
        decltype(auto) await_resume() {
            promise->suspended_ = false;
            return inner.await_resume();
        }
    };

    template <typename A>
    static decltype(auto) AwaiterOf(A&& awaitable) {
        if constexpr (requires { std::forward<A>(awaitable).operator co_await(); })
            return std::forward<A>(awaitable).operator co_await();
        else
            return std::forward<A>(awaitable);
    }

    void Start(Object& host);

    WaitLink link_;
    RefBase host_;
    Object* pinned_ = nullptr;
    uint64_t id_ = 0;
    bool suspended_ = false;
    bool stopRequested_ = false;
};

}  // namespace engine

template <typename... Args>
struct std::coroutine_traits<engine::Routine, Args...> {
    static_assert(engine::detail::CoroutineArgsSafe<Args...>::value,
                  "A routine owns its arguments: take values, Ref<T> or shared_ptr, not references, pointers "
                  "or views");
    using promise_type = engine::RoutinePromise;
};
