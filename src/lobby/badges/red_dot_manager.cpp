/*
 * Builds the badge tree at start-up, takes it down again in Cleanup, and releases currency checks
 * held back by a pause. InitializeAsync loads the configuration into nodes, then subscribes to
 * events, then sweeps every badge, so handlers and checks find the configured nodes in place. Rows
 * become nodes in list order, and the essential nodes are added after them.
 */
#include "lobby/badges/red_dot_manager.h"

#include "core/assets/resource_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/assets/asset_types.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/composite_format.h"

namespace cb {

namespace {

const ManagerRegistration<RedDotManager> kRow("RedDotManager");

// The lambda runs for its side effect during static initialisation, so the alias is registered
// before InitializeAsync asks for kConfigPath.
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
    // Without a resource manager the load ends here, before the essential nodes are added.
    if (!resources) co_return;
    try {
        std::shared_ptr<engine::TextAsset> file =
            co_await resources->LoadResourceAsync<engine::TextAsset>(std::string(kConfigPath), true);
        if (!file) {
            // The built-in rows are only recorded in _configData on this path; the nodes come from
            // EnsureEssentialNodes below. The catch branch does the same.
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
        // The configured state goes onto the node before it is stored, without passing through
        // SetRedDotActive.
        node->SetActive(row.IsActive());
        StoreNode(std::move(node));
    }
}

RedDotConfigData RedDotManager::CreateDefaultConfig() {
    RedDotConfigData config;
    // Parents stand before their children, as InitializeNodesFromConfig needs:
    // "Lobby.Headquarter", then "Lobby.Headquarter.EnemyBook", then its three leaves.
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
    // With the depth back at zero, a ResumeCurrencyChecks that arrives after Cleanup returns at
    // its first guard.
    _currencyCheckPauseDepth = 0;
    _hasPendingCurrencyCheck = false;
    _walletChanges = {};
    // Handlers are detached before the nodes go, so no event reaches a half-cleared tree.
    WireEvents(false);
    _redDotNodes.Clear();
    _nodeComponents.Clear();
    BaseManager::Cleanup();
}

std::string RedDotManager::GetManagerInfo() const {
    return engine::Compose("RedDotManager - Initialized: {0}, Nodes: {1}, Components: {2}",
                           IsInitialized() ? "True" : "False", _redDotNodes.size(), _nodeComponents.size());
}

// Pauses nest: after two pauses the first resume only lowers the depth from 2 to 1, and the second
// reaches 0 and runs the held-back checks once. A resume without a pause does nothing.
void RedDotManager::ResumeCurrencyChecks() {
    if (_currencyCheckPauseDepth < 1) return;
    --_currencyCheckPauseDepth;
    if (_currencyCheckPauseDepth > 0 || !_hasPendingCurrencyCheck) return;
    // Cleared before the run, so a request noted while the checks run is kept for later.
    _hasPendingCurrencyCheck = false;
    if (IsInitialized()) RunAllCurrencyRelatedChecks();
}

}  // namespace cb
