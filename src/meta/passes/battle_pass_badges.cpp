#include "meta/passes/battle_pass_badges.h"

#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/pass_badges.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<BattlePassBadges> kBattlePassBadges("BattlePasses");

constexpr const char* kPasses = "Lobby.BattlePass";

}  // namespace

void BattlePassBadges::CheckAll() {
    CheckHasAnyRewards();
    CheckIndividualRewards();
}

// The pass manager's own events are static, so they are heard whether the manager exists or not.
void BattlePassBadges::Wire(bool subscribe) {
    WireEvent(subscribe, GameEventType::BattlePassRewardAvailable, this,
              &BattlePassBadges::OnRewardAvailable);
    WireEvent(subscribe, GameEventType::BattlePassRewardClaimed, this, &BattlePassBadges::OnRewardClaimed);
    WireFeatureSignal(subscribe, BattlePassManager::OnLevelUp(),
                      [this](const std::string&, int32_t) { CheckIndividualRewards(); });
    WireFeatureSignal(subscribe, BattlePassManager::OnRewardClaimed(),
                      [this](const std::string&, int32_t, int32_t) { CheckIndividualRewards(); });
}

void BattlePassBadges::OnRewardAvailable() { SetActive(kPasses, true); }
void BattlePassBadges::OnRewardClaimed() { SetActive(kPasses, false); }

void BattlePassBadges::CheckHasAnyRewards() {
    auto passes = Managers::Find<BattlePassManager>();
    if (!passes) return;
    SetActive(kPasses, passes->HasAnyClaimableReward());
}

void BattlePassBadges::CheckIndividualRewards() {
    CheckLevel();
    CheckDaily();
    CheckHorde();
    CheckSkin();
    CheckMinion();
    for (const auto& set : Tree().FeatureBadgeSets()) set->CheckPasses();
}

void BattlePassBadges::CheckLevel() { CheckPassBadge(Tree(), PassIds::Level, "Lobby.BattlePass.Level"); }
void BattlePassBadges::CheckDaily() { CheckPassBadge(Tree(), PassIds::Daily, "Lobby.BattlePass.Daily"); }
void BattlePassBadges::CheckHorde() { CheckPassBadge(Tree(), PassIds::Horde, "Lobby.BattlePass.Horde"); }
void BattlePassBadges::CheckSkin() { CheckPassBadge(Tree(), PassIds::Skin, "Lobby.BattlePass.Skin"); }
void BattlePassBadges::CheckMinion() { CheckPassBadge(Tree(), PassIds::Minion, "Lobby.BattlePass.Minion"); }

}  // namespace cb
