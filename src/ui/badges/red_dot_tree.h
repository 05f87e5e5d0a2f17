// The tree of notification badges: nodes by dotted id ("Lobby.Headquarter.EnemyBook"), an inner
// node following its children, and the widgets registered under an id showing its state. The
// badge manager builds it and lights it from every feature's checks; the foundation reaches it
// through `Managers::FindAs<RedDotTree>()`.
#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/values/ordered_map.h"
#include "ui/badges/red_dot_node.h"

namespace engine {
class Object;
}

namespace cb {

class FeatureBadges;
class RedDotComponent;

class RedDotTree {
public:
    // ---- The tree
    void AddNode(const std::string& nodeID, const std::string& displayName, const std::string& parentNodeID);
    void SetRedDotActive(const std::string& nodeID, bool isActive);
    void SetRedDotActive(const std::string& nodeID, bool isActive, engine::Vec2 size);
    void SetRedDotActive(const std::string& nodeID, bool isActive, float size) {
        SetRedDotActive(nodeID, isActive, engine::Vec2{size, size});
    }
    bool IsRedDotActive(const std::string& nodeID) const;
    void CreateNodeHierarchy(const std::string& fullNodeID);
    bool HasNode(const std::string& nodeID) const { return _redDotNodes.Find(nodeID) != nullptr; }
    // The same entries in a map of the caller's; the nodes themselves are the tree's.
    engine::OrderedMap<std::string, RedDotNode*> GetAllNodes() const;
    std::vector<RedDotNode*> GetRootNodes() const;

    // Raised once for every node whose state changes, ancestors before the node itself.
    engine::Signal<const std::string&, bool> OnRedDotStateChanged;

    // ---- Widgets
    void RegisterComponent(const std::string& nodeID, RedDotComponent* component);
    void UnregisterComponent(const std::string& nodeID, RedDotComponent* component);

    // ---- The features' own checks (feature_badges.h)
    FeatureBadges* FindFeatureBadges(const std::type_info& type);
    // Every registered set, in the order in which the sweep runs them; made when first asked for,
    // and wired by the tree's owner.
    const std::vector<std::unique_ptr<FeatureBadges>>& FeatureBadgeSets();
    // The object that the sets' signal listeners belong to, so that they end with the tree's owner;
    // none while the tree itself is being destroyed, when its owner's listeners go with it.
    virtual const engine::Object* ListenerOwner() const { return nullptr; }

protected:
    RedDotTree();
    // A copy keeps the nodes and widgets; it makes its own features' sets.
    RedDotTree(const RedDotTree& other);
    RedDotTree& operator=(const RedDotTree&) = delete;
    // Leaves what the features' sets are subscribed to.
    virtual ~RedDotTree();

    RedDotNode* Find(const std::string& nodeID) const;
    void StoreNode(std::shared_ptr<RedDotNode> node);
    void PropagateToAncestors(RedDotNode& node);
    void RefreshComponents(const std::string& nodeID, const engine::Vec2* size = nullptr);

    // Owned (shared only so that the component stays copyable); a node keeps its address.
    engine::OrderedMap<std::string, std::shared_ptr<RedDotNode>> _redDotNodes;
    // Weak handles: a widget destroyed without unregistering stays listed and is skipped.
    engine::OrderedMap<std::string, std::vector<engine::Ref<RedDotComponent>>> _nodeComponents;

private:
    std::vector<std::unique_ptr<FeatureBadges>> _featureBadges;
};

}  // namespace cb
