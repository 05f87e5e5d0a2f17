// Task<T>: the game's asynchronous operation. It starts at once and runs on this stack to its first
// real wait; awaiting a finished task does not yield, so a load served from a cache finishes without
// suspending. Several may await one task (they resume in the order they began) or it can be let go
// with Forget(). Errors and cancellation travel as exceptions. A member coroutine pins its object's
// memory, so it runs on safely after the object is destroyed; a MissingObject that then ends it is
// expected and silent, any other error nobody awaited is logged.
//
// A task owns its arguments: parameters that are references, pointers or views are refused at
// compile time (pass values, Ref<T> or shared_ptr instead), and so are lambdas, whose captures
// would dangle: write a function, or a member of an Object.
#pragma once
#include <coroutine>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/tasks/cancel.h"
#include "engine/tasks/frame_pool.h"
#include "engine/tasks/task_state.h"
#include "engine/tasks/wait_node.h"

namespace engine {

template <typename T>
class TaskPromise;

template <typename T = void>
class [[nodiscard]] Task {
public:
    using promise_type = TaskPromise<T>;
    using ValueType = T;

    Task() = default;
    explicit Task(TaskState<T>* state) : state_(state) {
        if (state_) state_->AddRef();
    }
    Task(const Task& o) : Task(o.state_) {}
    Task(Task&& o) noexcept : state_(std::exchange(o.state_, nullptr)) {}
    Task& operator=(Task o) noexcept {
        std::swap(state_, o.state_);
        return *this;
    }
    ~Task() {
        if (state_) state_->Release();
    }

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ && state_->Done(); }
    TaskStatus Status() const { return state_ ? state_->Status() : TaskStatus::Canceled; }
    bool Succeeded() const { return Status() == TaskStatus::Succeeded; }

    // The result of a finished task; rethrows its error. Throws std::logic_error while it runs.
    decltype(auto) Result() const {
        if (!IsDone()) throw std::logic_error("Result of a task that has not finished");
        return state_->PeekResult();
    }

    // Lets the task run on with nobody waiting; an error it ends with is logged.
    void Forget() { *this = Task(); }

    class Awaiter;
    Awaiter operator co_await() const { return Awaiter(*this, {}); }
    // Awaits the task, but gives up with TaskCanceled when `token` is cancelled first.
    Awaiter WithCancel(CancelToken token) const { return Awaiter(*this, std::move(token)); }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    static Task FromResult(U value);
    static Task Completed()
        requires std::is_void_v<T>;
    static Task FromError(std::exception_ptr error);

private:
    TaskState<T>* state_ = nullptr;
};

template <typename T>
class Task<T>::Awaiter {
public:
    Awaiter(Task task, CancelToken token) : task_(std::move(task)), token_(std::move(token)) {}

    bool await_ready() const { return !task_.state_ || task_.state_->Done() || token_.IsCancelled(); }
    void await_suspend(std::coroutine_handle<> h) {
        node_.handle = h;
        task_.state_->AddWaiter(&node_);
        token_.Register(&node_);
    }
    T await_resume() {
        if (node_.cancelled || (!task_.IsDone() && token_.IsCancelled())) throw TaskCanceled();
        if (!task_.state_) throw TaskCanceled();
        return task_.state_->TakeResult();
    }

private:
    Task task_;
    CancelToken token_;
    WaitNode node_;
};

namespace detail {

class PromiseOwner {
protected:
    PromiseOwner() = default;
    // A member coroutine (or one whose first parameter is an object) pins that object.
    template <typename Self, typename... Args>
    explicit PromiseOwner(Self& self, Args&...) {
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<Self>>) {
            // Pinning changes no state a const member could see.
            pinned_ = const_cast<Object*>(static_cast<const Object*>(&self));
            pinned_->Pin();
        }
    }
    ~PromiseOwner() { ReleasePin(); }
    // Once the body has run, nothing on the coroutine's stack needs the object's memory. Letting
    // go then, not when the frame goes, matters: an object that keeps its own finished task (a
    // shared load) would otherwise keep itself alive through that task for ever.
    void ReleasePin() {
        if (Object* pinned = std::exchange(pinned_, nullptr)) pinned->Unpin();
    }
    Object* pinned_ = nullptr;
};

