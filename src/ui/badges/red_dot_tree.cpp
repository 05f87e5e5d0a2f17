/*
 * Stores the badge nodes by id, carries each state change up to the ancestors and shows it on the
 * registered widgets. A change runs in a fixed order: the node's own state, then its ancestors,
 * then its widgets, then the signal. Registering a widget creates the missing nodes of its dotted
 * id and gives the widget the current state at once. The features' badge sets are made on first
 * use and unwired in the destructor.
 */
#include "ui/badges/red_dot_tree.h"

#include "ui/badges/feature_badges.h"
#include "ui/badges/red_dot_component.h"

namespace cb {

RedDotTree::RedDotTree() = default;

// The shared pointers are copied, so both trees refer to the same node objects. _featureBadges
// stays empty, and the copy makes its sets with itself as the argument.
RedDotTree::RedDotTree(const RedDotTree& other)
    : OnRedDotStateChanged(other.OnRedDotStateChanged),
      _redDotNodes(other._redDotNodes),
      _nodeComponents(other._nodeComponents) {}

RedDotTree::~RedDotTree() {
    for (const auto& set : _featureBadges) set->Wire(false);
}

const std::vector<std::unique_ptr<FeatureBadges>>& RedDotTree::FeatureBadgeSets() {
    if (_featureBadges.empty()) _featureBadges = detail::MakeRegisteredFeatureBadges(*this);
    return _featureBadges;
}

FeatureBadges* RedDotTree::FindFeatureBadges(const std::type_info& type) {
    for (const auto& set : FeatureBadgeSets()) {
        FeatureBadges& found = *set;
        // The match is on the exact type, so asking for a type that a set merely derives from
        // finds nothing.
        if (typeid(found) == type) return &found;
    }
    return nullptr;
}

// ---- The tree

RedDotNode* RedDotTree::Find(const std::string& nodeID) const {
    const std::shared_ptr<RedDotNode>* found = _redDotNodes.Find(nodeID);
    return found ? found->get() : nullptr;
}

// Replaces a node stored under the same id; the new one is linked when its parent is there.
void RedDotTree::StoreNode(std::shared_ptr<RedDotNode> node) {
    RedDotNode* stored = node.get();
    if (RedDotNode* old = Find(stored->NodeID)) {
        // Nothing may keep pointing at the replaced node.
        if (old->Parent) old->Parent->RemoveChild(old);
        // Iterates over a copy, because RemoveChild erases from old->Children during the loop.
        for (RedDotNode* child : std::vector<RedDotNode*>(old->Children)) old->RemoveChild(child);
    }
    _redDotNodes.InsertOrAssign(stored->NodeID, std::move(node));
    if (stored->ParentNodeID.empty()) return;
    // A parent has to be stored before its children: a node whose parent is not found here stays a
    // root.
    if (RedDotNode* parent = Find(stored->ParentNodeID)) parent->AddChild(stored);
}

void RedDotTree::AddNode(const std::string& nodeID, const std::string& displayName,
                         const std::string& parentNodeID) {
    if (HasNode(nodeID)) return;
    StoreNode(std::make_shared<RedDotNode>(nodeID, displayName, parentNodeID));
}

// Creates every missing level from the root down, so each parent exists before its child.
// "Lobby.Headquarter.EnemyBook" gives "Lobby", then "Lobby.Headquarter" labelled "Headquarter"
// under it, then the full id labelled "EnemyBook".
void RedDotTree::CreateNodeHierarchy(const std::string& fullNodeID) {
    if (fullNodeID.empty()) return;
    std::string previous;
    size_t start = 0;
    while (true) {
        const size_t dot = fullNodeID.find('.', start);
        const std::string prefix = fullNodeID.substr(0, dot);
        const std::string label =
            fullNodeID.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!HasNode(prefix)) AddNode(prefix, label, previous);
        if (dot == std::string::npos) return;
        previous = prefix;
        start = dot + 1;
    }
}

bool RedDotTree::IsRedDotActive(const std::string& nodeID) const {
    const RedDotNode* node = Find(nodeID);
    return node && node->IsActive;
}

