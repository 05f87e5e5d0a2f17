// The rankings' badges: the day's like not yet given, and the daily gold reward from its
// announcement until its claim.
#pragma once
#include "ui/badges/feature_badges.h"

namespace cb {

class RankingBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAll() override { CheckRankingLikeAvailability(); }
    void Wire(bool subscribe) override;

    // "Lobby.Ranking" while the day's like is still to give; nothing without the manager.
    void CheckRankingLikeAvailability();

private:
    void OnDailyGoldRewardAvailable();
    void OnDailyGoldRewardClaimed();
    void OnRankingLikeCompleted();
};

}  // namespace cb
