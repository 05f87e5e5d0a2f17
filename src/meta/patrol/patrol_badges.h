// The patrol's badge: on from one hour of gathered rewards while the patrol is open.
#pragma once
#include "ui/badges/feature_badges.h"

namespace cb {

struct PatrolRewardEventData;

class PatrolBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAll() override { CheckPatrolRewardAvailability(); }
    void Wire(bool subscribe) override;

    void CheckPatrolRewardAvailability();

private:
    void OnPatrolRewardClaimed(const PatrolRewardEventData& data);
};

}  // namespace cb
