// What a Task<T> shares with its awaiters: status, result or error, and the waiters in the order
// they began. A coroutine's promise is one; so is a CompletionSource. Reference counted: the running
// coroutine holds one reference, every Task handle one more.
#pragma once
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/object/ref.h"
#include "engine/tasks/wait_list.h"

namespace engine {

struct WaitNode;

enum class TaskStatus : uint8_t { Running, Succeeded, Faulted, Canceled };

class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    void AddRef() { ++refs_; }
    void Release();

    TaskStatus Status() const { return status_; }
    bool Done() const { return status_ != TaskStatus::Running; }

    void AddWaiter(WaitNode* node);
    // Rethrows the error, if any, and counts it as seen.
    void RethrowIfFailed();

    // The object whose member the coroutine is: its death makes a MissingObject expected.
    void SetOwner(const Object* owner) {
        owner_ = RefBase(owner);
        hasOwner_ = true;
    }

protected:
    virtual ~TaskStateBase() = default;
    // Frees the storage: destroys the coroutine frame, or deletes the source's state.
    virtual void Free() = 0;
    void StoreError(std::exception_ptr error) { error_ = std::move(error); }
    // Settles the stored outcome and resumes the waiters, in order, on this stack.
    void Finish();

private:
    void ReportUnseenError() const;

    uint32_t refs_ = 0;
    TaskStatus status_ = TaskStatus::Running;
    bool errorSeen_ = false;
    bool hasOwner_ = false;
    std::exception_ptr error_;
    WaitList waiters_;
    RefBase owner_;
};

template <typename T>
class TaskState : public TaskStateBase {
public:
    using TaskStateBase::Finish;
    using TaskStateBase::StoreError;
    template <typename U>
    void StoreValue(U&& value) {
        value_.emplace(std::forward<U>(value));
    }

    // Move-only results can be taken once; others are copied to each awaiter.
    T TakeResult() {
        RethrowIfFailed();
        if constexpr (std::is_copy_constructible_v<T>)
            return *value_;
        else
            return std::move(*value_);
    }
    const T& PeekResult() {
        RethrowIfFailed();
        return *value_;
    }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> : public TaskStateBase {
public:
    using TaskStateBase::Finish;
    using TaskStateBase::StoreError;
    void StoreValue() {}
    void TakeResult() { RethrowIfFailed(); }
    void PeekResult() { RethrowIfFailed(); }
};

}  // namespace engine
