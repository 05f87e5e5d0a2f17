/*
 * Builds the awaiters behind frame, delay, predicate and end-of-frame waits. A wait that is not
 * ready records its handle and due point in its node, then joins the scheduler and its cancel
 * token. Once resumed, it turns cancellation or a stored predicate error into an exception in the
 * waiting coroutine.
 */
#include "engine/tasks/waits.h"

#include "engine/app/time.h"
#include "engine/tasks/scheduler.h"
#include "engine/values/numeric.h"

namespace engine {

// The comparison also turns NaN into 0; a NaN due time would never compare as reached.
SchedulerWait::SchedulerWait(WaitKind kind, uint64_t frames, double seconds, CancelToken token)
    : token_(std::move(token)), frames_(frames), seconds_(seconds > 0 ? seconds : 0) {
    node_.kind = kind;
}

SchedulerWait::SchedulerWait(std::function<bool()> until, CancelToken token)
    : token_(std::move(token)), until_(std::move(until)), frames_(0), seconds_(0) {
    node_.kind = WaitKind::Until;
}

bool SchedulerWait::await_ready() {
    if (token_.IsCancelled()) return true;
    switch (node_.kind) {
        case WaitKind::Frames:
            // Zero frames continue at once, whereas a delay of 0 still suspends until a later
            // frame.
            return frames_ == 0;
        case WaitKind::Until:
            return until_();
        default:
            return false;
    }
}

void SchedulerWait::await_suspend(std::coroutine_handle<> h) {
    node_.handle = h;
    switch (node_.kind) {
        case WaitKind::Frames:
            // Counted from the suspension, not from construction: 3 frames begun in frame 10 are
            // due in frame 13.
            node_.dueFrame = Time::FrameCount() + frames_;
            break;
        case WaitKind::GameTime:
            node_.dueTime = Time::GameTime() + seconds_;
            break;
        case WaitKind::RealTime:
            node_.dueTime = Time::RealTime() + seconds_;
            break;
        case WaitKind::Until:
            // Taken only now because the awaiter may have moved before it was awaited, which would
            // leave an earlier pointer dangling.
            node_.until = &until_;
            break;
        default:
            break;
    }
    Scheduler::Add(&node_);
    token_.Register(&node_);
}

void SchedulerWait::await_resume() {
    // The token is checked too, since one cancelled beforehand skips suspension and leaves the
    // node unmarked. Cancellation wins over a predicate's error.
    if (node_.cancelled || token_.IsCancelled()) throw TaskCanceled();
    if (node_.error) std::rethrow_exception(node_.error);
}

void EndOfFrameWait::await_suspend(std::coroutine_handle<> h) {
    node_.handle = h;
    Scheduler::AddEndOfFrame(&node_);
    token_.Register(&node_);
}

void EndOfFrameWait::await_resume() {
    if (node_.cancelled || token_.IsCancelled()) throw TaskCanceled();
}

SchedulerWait NextFrame(CancelToken token) { return Frames(1, std::move(token)); }

SchedulerWait Frames(int frames, CancelToken token) {
    // Clamped before the cast, as a negative count would become a huge unsigned one.
    return SchedulerWait(WaitKind::Frames, frames > 0 ? static_cast<uint64_t>(frames) : 0, 0,
                         std::move(token));
}

EndOfFrameWait EndOfFrame(CancelToken token) { return EndOfFrameWait(std::move(token)); }

SchedulerWait Delay(double seconds, CancelToken token) {
    return SchedulerWait(WaitKind::GameTime, 0, seconds, std::move(token));
}
SchedulerWait DelayMs(int milliseconds, CancelToken token) {
    return SchedulerWait(WaitKind::GameTime, 0, milliseconds / 1000.0, std::move(token));
}
int WholeMilliseconds(float seconds) { return SaturatingCast<int>(seconds * 1000); }
SchedulerWait RealDelay(double seconds, CancelToken token) {
    return SchedulerWait(WaitKind::RealTime, 0, seconds, std::move(token));
}
SchedulerWait RealDelayMs(int milliseconds, CancelToken token) {
    return SchedulerWait(WaitKind::RealTime, 0, milliseconds / 1000.0, std::move(token));
}
SchedulerWait Until(std::function<bool()> condition, CancelToken token) {
    return SchedulerWait(std::move(condition), std::move(token));
}

}  // namespace engine
