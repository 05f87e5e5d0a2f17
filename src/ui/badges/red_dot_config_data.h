// The badge configuration asset: node rows (id, label, parent, initial state) that the badge
// manager builds its tree from, and the look and condition settings that whoever edits the rows
// keeps beside them. The maintenance operations check and print the rows.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(RedDotConditionType, int32_t, Manual = 0, QuestComplete = 1, CurrencyAvailable = 2, ItemAvailable = 3,
        TimeBasedDaily = 4, LevelRequirement = 5, Custom = 6)

struct RedDotNodeData {
    std::string _nodeID;
    std::string _displayName;
    std::string _parentNodeID;
    std::string _description;
    bool _isActive = false;
    bool _isEnabled = true;
    bool _isPersistent = false;
    engine::Color _customColor{1, 0, 0, 1};
    engine::Vec2 _customSize{20, 20};
    bool _useCustomAppearance = false;
    RedDotConditionType _conditionType = RedDotConditionType::Manual;
    std::string _conditionData;
    FIELDS(_nodeID, _displayName, _parentNodeID, _description, _isActive, _isEnabled, _isPersistent,
           _customColor, _customSize, _useCustomAppearance, _conditionType, _conditionData)

    const std::string& NodeID() const { return _nodeID; }
    const std::string& DisplayName() const { return _displayName; }
    const std::string& ParentNodeID() const { return _parentNodeID; }
    bool IsActive() const { return _isActive; }

    bool operator==(const RedDotNodeData& other) const { return _nodeID == other._nodeID; }
    std::string ToString() const;
};

struct RedDotConfigData {
    std::vector<RedDotNodeData> _nodes;
    bool _enableDebugLog = true;
    bool _autoSaveChanges = true;
    float _defaultAnimationDuration = 0.3f;
    engine::Color _defaultRedDotColor{1, 0, 0, 1};
    engine::Vec2 _defaultRedDotSize{20, 20};
    int32_t _defaultSortingOrder = 100;
    FIELDS(_nodes, _enableDebugLog, _autoSaveChanges, _defaultAnimationDuration, _defaultRedDotColor,
           _defaultRedDotSize, _defaultSortingOrder)

    std::vector<RedDotNodeData>& Nodes() { return _nodes; }
    const std::vector<RedDotNodeData>& Nodes() const { return _nodes; }

    const RedDotNodeData* FindNode(const std::string& nodeID) const;
    bool AddNode(const RedDotNodeData& row);
    bool RemoveNode(const std::string& nodeID);
    std::vector<RedDotNodeData> GetChildNodes(const std::string& parentNodeID) const;
    std::vector<RedDotNodeData> GetRootNodes() const { return GetChildNodes(""); }
    // No empty or repeated id, every parent named exists, and no parent chain comes back on itself.
    bool ValidateNodeStructure() const;
    bool HasCircularReference(const std::string& nodeID, std::set<std::string> visited) const;
    std::string GetTreeStructureString() const;
    void MarkDirty() {}

private:
    void AppendNodeTree(const RedDotNodeData& row, const std::string& indent, std::set<std::string>& path,
                        std::string& out) const;
};

}  // namespace cb
