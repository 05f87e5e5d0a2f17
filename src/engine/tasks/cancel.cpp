#include "engine/tasks/cancel.h"

#include <vector>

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

bool CancelToken::IsCancelled() const { return state_ && state_->cancelled; }

void CancelToken::ThrowIfCancelled() const {
    if (IsCancelled()) throw TaskCanceled();
}

void CancelToken::Register(WaitNode* node) const {
    if (state_) state_->waits.PushBack(&node->tokenLink);
}

CancelSource::CancelSource() : state_(std::make_shared<detail::CancelState>()) {}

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
        std::erase_if(children, [](const auto& weak) { return weak.expired(); });
        children.push_back(source.state_);
    }
    return source;
}

}  // namespace engine
