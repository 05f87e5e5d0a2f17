/*
 * Keeps the lobby badges of the battle passes in step with the pass manager. Game events switch
 * the summary badge directly, while level-ups and claims recheck the badges of the single passes.
 * Full checks read the manager's present state, so they also cover changes made before the events
 * were wired.
 */
#include "meta/passes/battle_pass_badges.h"

#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/pass_badges.h"

namespace cb {

namespace {

// Nothing refers to this object again; constructing it is what registers the set under its name.
const FeatureBadgesRegistration<BattlePassBadges> kBattlePassBadges("BattlePasses");

constexpr const char* kPasses = "Lobby.BattlePass";

}  // namespace

void BattlePassBadges::CheckAll() {
    CheckHasAnyBattlePassRewards();
    CheckBattlePassIndividualRewards();
}

// The pass manager's own events are static, so they are heard whether the manager exists or not.
void BattlePassBadges::Wire(bool subscribe) {
    // The same calls subscribe and unsubscribe, depending on the flag. The handlers hold this
    // object's pointer, so the set has to be unwired before it goes away.
    WireEvent(subscribe, GameEventType::BattlePassRewardAvailable, this,
              &BattlePassBadges::OnBattlePassRewardAvailable);
    WireEvent(subscribe, GameEventType::BattlePassRewardClaimed, this,
              &BattlePassBadges::OnBattlePassRewardClaimed);
    WireFeatureSignal(subscribe, BattlePassManager::OnLevelUp(),
                      [this](const std::string& pass, int32_t level) { OnBattlePassLevelUp(pass, level); });
    WireFeatureSignal(subscribe, BattlePassManager::OnRewardClaimed(),
                      [this](const std::string& pass, int32_t level, int32_t track) {
                          OnBattlePassRewardClaimedStatic(pass, level, track);
                      });
}

// Neither handler asks the manager. The claimed event can clear the badge outright because the
// manager dispatches it only once HasAnyClaimableReward is false.
void BattlePassBadges::OnBattlePassRewardAvailable() { SetActive(kPasses, true); }
void BattlePassBadges::OnBattlePassRewardClaimed() { SetActive(kPasses, false); }

void BattlePassBadges::CheckHasAnyBattlePassRewards() {
    auto passes = Managers::Find<BattlePassManager>();
    // Without a manager the badge keeps its last state instead of being cleared.
    if (!passes) return;
    SetActive(kPasses, passes->HasAnyClaimableReward());
}

void BattlePassBadges::CheckBattlePassIndividualRewards() {
    CheckLevelBattlePassRewardAvailability();
    CheckDailyBattlePassRewardAvailability();
    CheckHordeBattlePassRewardAvailability();
    CheckSkinBattlePassRewardAvailability();
    CheckMinionBattlePassRewardAvailability();
    // Other features' sets check their own passes here, so a level-up or claim in any pass
    // refreshes those badges too.
    for (const auto& set : Tree().FeatureBadgeSets()) set->CheckPasses();
}

void BattlePassBadges::CheckLevelBattlePassRewardAvailability() {
    CheckPassBadge(Tree(), PassIds::Level, "Lobby.BattlePass.Level");
}
void BattlePassBadges::CheckDailyBattlePassRewardAvailability() {
    CheckPassBadge(Tree(), PassIds::Daily, "Lobby.BattlePass.Daily");
}
void BattlePassBadges::CheckHordeBattlePassRewardAvailability() {
    CheckPassBadge(Tree(), PassIds::Horde, "Lobby.BattlePass.Horde");
}
void BattlePassBadges::CheckSkinBattlePassRewardAvailability() {
    CheckPassBadge(Tree(), PassIds::Skin, "Lobby.BattlePass.Skin");
}
void BattlePassBadges::CheckMinionBattlePassRewardAvailability() {
    CheckPassBadge(Tree(), PassIds::Minion, "Lobby.BattlePass.Minion");
}

}  // namespace cb
