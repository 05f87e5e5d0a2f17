// One suspended coroutine and what it waits for. Every kernel wait (frames, delays, until, end of
// frame, a task, a completion source) keeps one of these inside its awaiter, so a wait lives in the
// waiting coroutine's frame and costs no allocation.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

#include "engine/tasks/cancel.h"
#include "engine/tasks/wait_list.h"

namespace engine {

// Call: a plain function waiting on a task (WaitCall), which the finishing task calls in place of
// resuming a coroutine.
enum class WaitKind : uint8_t { Frames, GameTime, RealTime, Until, EndOfFrame, Other, Call };

struct WaitNode {
    WaitNode() {
        link.owner = this;
        tokenLink.owner = this;
    }
    // Only a wait that has not begun moves (an awaiter handed on before it is awaited): a
    // begun one is linked into lists by address, and the rest is filled in as it begins.
    WaitNode(WaitNode&& o) noexcept : WaitNode() {
        kind = o.kind;
        calls = o.calls;
    }
    WaitNode& operator=(WaitNode&&) = delete;

    static WaitNode* From(WaitLink* l) { return static_cast<WaitNode*>(l->owner); }

    WaitLink link;       // in a scheduler list or a task's waiters
    WaitLink tokenLink;  // in a cancel source's list
    std::coroutine_handle<> handle;
    WaitKind kind = WaitKind::Other;
    bool cancelled = false;
    bool calls = false;  // a WaitCall: its function is called where a coroutine would resume
    uint64_t startFrame = 0;
    uint64_t dueFrame = 0;
    double dueTime = 0;
    const std::function<bool()>* until = nullptr;
    std::exception_ptr error;  // a predicate that threw, rethrown in the waiter
};

// A waiter that is a plain function: of a task (Task::WhenDone), or of the scheduler (HeldCall).
struct WaitCall : WaitNode {
    explicit WaitCall(void (*function)(WaitCall&)) : call(function) {
        kind = WaitKind::Call;
        calls = true;
    }
    void (*call)(WaitCall&);
};

// Resumes the waiting coroutine, or calls the waiting function.
inline void Continue(WaitNode& node) {
    if (node.calls) {
        auto& call = static_cast<WaitCall&>(node);
        call.call(call);
    } else {
        node.handle.resume();
    }
}

}  // namespace engine
