// The badges of the battle passes: the summary, and one per pass for a reward waiting on any
// track up to the level reached.
#include "core/managers/managers.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/pass_badges.h"
#include "ui/badges/feature_badges.h"

namespace cb {

// Sets the parent node directly from the manager's answer over all passes. Without the manager the
// badge keeps its last state instead of going dark.
void RedDotManager::CheckHasAnyBattlePassRewards() {
    auto passes = Managers::Find<BattlePassManager>();
    if (!passes) return;
    SetRedDotActive("Lobby.BattlePass", passes->HasAnyClaimableReward());
}

// Refreshes the five passes named in this file, then lets each feature set check the passes it
// owns. A pass added here needs its own check in this list, or this refresh skips it.
void RedDotManager::CheckBattlePassIndividualRewards() {
    CheckLevelBattlePassRewardAvailability();
    CheckDailyBattlePassRewardAvailability();
    CheckHordeBattlePassRewardAvailability();
    CheckSkinBattlePassRewardAvailability();
    CheckMinionBattlePassRewardAvailability();
    for (const auto& set : FeatureBadgeSets()) set->CheckPasses();
}

// The first id picks the pass and the second the node to set; the manager hands itself over as the
// tree that holds the node.
void RedDotManager::SetBattlePassRedDot(const std::string& passTypeId, const std::string& nodeID) {
    CheckPassBadge(*this, passTypeId, nodeID);
}

void RedDotManager::CheckLevelBattlePassRewardAvailability() {
    SetBattlePassRedDot("LevelBattlePass", "Lobby.BattlePass.Level");
}
void RedDotManager::CheckDailyBattlePassRewardAvailability() {
    SetBattlePassRedDot("DailyBattlePass", "Lobby.BattlePass.Daily");
}
void RedDotManager::CheckHordeBattlePassRewardAvailability() {
    SetBattlePassRedDot("HordeBattlePass", "Lobby.BattlePass.Horde");
}
void RedDotManager::CheckSkinBattlePassRewardAvailability() {
    SetBattlePassRedDot("SkinBattlePass", "Lobby.BattlePass.Skin");
}
void RedDotManager::CheckMinionBattlePassRewardAvailability() {
    SetBattlePassRedDot("MinionBattlePass", "Lobby.BattlePass.Minion");
}

}  // namespace cb
