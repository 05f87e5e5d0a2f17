// Every notification badge of the game as one tree of dotted node ids ("Lobby.Headquarter.EnemyBook"):
// checks of each feature light leaf nodes, an inner node follows its children, and the widgets
// registered under an id show its state. An inner node is stored state, not a computed OR: a check
// may set it directly, and the next change of one of its children recomputes it.
//
// The checks are the features' own sets (ui/badges/feature_badges.h); the manager loads the tree,
// runs every set at its sweep and after a change of the wallet, and keeps the profile's badges,
// whose screen stands below the features, and the mail's announcements.
//
//     if (auto dots = Managers::Find<RedDotManager>()) dots->SetRedDotActive("Lobby.Patrol", true);
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/events/game_event_type.h"
#include "core/features/profile_badges.h"
#include "core/managers/base_manager.h"
#include "engine/tasks/task.h"
#include "ui/badges/feature_badges.h"
#include "ui/badges/red_dot_config_data.h"
#include "ui/badges/red_dot_tree.h"

namespace cb {

struct CurrencyChangedEventData;

class RedDotManager : public BaseManager, public RedDotTree, public ProfileBadges {
public:
    static constexpr std::string_view kConfigPath = "ScriptableObjects/RedDotConfig";

    RedDotManager();
    ~RedDotManager() override;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;
    std::string GetManagerInfo() const;

    // ---- Currency-driven checks, batched by a pause counter
    void PauseCurrencyChecks() { ++_currencyCheckPauseDepth; }
    void ResumeCurrencyChecks();
    void RunAllCurrencyRelatedChecks();

    // ---- The sweep over every feature's badges: each set's summary first, then the profile's
    // badges and each set's checks
    void CheckInitialStates();

    // The first-unlock badges of profile icons and frames: one index, or every row of the table.
    void CheckProfileIconFirstUnlock(std::optional<int32_t> iconIndex = std::nullopt) override;
    void CheckProfileFrameFirstUnlock(std::optional<int32_t> frameIndex = std::nullopt) override;
    void CheckProfileIconTabFirstUnlock();
    void CheckProfileFrameTabFirstUnlock();

    const engine::Object* ListenerOwner() const override { return this; }

    // For tests: the tree as start-up builds it from a configuration, without loading.
    void BuildTreeForTest(const RedDotConfigData* config);

private:
    engine::Task<> LoadRedDotDataAsync();
    void InitializeNodesFromConfig(const RedDotConfigData& config);
    void EnsureEssentialNodes();
    static RedDotConfigData CreateDefaultConfig();

    // Event wiring (red_dot_wiring.cpp): the mail's and the wallet's, then every set's.
    void WireEvents(bool subscribe);
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnUnreadMailAvailable() { SetRedDotActive("Setting.Mail", true); }
    void OnMailChecked() { SetRedDotActive("Setting.Mail", false); }

    RedDotConfigData _configData;
    int32_t _currencyCheckPauseDepth = 0;
    bool _hasPendingCurrencyCheck = false;
    // What changed since the currency checks last ran, paused or not.
    WalletChanges _walletChanges;
};

}  // namespace cb
