// A real-time delay that calls a function where a coroutine's wait would resume, for a sequence
// that is no coroutine: an effect played on every hit of a crowded battle would make, resume and
// unwind a coroutine frame for each play. Cancelled through its token, it calls in the next task
// step like any wait; ended by its holder, it calls inside that call, as cancelled, so that a stop
// leaves nothing waiting behind. It waits in the scheduler's own lists, so it ends where a wait
// begun at the same moment would. The holder keeps it in place while it waits (it is linked by
// address); it lets go when it is destroyed.
//
//     if (!_wait.Begin(0.5, token, &Owner::AfterDelay, this)) ...  // the token was cancelled
//     ...
//     _source.Cancel();
//     _wait.EndNow();
#pragma once
#include <limits>

#include "engine/tasks/cancel.h"
#include "engine/tasks/wait_node.h"

namespace engine {

class HeldCall : private WaitCall {
public:
    // Told whether the delay ran its course (false: cancelled or ended).
    using Then = void (*)(void* context, bool ranItsCourse);
    static constexpr double kUntilStopped = std::numeric_limits<double>::infinity();

    HeldCall() : WaitCall(&Ended) {}
    HeldCall(const HeldCall&) = delete;
    HeldCall& operator=(const HeldCall&) = delete;

    // Begins a delay of `seconds` (kUntilStopped: until cancelled or ended), after which `then` is
    // called once. With the token already cancelled nothing begins and the answer is false, as a
    // coroutine's wait would answer at once. Not while it waits.
    bool Begin(double seconds, CancelToken token, Then then, void* context);
    bool Waiting() const { return link.Linked(); }
    // Calls now, as cancelled, wherever the delay waits (in the scheduler, or woken by its token);
    // nothing when nothing waits.
    void EndNow();

private:
    static void Ended(WaitCall& node);

    CancelToken token_;
    Then then_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
