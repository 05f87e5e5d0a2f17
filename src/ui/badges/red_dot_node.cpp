/*
 * Keeps both ends of a parent link in step: the parent's Children list and the child's Parent,
 * ParentNodeID and Depth. SetParent leaves the old parent first and finishes through AddChild. The
 * pointers are borrowed; nothing here deletes a node.
 */
#include "ui/badges/red_dot_node.h"

#include <algorithm>

#include "engine/values/composite_format.h"

namespace cb {

bool RedDotNode::HasChild(const RedDotNode* child) const {
    // Compares ids, not addresses, so another node with the same id counts as listed.
    return child && std::any_of(Children.begin(), Children.end(),
                                [child](const RedDotNode* listed) { return *listed == *child; });
}

void RedDotNode::SetParent(RedDotNode* parent) {
    if (Parent) Parent->RemoveChild(this);
    Parent = parent;
    if (!parent) {
        ParentNodeID.clear();
        Depth = 0;
        return;
    }
    ParentNodeID = parent->NodeID;
    Depth = parent->Depth + 1;
    if (!parent->HasChild(this)) parent->AddChild(this);
}

// The child is not taken from an earlier parent, and its own children keep their depths.
void RedDotNode::AddChild(RedDotNode* child) {
    if (!child || child == this || HasChild(child)) return;
    Children.push_back(child);
    // Already true when SetParent makes the call, which has filled in the rest.
    if (child->Parent == this) return;
    child->Parent = this;
    child->ParentNodeID = NodeID;
    child->Depth = Depth + 1;
}

void RedDotNode::RemoveChild(RedDotNode* child) {
    auto listed = std::find(Children.begin(), Children.end(), child);
    if (listed == Children.end()) return;
    Children.erase(listed);
    // A child that has since moved to another parent keeps its newer link.
    if (child->Parent != this) return;
    child->Parent = nullptr;
    child->ParentNodeID.clear();
    child->Depth = 0;
}

std::string RedDotNode::ToString() const {
    return engine::Compose("RedDotNode({0}, {1}, Active:{2}, Children:{3})", NodeID, DisplayName,
                           IsActive ? "True" : "False", Children.size());
}

}  // namespace cb
