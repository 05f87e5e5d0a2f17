// The badges of the battle passes: the summary, and one per pass for a reward waiting on any
// track up to the level reached.
#include "core/managers/managers.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/passes/battle_pass_manager.h"

namespace cb {

namespace {

constexpr int32_t kTrackCount = 3;  // free, second and third track

}  // namespace

void RedDotManager::CheckHasAnyBattlePassRewards() {
    auto passes = Managers::Find<BattlePassManager>();
    if (!passes) return;
    SetRedDotActive("Lobby.BattlePass", passes->HasAnyClaimableReward());
}

void RedDotManager::CheckBattlePassIndividualRewards() {
    CheckLevelBattlePassRewardAvailability();
    CheckDailyBattlePassRewardAvailability();
    CheckHordeBattlePassRewardAvailability();
    CheckSkinBattlePassRewardAvailability();
    CheckArkPassRewardAvailability();
    CheckMinionBattlePassRewardAvailability();
}

// Levels above the one reached are not looked at.
bool RedDotManager::CheckBattlePassHasClaimableRewards(const BattlePassManager& passes,
                                                       const std::string& passTypeId) {
    const BattlePassProgressSaveData* progress = passes.GetBattlePassProgress(passTypeId);
    if (!progress) return false;
    for (int32_t level = 1; level <= progress->currentLevel; ++level)
        for (int32_t track = 0; track < kTrackCount; ++track)
            if (passes.CanClaimReward(passTypeId, level, track)) return true;
    return false;
}

void RedDotManager::SetBattlePassRedDot(const std::string& passTypeId, const std::string& nodeID) {
    auto passes = Managers::Find<BattlePassManager>();
    if (!passes) return;
    SetRedDotActive(nodeID, CheckBattlePassHasClaimableRewards(*passes, passTypeId));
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
void RedDotManager::CheckArkPassRewardAvailability() {
    SetBattlePassRedDot("ArkPass", "Lobby.Ark.Shop.ArkPass");
}
void RedDotManager::CheckVanguardPassRewardAvailability() {
    SetBattlePassRedDot("VanguardPass", "Lobby.Vanguard.Pass");
}

}  // namespace cb
