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

enum class WaitKind : uint8_t { Frames, GameTime, RealTime, Until, EndOfFrame, Other };

struct WaitNode {
    WaitNode() {
        link.owner = this;
        tokenLink.owner = this;
    }
    // Only a wait that has not begun moves (an awaiter handed on before it is awaited): a
    // begun one is linked into lists by address, and the rest is filled in as it begins.
    WaitNode(WaitNode&& o) noexcept : WaitNode() { kind = o.kind; }
    WaitNode& operator=(WaitNode&&) = delete;

    static WaitNode* From(WaitLink* l) { return static_cast<WaitNode*>(l->owner); }

    WaitLink link;       // in a scheduler list or a task's waiters
    WaitLink tokenLink;  // in a cancel source's list
    std::coroutine_handle<> handle;
    WaitKind kind = WaitKind::Other;
    bool cancelled = false;
    uint64_t startFrame = 0;
    uint64_t dueFrame = 0;
    double dueTime = 0;
    const std::function<bool()>* until = nullptr;
    std::exception_ptr error;  // a predicate that threw, rethrown in the waiter
};

}  // namespace engine
