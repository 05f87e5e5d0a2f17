// The badges of the battle passes: the summary, set first from whether any pass has a reward
// waiting, and one per pass for a reward waiting on any track up to the level reached. The other
// features' passes (the Ark's, the duel's) are checked with them, by each feature's own set.
#pragma once
#include <cstdint>
#include <string>

#include "ui/badges/feature_badges.h"

namespace cb {

class BattlePassBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAll() override;
    void CheckBeforeSweep() override { CheckHasAnyBattlePassRewards(); }
    void CheckAtSweep() override { CheckBattlePassIndividualRewards(); }
    void Wire(bool subscribe) override;

    // "Lobby.BattlePass" from the pass manager; nothing without it.
    void CheckHasAnyBattlePassRewards();
    // The level, daily, horde, skin and minion passes, in this order, then every set's own passes.
    void CheckBattlePassIndividualRewards();
    void CheckLevelBattlePassRewardAvailability();
    void CheckDailyBattlePassRewardAvailability();
    void CheckHordeBattlePassRewardAvailability();
    void CheckSkinBattlePassRewardAvailability();
    void CheckMinionBattlePassRewardAvailability();

private:
    void OnBattlePassRewardAvailable();
    void OnBattlePassRewardClaimed();
    void OnBattlePassLevelUp(const std::string&, int32_t) { CheckBattlePassIndividualRewards(); }
    void OnBattlePassRewardClaimedStatic(const std::string&, int32_t, int32_t) {
        CheckBattlePassIndividualRewards();
    }
};

}  // namespace cb
