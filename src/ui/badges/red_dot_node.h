// One node of the badge tree: lit or not, with its parent and children. Two nodes with one id are
// the same node. The manager propagates states; the node only stores its own.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cb {

class RedDotNode {
public:
    RedDotNode(std::string nodeID, std::string displayName, std::string parentNodeID)
        : NodeID(std::move(nodeID)),
          DisplayName(std::move(displayName)),
          ParentNodeID(std::move(parentNodeID)) {}
    RedDotNode(const RedDotNode&) = delete;
    RedDotNode& operator=(const RedDotNode&) = delete;

    std::string NodeID;
    std::string DisplayName;
    std::string ParentNodeID;
    bool IsActive = false;
    RedDotNode* Parent = nullptr;
    std::vector<RedDotNode*> Children;
    int32_t Depth = 0;

    void SetActive(bool isActive) { IsActive = isActive; }
    void SetParent(RedDotNode* parent);
    void AddChild(RedDotNode* child);
    void RemoveChild(RedDotNode* child);
    bool HasChild(const RedDotNode* child) const;

    bool operator==(const RedDotNode& other) const { return NodeID == other.NodeID; }
    size_t Hash() const { return std::hash<std::string>{}(NodeID); }
    std::string ToString() const;
};

}  // namespace cb