void RedDotTree::SetRedDotActive(const std::string& nodeID, bool isActive) {
    RedDotNode* node = Find(nodeID);
    // An unknown id or an unchanged state ends here, so nobody is refreshed or signalled.
    if (!node || node->IsActive == isActive) return;
    node->SetActive(isActive);
    // Runs after SetActive, since the ancestors read the new state from their children.
    PropagateToAncestors(*node);
    RefreshComponents(nodeID);
    OnRedDotStateChanged.Emit(nodeID, isActive);
}

// The size reaches the widgets even when the state stays.
void RedDotTree::SetRedDotActive(const std::string& nodeID, bool isActive, engine::Vec2 size) {
    RedDotNode* node = Find(nodeID);
    if (!node) return;
    const bool changed = node->IsActive != isActive;
    node->SetActive(isActive);
    if (changed) PropagateToAncestors(*node);
    RefreshComponents(nodeID, &size);
    if (changed) OnRedDotStateChanged.Emit(nodeID, isActive);
}

// Every ancestor becomes the OR of its children, up to the root, also past one that stays.
void RedDotTree::PropagateToAncestors(RedDotNode& node) {
    for (RedDotNode* ancestor = node.Parent; ancestor; ancestor = ancestor->Parent) {
        bool anyChild = false;
        for (const RedDotNode* child : ancestor->Children) anyChild = anyChild || child->IsActive;
        if (anyChild == ancestor->IsActive) continue;
        ancestor->SetActive(anyChild);
        const std::string id = ancestor->NodeID;  // listeners may add nodes meanwhile
        RefreshComponents(id);
        OnRedDotStateChanged.Emit(id, anyChild);
    }
}

void RedDotTree::RefreshComponents(const std::string& nodeID, const engine::Vec2* size) {
    const auto* listed = _nodeComponents.Find(nodeID);
    if (!listed) return;
    const bool active = IsRedDotActive(nodeID);
    // A copy: a widget may register or unregister others while it shows its state.
    const std::vector<engine::Ref<RedDotComponent>> widgets = *listed;
    for (const engine::Ref<RedDotComponent>& widget : widgets) {
        // The handle is empty once the widget has been destroyed.
        if (!widget) continue;
        if (size)
            widget->SetRedDotActive(active, *size);
        else
            widget->SetRedDotActive(active);
    }
}

engine::OrderedMap<std::string, RedDotNode*> RedDotTree::GetAllNodes() const {
    engine::OrderedMap<std::string, RedDotNode*> all;
    for (const auto& [id, node] : _redDotNodes) all.InsertOrAssign(id, node.get());
    return all;
}

std::vector<RedDotNode*> RedDotTree::GetRootNodes() const {
    std::vector<RedDotNode*> roots;
    // Goes by the linked pointer, so a node that names a parent it was never linked to is also a
    // root.
    for (const auto& [id, node] : _redDotNodes)
        if (!node->Parent) roots.push_back(node.get());
    return roots;
}

// ---- Widgets

void RedDotTree::RegisterComponent(const std::string& nodeID, RedDotComponent* component) {
    if (!component) return;
    std::vector<engine::Ref<RedDotComponent>>& widgets = _nodeComponents[nodeID];
    // A widget already listed under this id is not added twice and not refreshed again.
    for (const engine::Ref<RedDotComponent>& widget : widgets)
        if (widget.Get() == component) return;
    widgets.emplace_back(component);
    if (!HasNode(nodeID)) CreateNodeHierarchy(nodeID);
    const RedDotNode* node = Find(nodeID);
    // An empty id creates no node, so there is no state to show.
    if (!node) return;
    component->SetRedDotActive(node->IsActive);
}

void RedDotTree::UnregisterComponent(const std::string& nodeID, RedDotComponent* component) {
    auto* widgets = _nodeComponents.Find(nodeID);
    if (!widgets) return;
    // Also sweeps out the handles of widgets that have been destroyed.
    std::erase_if(*widgets, [component](const engine::Ref<RedDotComponent>& widget) {
        return !widget || widget.Get() == component;
    });
    // An id without widgets loses its entry; the node itself stays in the tree.
    if (widgets->empty()) _nodeComponents.Erase(nodeID);
}

}  // namespace cb
