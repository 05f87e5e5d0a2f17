// The waits a task or routine can await. Each yields at least one frame (so a 0 ms delay still
// waits for the next frame), resumes in the task step, and throws TaskCanceled when given a token
// that is cancelled. Scaled delays follow the time scale and stand still at 0; real ones do not.
//
//     co_await NextFrame();
//     co_await DelayMs(300, stageToken);
//     co_await Until([this] { return IsSpawning() == false; });
#pragma once
#include <functional>

#include "engine/tasks/cancel.h"
#include "engine/tasks/wait_node.h"

namespace engine {

class SchedulerWait {
public:
    SchedulerWait(WaitKind kind, uint64_t frames, double seconds, CancelToken token);
    SchedulerWait(std::function<bool()> until, CancelToken token);
    SchedulerWait(SchedulerWait&&) noexcept = default;  // before it is awaited only

    bool await_ready();
    void await_suspend(std::coroutine_handle<> h);
    void await_resume();
    bool Cancelled() const { return node_.cancelled || token_.IsCancelled(); }

private:
    WaitNode node_;
    CancelToken token_;
    std::function<bool()> until_;
    uint64_t frames_;
    double seconds_;
};

class EndOfFrameWait {
public:
    explicit EndOfFrameWait(CancelToken token) : token_(std::move(token)) {}
    bool await_ready() const { return token_.IsCancelled(); }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume();

private:
    WaitNode node_;
    CancelToken token_;
};

// A wait that answers its cancellation with false where the wait itself throws TaskCanceled, and
// true once it has run its course. For a sequence that a stop ends in the ordinary way: a throw
// costs an allocation and an unwind, and an effect played on every hit is stopped often.
//
//     if (!co_await Quietly(RealDelayMs(500, token))) co_return;
class [[nodiscard]] QuietWait {
public:
    explicit QuietWait(SchedulerWait wait) : wait_(std::move(wait)) {}
    bool await_ready() { return wait_.await_ready(); }
    void await_suspend(std::coroutine_handle<> h) { wait_.await_suspend(h); }
    bool await_resume() {
        if (wait_.Cancelled()) return false;
        wait_.await_resume();  // a predicate's error still travels
        return true;
    }

private:
    SchedulerWait wait_;
};

inline QuietWait Quietly(SchedulerWait wait) { return QuietWait(std::move(wait)); }

SchedulerWait NextFrame(CancelToken token = {});
// Resumes `frames` frames from now; 0 or less does not wait.
SchedulerWait Frames(int frames, CancelToken token = {});
// Resumes in this frame's end-of-frame step, after layout and before destruction.
EndOfFrameWait EndOfFrame(CancelToken token = {});
SchedulerWait Delay(double seconds, CancelToken token = {});
SchedulerWait DelayMs(int milliseconds, CancelToken token = {});
// A duration in seconds as the whole milliseconds that the Ms waits take: the product taken in
// single precision, then truncated toward zero by the saturating rule, so 0.7 s waits 700 ms (in
// double precision it would be 699).
int WholeMilliseconds(float seconds);
SchedulerWait RealDelay(double seconds, CancelToken token = {});
SchedulerWait RealDelayMs(int milliseconds, CancelToken token = {});
// Does not wait when the condition already holds; otherwise checks it once per task step.
SchedulerWait Until(std::function<bool()> condition, CancelToken token = {});

}  // namespace engine
