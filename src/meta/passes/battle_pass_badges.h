// The badges of the battle passes: the summary, set first from whether any pass has a reward
// waiting, and one per pass for a reward waiting on any track up to the level reached. The other
// features' passes (the Ark's, the duel's) are checked with them, by each feature's own set.
#pragma once
#include "ui/badges/feature_badges.h"

namespace cb {

class BattlePassBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAll() override;
    void CheckBeforeSweep() override { CheckHasAnyRewards(); }
    void CheckAtSweep() override { CheckIndividualRewards(); }
    void Wire(bool subscribe) override;

    // "Lobby.BattlePass" from the pass manager; nothing without it.
    void CheckHasAnyRewards();
    // The level, daily, horde, skin and minion passes, in this order, then every set's own passes.
    void CheckIndividualRewards();
    void CheckLevel();
    void CheckDaily();
    void CheckHorde();
    void CheckSkin();
    void CheckMinion();

private:
    void OnRewardAvailable();
    void OnRewardClaimed();
};

}  // namespace cb