// The frame comes from the frame pool: many tasks are short and begun again and again.
template <typename T>
class TaskPromiseBase : public TaskState<T>, protected PromiseOwner, public PooledFrame {
public:
    TaskPromiseBase() { this->AddRef(); }
    template <typename Self, typename... Args>
    explicit TaskPromiseBase(Self& self, Args&... args) : PromiseOwner(self, args...) {
        this->AddRef();
        if (pinned_) this->SetOwner(pinned_);
    }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> h) noexcept {
            // Locals are gone by now, so waiters resume after the task's own clean-up.
            P& promise = h.promise();
            promise.Finish();
            promise.ReleasePin();  // may free the object, and with it a handle on this task
            promise.Release();     // the running coroutine's reference; may free the frame
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { this->StoreError(std::current_exception()); }

protected:
    void Free() override { std::coroutine_handle<TaskPromise<T>>::from_promise(Self()).destroy(); }

private:
    TaskPromise<T>& Self() { return static_cast<TaskPromise<T>&>(*this); }
};

}  // namespace detail

template <typename T>
class TaskPromise : public detail::TaskPromiseBase<T> {
public:
    using detail::TaskPromiseBase<T>::TaskPromiseBase;
    Task<T> get_return_object() { return Task<T>(this); }
    template <typename U>
    void return_value(U&& value) {
        this->StoreValue(std::forward<U>(value));
    }
};

template <>
class TaskPromise<void> : public detail::TaskPromiseBase<void> {
public:
    using detail::TaskPromiseBase<void>::TaskPromiseBase;
    Task<void> get_return_object() { return Task<void>(this); }
    void return_void() {}
};

template <typename T>
template <typename U>
    requires(!std::is_void_v<U>)
Task<T> Task<T>::FromResult(U value) {
    co_return value;
}

template <typename T>
Task<T> Task<T>::Completed()
    requires std::is_void_v<T>
{
    co_return;
}

template <typename T>
Task<T> Task<T>::FromError(std::exception_ptr error) {
    std::rethrow_exception(error);
    if constexpr (std::is_void_v<T>)
        co_return;
    else
        co_return T{};
}

namespace detail {

template <typename T>
struct IsSpan : std::false_type {};
template <typename T, std::size_t N>
struct IsSpan<std::span<T, N>> : std::true_type {};

// A parameter a suspended coroutine could outlive.
template <typename A>
constexpr bool kBorrows =
    std::is_reference_v<A> || std::is_pointer_v<std::remove_cvref_t<A>> ||
    std::is_same_v<std::remove_cvref_t<A>, std::string_view> || IsSpan<std::remove_cvref_t<A>>::value;

template <typename T>
    struct IsComplete : std::bool_constant < requires {
    sizeof(T);
}>{};

// The first parameter may be the object of a member coroutine, which the promise pins. A lambda's
// closure is still incomplete inside its own body, so a lambda that is a coroutine lands here and
// is refused: whether it captures cannot be seen, and a capture would dangle.
template <typename First, typename Bare = std::remove_cvref_t<First>>
constexpr bool kFirstIsSafe =
    !kBorrows<First> ||
    std::conjunction_v<IsComplete<Bare>,
                       std::disjunction<std::is_base_of<Object, Bare>, std::is_empty<Bare>>>;

template <typename... Args>
struct CoroutineArgsSafe : std::true_type {};
template <typename First, typename... Rest>
struct CoroutineArgsSafe<First, Rest...>
    : std::bool_constant<kFirstIsSafe<First> && (!kBorrows<Rest> && ...)> {};

}  // namespace detail

}  // namespace engine

template <typename T, typename... Args>
struct std::coroutine_traits<engine::Task<T>, Args...> {
    static_assert(engine::detail::CoroutineArgsSafe<Args...>::value,
                  "A task owns its arguments: take values, Ref<T> or shared_ptr, not references, pointers "
                  "or views. A task cannot be a lambda: make it a function or a member of an Object");
    using promise_type = engine::TaskPromise<T>;
};
