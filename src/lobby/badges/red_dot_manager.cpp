#include "lobby/badges/red_dot_manager.h"

#include "core/assets/resource_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/assets/asset_types.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/composite_format.h"
#include "lobby/badges/red_dot_component.h"

namespace cb {

namespace {

const ManagerRegistration<RedDotManager> kRow("RedDotManager");

const bool kRegistered = [] {
    ResourceManager::RegisterAlias(std::string(RedDotManager::kConfigPath), "tables/lobby/RedDotConfig");
    return true;
}();

}  // namespace

RedDotManager::RedDotManager() = default;
RedDotManager::~RedDotManager() = default;

// ---- Start-up

engine::Task<> RedDotManager::InitializeAsync() {
    co_await LoadRedDotDataAsync();
    WireEvents(true);
    CheckInitialStates();
    co_await BaseManager::InitializeAsync();
}

engine::Task<> RedDotManager::LoadRedDotDataAsync() {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) co_return;
    try {
        std::shared_ptr<engine::TextAsset> file =
            co_await resources->LoadResourceAsync<engine::TextAsset>(std::string(kConfigPath), true);
        if (!file) {
            _configData = CreateDefaultConfig();
        } else {
            _configData = engine::ReadJsonText<RedDotConfigData>(file->text);
            InitializeNodesFromConfig(_configData);
        }
    } catch (const std::exception& error) {
        engine::Log::Warn("the badge configuration could not be read, the built-in one stands: {}",
                          error.what());
        _configData = CreateDefaultConfig();
    }
    EnsureEssentialNodes();
}

void RedDotManager::BuildTreeForTest(const RedDotConfigData* config) {
    _redDotNodes.Clear();
    _configData = config ? *config : CreateDefaultConfig();
    if (config) InitializeNodesFromConfig(_configData);
    EnsureEssentialNodes();
}

// A row whose parent comes later in the list stays a root.
void RedDotManager::InitializeNodesFromConfig(const RedDotConfigData& config) {
    for (const RedDotNodeData& row : config.Nodes()) {
        auto node = std::make_shared<RedDotNode>(row.NodeID(), row.DisplayName(), row.ParentNodeID());
        node->SetActive(row.IsActive());
        StoreNode(std::move(node));
    }
}

RedDotConfigData RedDotManager::CreateDefaultConfig() {
    RedDotConfigData config;
    const std::pair<const char*, const char*> rows[] = {
        {"Lobby", ""},
        {"Lobby.DailyQuest", "Lobby"},
        {"Setting", ""},
        {"Setting.Mail", "Setting"},
        {"Setting.Notice", "Setting"},
        {"Lobby.Headquarter", "Lobby"},
        {"Lobby.Headquarter.EnemyBook", "Lobby.Headquarter"},
        {"Lobby.Headquarter.EnemyBook.Normal", "Lobby.Headquarter.EnemyBook"},
        {"Lobby.Headquarter.EnemyBook.Elite", "Lobby.Headquarter.EnemyBook"},
        {"Lobby.Headquarter.EnemyBook.Boss", "Lobby.Headquarter.EnemyBook"},
    };
    for (auto [id, parent] : rows) {
        RedDotNodeData row;
        row._nodeID = id;
        row._displayName = id;
        row._parentNodeID = parent;
        config.AddNode(row);
    }
    return config;
}

void RedDotManager::Cleanup() {
    _currencyCheckPauseDepth = 0;
    _hasPendingCurrencyCheck = false;
    _needsDungeonCheck = false;
    WireEvents(false);
    _redDotNodes.Clear();
    _nodeComponents.Clear();
    BaseManager::Cleanup();
}

std::string RedDotManager::GetManagerInfo() const {
    return engine::Compose("RedDotManager - Initialized: {0}, Nodes: {1}, Components: {2}",
                           IsInitialized() ? "True" : "False", _redDotNodes.size(), _nodeComponents.size());
}

// ---- The tree

RedDotNode* RedDotManager::Find(const std::string& nodeID) const {
    const std::shared_ptr<RedDotNode>* found = _redDotNodes.Find(nodeID);
    return found ? found->get() : nullptr;
}

