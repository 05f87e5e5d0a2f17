// A real-time delay whose holder can end it on the spot. Cancelled through its token, it resumes in
// the next task step like any wait; ended through its hold, its coroutine resumes inside that call,
// as cancelled. For a sequence that a stop leaves with nothing to do but unwind: it gives its frame
// back at once instead of a frame later, when thousands of stops in one frame would have kept
// thousands of frames waiting.
//
//     if (!co_await HeldRealDelayMs(500, token, _hold)) co_return;
//     ...
//     _source.Cancel();
//     _hold.EndNow();
#pragma once
#include <coroutine>
#include <limits>

#include "engine/tasks/cancel.h"
#include "engine/tasks/wait_node.h"

namespace engine {

class HeldWait;

// Where the one who began a held wait finds it while it is suspended.
class WaitHold {
public:
    WaitHold() = default;
    WaitHold(const WaitHold&) = delete;
    WaitHold& operator=(const WaitHold&) = delete;

    bool Waiting() const { return node_ != nullptr; }
    // Resumes the suspended wait now, as cancelled; nothing when none is suspended.
    void EndNow();

private:
    friend class HeldWait;
    WaitNode* node_ = nullptr;
};

// Answers true when the delay ran its course and false when it was cancelled or ended.
class [[nodiscard]] HeldWait {
public:
    HeldWait(double seconds, CancelToken token, WaitHold& hold)
        : token_(std::move(token)), hold_(&hold), seconds_(seconds > 0 ? seconds : 0) {}
    HeldWait(HeldWait&&) noexcept = default;  // before it is awaited only
    // A frame destroyed at this wait (a stopped routine) takes the wait with it: the hold lets go.
    ~HeldWait() {
        if (hold_->node_ == &node_) hold_->node_ = nullptr;
    }

    bool await_ready() const { return token_.IsCancelled(); }
    void await_suspend(std::coroutine_handle<> h);
    bool await_resume();

private:
    WaitNode node_;
    CancelToken token_;
    WaitHold* hold_;
    double seconds_;
};

inline HeldWait HeldRealDelayMs(int milliseconds, CancelToken token, WaitHold& hold) {
    return HeldWait(milliseconds / 1000.0, std::move(token), hold);
}
// Waits until it is cancelled or ended.
inline HeldWait HeldUntilStopped(CancelToken token, WaitHold& hold) {
    return HeldWait(std::numeric_limits<double>::infinity(), std::move(token), hold);
}

}  // namespace engine
