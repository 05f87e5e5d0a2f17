// The badges of the seasonal Ark: its stat upgrades, its shop's draws, its patrol, its pass and its
// lobby entry. Each check sets its fixed nodes on every run; a missing manager, or a season that
// does not run, counts as nothing to do.
#pragma once
#include "ui/badges/feature_badges.h"

namespace cb {

class ArkManager;

class ArkBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAll() override;
    void CheckPasses() override { CheckArkPassRewardAvailability(); }

    // Also runs the draw check while a season runs.
    void CheckArkUpgradeAvailability();
    void CheckArkGachaAvailability();
    void CheckArkPatrolRewardAvailability();
    void CheckArkPassRewardAvailability();
    // An Ark reward not yet received, else a season whose lobby the player has not entered.
    void CheckArkLobbyEntryAvailability();

    static bool CanAffordArkUpgrade(const ArkManager& ark, bool premium);
    static bool CanUpgradeArkStat(const ArkManager& ark);
};

}  // namespace cb
