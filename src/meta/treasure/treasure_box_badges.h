// The stage treasure boxes' badge: a played stage of the lobby's current ladder has a box reward
// waiting.
#pragma once
#include "ui/badges/feature_badges.h"

namespace cb {

struct StageEventData;
struct TreasureBoxRewardClaimedEventData;

class TreasureBoxBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAll() override { CheckTreasureBoxAvailability(); }
    void Wire(bool subscribe) override;

    // Only while the lobby shows the normal or the elite ladder; nothing for another.
    void CheckTreasureBoxAvailability();

private:
    void OnTreasureBoxAvailable() { CheckTreasureBoxAvailability(); }
    void OnStageCompletedForRedDot(const StageEventData&) { CheckTreasureBoxAvailability(); }
    // Claims are published with their payload, so only a typed listener hears them.
    void OnTreasureBoxClaimed(const TreasureBoxRewardClaimedEventData&) { CheckTreasureBoxAvailability(); }
};

}  // namespace cb
