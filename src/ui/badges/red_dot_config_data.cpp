/*
 * Looks up, edits, checks and prints the badge rows by scanning _nodes directly, with no index to
 * keep in step. AddNode turns away empty and repeated ids, while ValidateNodeStructure checks the
 * whole list however it was filled. Parent links are plain ids, so walking the tree means looking
 * rows up again by id.
 */
#include "ui/badges/red_dot_config_data.h"

#include <algorithm>

#include "engine/values/composite_format.h"

namespace cb {

namespace {

const char* Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

std::string RedDotNodeData::ToString() const {
    return engine::Compose("RedDotNodeData({0}, {1}, Active:{2}, Enabled:{3})", _nodeID, _displayName,
                           Flag(_isActive), Flag(_isEnabled));
}

// The pointer leads into _nodes, so adding or removing a row can leave it dangling. With a
// repeated id the first row wins.
const RedDotNodeData* RedDotConfigData::FindNode(const std::string& nodeID) const {
    for (const RedDotNodeData& row : _nodes)
        if (row._nodeID == nodeID) return &row;
    return nullptr;
}

bool RedDotConfigData::AddNode(const RedDotNodeData& row) {
    // The parent id is not checked here; ValidateNodeStructure does that.
    if (row._nodeID.empty() || FindNode(row._nodeID)) return false;
    _nodes.push_back(row);
    return true;
}

bool RedDotConfigData::RemoveNode(const std::string& nodeID) {
    // Leaves the rows untouched for an unknown id, and guarantees that find_if below finds a row
    // to erase.
    if (!FindNode(nodeID)) return false;
    // Children of the removed row become roots instead of naming a parent that is gone.
    for (RedDotNodeData& row : _nodes)
        if (row._parentNodeID == nodeID) row._parentNodeID.clear();
    auto found = std::find_if(_nodes.begin(), _nodes.end(),
                              [&](const RedDotNodeData& row) { return row._nodeID == nodeID; });
    _nodes.erase(found);
    return true;
}

std::vector<RedDotNodeData> RedDotConfigData::GetChildNodes(const std::string& parentNodeID) const {
    std::vector<RedDotNodeData> children;
    for (const RedDotNodeData& row : _nodes)
        if (row._parentNodeID == parentNodeID) children.push_back(row);
    return children;
}

bool RedDotConfigData::ValidateNodeStructure() const {
    bool valid = true;
    std::set<std::string> known;
    for (const RedDotNodeData& row : _nodes) {
        if (row._nodeID.empty() || !known.insert(row._nodeID).second) valid = false;
    }
    // A second pass, because a parent may be listed after its child.
    for (const RedDotNodeData& row : _nodes)
        if (!row._parentNodeID.empty() && !known.contains(row._parentNodeID)) valid = false;
    for (const RedDotNodeData& row : _nodes)
        if (HasCircularReference(row._nodeID, {})) valid = false;
    return valid;
}

// Climbs the parent ids. With A under B and B under A, a walk from A visits A, then B, and returns
// true on meeting A again. A missing row ends the climb with false.
bool RedDotConfigData::HasCircularReference(const std::string& nodeID, std::set<std::string> visited) const {
    std::string id = nodeID;
    while (true) {
        if (visited.contains(id)) return true;
        const RedDotNodeData* row = FindNode(id);
        if (!row || row->_parentNodeID.empty()) return false;
        visited.insert(id);
        id = row->_parentNodeID;
    }
}

std::string RedDotConfigData::GetTreeStructureString() const {
    std::string out = "레드닷 트리 구조:\n";
    for (const RedDotNodeData& root : GetRootNodes()) {
        std::set<std::string> path;
        AppendNodeTree(root, "", path, out);
    }
    return out;
}

// Rows with repeated ids can make a subtree hold itself; an id already on the path ends the walk.
void RedDotConfigData::AppendNodeTree(const RedDotNodeData& row, const std::string& indent,
                                      std::set<std::string>& path, std::string& out) const {
    out += indent + row._displayName + " (" + row._nodeID + ") [" + (row._isActive ? "ON" : "OFF") + "]\n";
    if (!path.insert(row._nodeID).second) return;
    for (const RedDotNodeData& child : GetChildNodes(row._nodeID)) {
        if (path.contains(child._nodeID)) continue;
        AppendNodeTree(child, indent + "  ", path, out);
    }
    // The path holds only the ancestors of the current row, so an id must leave it before the next
    // sibling is printed.
    path.erase(row._nodeID);
}

}  // namespace cb
