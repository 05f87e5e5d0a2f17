#include "engine/tasks/held_wait.h"

#include "engine/app/time.h"
#include "engine/tasks/scheduler.h"

namespace engine {

void WaitHold::EndNow() {
    WaitNode* node = node_;
    if (!node) return;
    node_ = nullptr;
    // Out of whichever list holds it (waiting, or woken by its token), as the scheduler's own
    // resumption takes it.
    node->link.Unlink();
    node->tokenLink.Unlink();
    node->cancelled = true;
    node->handle.resume();
}

void HeldWait::await_suspend(std::coroutine_handle<> h) {
    node_.handle = h;
    node_.kind = WaitKind::RealTime;
    node_.dueTime = Time::RealTime() + seconds_;
    Scheduler::Add(&node_);
    token_.Register(&node_);
    hold_->node_ = &node_;
}

bool HeldWait::await_resume() {
    // A later wait of the same holder may have taken the hold while this one sat woken.
    if (hold_->node_ == &node_) hold_->node_ = nullptr;
    return !node_.cancelled && !token_.IsCancelled();
}

}  // namespace engine
