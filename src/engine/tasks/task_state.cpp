#include "engine/tasks/task_state.h"

#include "engine/log/log.h"
#include "engine/tasks/wait_node.h"

namespace engine {

void TaskStateBase::Release() {
    if (--refs_ != 0) return;
    if (error_ && !errorSeen_) ReportUnseenError();
    Free();
}

void TaskStateBase::AddWaiter(WaitNode* node) { waiters_.PushBack(&node->link); }

void TaskStateBase::RethrowIfFailed() {
    if (!error_) return;
    errorSeen_ = true;
    std::rethrow_exception(error_);
}

void TaskStateBase::Finish() {
    if (Done()) return;
    status_ = TaskStatus::Succeeded;
    if (error_) {
        try {
            std::rethrow_exception(error_);
        } catch (const TaskCanceled&) {
            status_ = TaskStatus::Canceled;
        } catch (...) {
            status_ = TaskStatus::Faulted;
        }
    }
    // Held while waiters run: one of them may drop the last handle.
    AddRef();
    while (WaitLink* link = waiters_.PopFront()) {
        WaitNode* node = WaitNode::From(link);
        node->tokenLink.Unlink();
        node->handle.resume();
    }
    Release();
}

void TaskStateBase::ReportUnseenError() const {
    try {
        std::rethrow_exception(error_);
    } catch (const TaskCanceled&) {
        // Cancellation is how stages stop their tasks: not a fault.
    } catch (const MissingObject& e) {
        // The owner is gone, so the objects it worked on are expected to be gone too.
        Object* owner = owner_.GetObject();
        bool ownerGone = hasOwner_ && (!owner || owner->IsDestroyPending());
        if (!ownerGone) Log::Error("A task failed: {}", e.what());
    } catch (const std::exception& e) {
        Log::Error("A task failed: {}", e.what());
    } catch (...) {
        Log::Error("A task failed with an exception that is not a std::exception");
    }
}

}  // namespace engine
