/*
 * Switches two ranking badges on and off. Events drive the daily gold badge both ways, while the
 * like badge is set from the manager by CheckRankingLikeAvailability and cleared by an event.
 */
#include "meta/rankings/ranking_badges.h"

#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "meta/rankings/ranking_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<RankingBadges> kRankingBadges("Rankings");

constexpr const char* kRanking = "Lobby.Ranking";
constexpr const char* kDailyGold = "Lobby.Ranking.DailyGoldReward";

}  // namespace

void RankingBadges::Wire(bool subscribe) {
    using E = GameEventType;
    WireEvent(subscribe, E::DailyGoldRewardAvailable, this, &RankingBadges::OnDailyGoldRewardAvailable);
    WireEvent(subscribe, E::DailyGoldRewardClaimed, this, &RankingBadges::OnDailyGoldRewardClaimed);
    // This event only clears the like badge; turning it on again takes another CheckAll.
    WireEvent(subscribe, E::RankingLikeCompleted, this, &RankingBadges::OnRankingLikeCompleted);
}

void RankingBadges::OnDailyGoldRewardAvailable() { SetActive(kDailyGold, true); }
void RankingBadges::OnDailyGoldRewardClaimed() { SetActive(kDailyGold, false); }
void RankingBadges::OnRankingLikeCompleted() { SetActive(kRanking, false); }

void RankingBadges::CheckRankingLikeAvailability() {
    auto rankings = Managers::Find<RankingManager>();
    // Without the manager the badge keeps its last state.
    if (!rankings) return;
    SetActive(kRanking, !rankings->GetClaimedDailyLikeReward());
}

}  // namespace cb
