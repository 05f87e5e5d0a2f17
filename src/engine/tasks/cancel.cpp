/*
 * Keeps one state shared by a source and its tokens: a flag, the waits to wake and weak links to
 * the states of linked sources. Cancelling sets the flag, hands each waiting node to the
 * scheduler, then goes on to the linked states. Nothing clears the flag again.
 */
#include "engine/tasks/cancel.h"

#include <vector>

#include "engine/tasks/frame_pool.h"
#include "engine/tasks/scheduler.h"
#include "engine/tasks/wait_node.h"

namespace engine {

namespace detail {
struct CancelState {
    bool cancelled = false;
    WaitList waits;
    std::vector<std::weak_ptr<CancelState>> children;

    void Cancel() {
        if (cancelled) return;
        // Set before any wake or descent, so a nested call on this state returns at the check
        // above.
        cancelled = true;
        while (WaitLink* link = waits.PopFront()) {
            WaitNode* node = WaitNode::From(link);
            node->cancelled = true;
            Scheduler::Wake(node);
        }
        for (auto& weak : children)
            if (auto child = weak.lock()) child->Cancel();
        children.clear();
    }
};
}  // namespace detail

// Never destroyed: a source dropped by a static destructor still cancels with it.
const std::runtime_error& TaskCanceled::Message() {
    static const auto* message = new std::runtime_error("The task was cancelled");
    return *message;
}

bool CancelToken::IsCancelled() const { return state_ && state_->cancelled; }

void CancelToken::ThrowIfCancelled() const {
    if (IsCancelled()) throw TaskCanceled();
}

// Check IsCancelled first, as HeldCall::Begin does: a node linked after the cancellation is not
// woken by a second Cancel, which returns at once.
void CancelToken::Register(WaitNode* node) const {
    if (state_) state_->waits.PushBack(&node->tokenLink);
}

// The state comes from the frame pool: an effect or an attack makes a source for every play.
CancelSource::CancelSource()
    : state_(std::allocate_shared<detail::CancelState>(detail::FrameAllocator<detail::CancelState>())) {}

bool CancelSource::IsCancelled() const { return state_ && state_->cancelled; }

void CancelSource::Cancel() {
    if (state_) state_->Cancel();
}

CancelSource CancelSource::Linked(const CancelToken& parent) {
    CancelSource source;
    if (parent.IsCancelled())
        source.Cancel();
    else if (parent.state_) {
        auto& children = parent.state_->children;
        // Swept at each link, so a long-lived parent does not pile up entries of groups that have
        // ended.
        std::erase_if(children, [](const auto& weak) { return weak.expired(); });
        children.push_back(source.state_);
    }
    return source;
}

}  // namespace engine
