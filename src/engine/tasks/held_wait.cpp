#include "engine/tasks/held_wait.h"

#include "engine/app/time.h"
#include "engine/tasks/scheduler.h"

namespace engine {

bool HeldCall::Begin(double seconds, CancelToken token, Then then, void* context) {
    if (token.IsCancelled()) return false;
    kind = WaitKind::RealTime;
    cancelled = false;
    dueTime = Time::RealTime() + (seconds > 0 ? seconds : 0);
    then_ = then;
    context_ = context;
    token_ = std::move(token);
    Scheduler::Add(this);
    token_.Register(this);
    return true;
}

void HeldCall::EndNow() {
    if (!Waiting()) return;
    // Out of whichever list holds it, as the scheduler's own resumption takes it.
    link.Unlink();
    tokenLink.Unlink();
    cancelled = true;
    Ended(*this);
}

void HeldCall::Ended(WaitCall& node) {
    auto& self = static_cast<HeldCall&>(node);
    const bool ranItsCourse = !self.cancelled && !self.token_.IsCancelled();
    // The token goes before the call, as a coroutine's wait goes with the expression that awaited it:
    // the call may begin the next delay.
    self.token_ = {};
    self.then_(self.context_, ranItsCourse);
}

}  // namespace engine
