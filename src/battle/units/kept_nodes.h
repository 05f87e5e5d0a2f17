// The effect nodes a unit keeps for use again: lines and connect effects handed back when their
// shot ends. A node destroyed meanwhile, or on its way out, is passed over.
#pragma once
#include <deque>

#include "engine/object/ref.h"
#include "engine/scene/node.h"

namespace cb {

// The first kept node still standing, taken off the list; else a new clone of the template, or
// null without one.
inline engine::Node* TakeKeptOrClone(std::deque<engine::Ref<engine::Node>>& kept,
                                     const engine::Ref<engine::Node>& templateNode) {
    while (!kept.empty()) {
        engine::Ref<engine::Node> head = kept.front();
        kept.pop_front();
        if (head && !head->IsDestroyPending()) return head.Get();
    }
    return templateNode ? templateNode->Clone() : nullptr;
}

}  // namespace cb
