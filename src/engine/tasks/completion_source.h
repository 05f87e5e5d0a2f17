// A task finished by hand: a popup's answer, a server reply, a tween's end. Set it once; later sets
// are ignored. Dropping a source that was never set cancels its task, so nobody waits forever.
//
//     CompletionSource<bool> answer;
//     confirm->OnClick(this, [a = &answer] { a->TrySetResult(true); });
//     bool yes = co_await answer.GetTask();
#pragma once
#include <exception>
#include <utility>

#include "engine/tasks/task.h"

namespace engine {

template <typename T = void>
class CompletionSource {
public:
    CompletionSource() : state_(new SourceState()) { state_->AddRef(); }
    CompletionSource(const CompletionSource&) = delete;
    CompletionSource& operator=(const CompletionSource&) = delete;
    CompletionSource(CompletionSource&& o) noexcept : state_(std::exchange(o.state_, nullptr)) {}
    CompletionSource& operator=(CompletionSource&& o) noexcept {
        if (this != &o) {
            Drop();
            state_ = std::exchange(o.state_, nullptr);
        }
        return *this;
    }
    ~CompletionSource() { Drop(); }

    Task<T> GetTask() const { return Task<T>(state_); }
    bool IsDone() const { return !state_ || state_->Done(); }

    template <typename U = T>
        requires(!std::is_void_v<T>)
    bool TrySetResult(U&& value) {
        if (IsDone()) return false;
        state_->StoreValue(std::forward<U>(value));
        state_->Finish();
        return true;
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        if (IsDone()) return false;
        state_->Finish();
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (IsDone()) return false;
        state_->StoreError(std::move(error));
        state_->Finish();
        return true;
    }
    // Checked before the cancellation is made: a set source's drop makes none.
    bool TrySetCanceled() { return !IsDone() && TrySetException(std::make_exception_ptr(TaskCanceled())); }

private:
    class SourceState : public TaskState<T>, public detail::PooledFrame {
    protected:
        void Free() override { delete this; }
    };

    void Drop() {
        if (!state_) return;
        TrySetCanceled();
        std::exchange(state_, nullptr)->Release();
    }

    SourceState* state_;
};

}  // namespace engine