// Replaces a node stored under the same id; the new one is linked when its parent is there.
void RedDotManager::StoreNode(std::shared_ptr<RedDotNode> node) {
    RedDotNode* stored = node.get();
    if (RedDotNode* old = Find(stored->NodeID)) {
        // Nothing may keep pointing at the replaced node.
        if (old->Parent) old->Parent->RemoveChild(old);
        for (RedDotNode* child : std::vector<RedDotNode*>(old->Children)) old->RemoveChild(child);
    }
    _redDotNodes.InsertOrAssign(stored->NodeID, std::move(node));
    if (stored->ParentNodeID.empty()) return;
    if (RedDotNode* parent = Find(stored->ParentNodeID)) parent->AddChild(stored);
}

void RedDotManager::AddNode(const std::string& nodeID, const std::string& displayName,
                            const std::string& parentNodeID) {
    if (HasNode(nodeID)) return;
    StoreNode(std::make_shared<RedDotNode>(nodeID, displayName, parentNodeID));
}

void RedDotManager::CreateNodeHierarchy(const std::string& fullNodeID) {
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

bool RedDotManager::IsRedDotActive(const std::string& nodeID) const {
    const RedDotNode* node = Find(nodeID);
    return node && node->IsActive;
}

void RedDotManager::SetRedDotActive(const std::string& nodeID, bool isActive) {
    RedDotNode* node = Find(nodeID);
    if (!node || node->IsActive == isActive) return;
    node->SetActive(isActive);
    PropagateToAncestors(*node);
    RefreshComponents(nodeID);
    OnRedDotStateChanged.Emit(nodeID, isActive);
}

// The size reaches the widgets even when the state stays.
void RedDotManager::SetRedDotActive(const std::string& nodeID, bool isActive, engine::Vec2 size) {
    RedDotNode* node = Find(nodeID);
    if (!node) return;
    const bool changed = node->IsActive != isActive;
    node->SetActive(isActive);
    if (changed) PropagateToAncestors(*node);
    RefreshComponents(nodeID, &size);
    if (changed) OnRedDotStateChanged.Emit(nodeID, isActive);
}

// Every ancestor becomes the OR of its children, up to the root, also past one that stays.
void RedDotManager::PropagateToAncestors(RedDotNode& node) {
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

void RedDotManager::RefreshComponents(const std::string& nodeID, const engine::Vec2* size) {
    const auto* listed = _nodeComponents.Find(nodeID);
    if (!listed) return;
    const bool active = IsRedDotActive(nodeID);
    // A copy: a widget may register or unregister others while it shows its state.
    const std::vector<engine::Ref<RedDotComponent>> widgets = *listed;
    for (const engine::Ref<RedDotComponent>& widget : widgets) {
        if (!widget) continue;
        if (size)
            widget->SetRedDotActive(active, *size);
        else
            widget->SetRedDotActive(active);
    }
}

engine::OrderedMap<std::string, RedDotNode*> RedDotManager::GetAllNodes() const {
    engine::OrderedMap<std::string, RedDotNode*> all;
    for (const auto& [id, node] : _redDotNodes) all.InsertOrAssign(id, node.get());
    return all;
}

std::vector<RedDotNode*> RedDotManager::GetRootNodes() const {
    std::vector<RedDotNode*> roots;
    for (const auto& [id, node] : _redDotNodes)
        if (!node->Parent) roots.push_back(node.get());
    return roots;
}

// ---- Widgets

void RedDotManager::RegisterComponent(const std::string& nodeID, RedDotComponent* component) {
    if (!component) return;
    std::vector<engine::Ref<RedDotComponent>>& widgets = _nodeComponents[nodeID];
    for (const engine::Ref<RedDotComponent>& widget : widgets)
        if (widget.Get() == component) return;
    widgets.emplace_back(component);
    if (!HasNode(nodeID)) CreateNodeHierarchy(nodeID);
    const RedDotNode* node = Find(nodeID);
    if (!node) return;
    component->SetRedDotActive(node->IsActive);
}

void RedDotManager::UnregisterComponent(const std::string& nodeID, RedDotComponent* component) {
    auto* widgets = _nodeComponents.Find(nodeID);
    if (!widgets) return;
    std::erase_if(*widgets, [component](const engine::Ref<RedDotComponent>& widget) {
        return !widget || widget.Get() == component;
    });
    if (widgets->empty()) _nodeComponents.Erase(nodeID);
}

void RedDotManager::ResumeCurrencyChecks() {
    if (_currencyCheckPauseDepth < 1) return;
    --_currencyCheckPauseDepth;
    if (_currencyCheckPauseDepth > 0 || !_hasPendingCurrencyCheck) return;
    _hasPendingCurrencyCheck = false;
    if (IsInitialized()) RunAllCurrencyRelatedChecks();
}

}  // namespace cb
