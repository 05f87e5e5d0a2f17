// The membership badges: the summary, one claim badge per membership, and the VIP and VVIP
// claim badges. A time-limited membership's badge follows its permanent counterpart while that
// one is owned; every membership the player does not hold is switched off.
#pragma once
#include "ui/badges/feature_badges.h"

namespace cb {

class MembershipBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAll() override { CheckMembershipRewardAvailability(); }
    void Wire(bool subscribe) override;

    void CheckMembershipRewardAvailability();

private:
    void OnMembershipRewardAvailable();
    void OnValueMembershipUnlocked() { OnMembershipRewardAvailable(); }
    void OnMembershipRewardClaimed() { CheckMembershipRewardAvailability(); }
    void OnMembershipActivated() { CheckMembershipRewardAvailability(); }
    void OnMembershipExpired() { CheckMembershipRewardAvailability(); }
};

}  // namespace cb
