// The badges of the permanent upgrades that the wallet can pay for now: the hero's rank options,
// each unit's level, and the unit tab's relic button. Each check sets its nodes on every run; a
// missing manager counts as nothing to do.
#pragma once
#include "ui/badges/feature_badges.h"

namespace cb {

struct HeroUpgradeEventData;
struct RelicEventData;
struct UnitUpgradeCompletedEventData;

class UpgradeBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    // The hero and the units, then the relic button, which lights the unit tab again after the
    // units switched it off while locked.
    void CheckAll() override;
    void CheckAfterWalletChange(const WalletChanges&) override;
    void Wire(bool subscribe) override;

    void CheckHeroUpgradeAvailability();
    void CheckUnitUpgradeAvailability();
    // The unit tab's relic button: some relic can be unlocked, ranked up or enhanced.
    void CheckUnitUpgradeRelicAvailability();

private:
    void OnHeroUpgradeCompleted(const HeroUpgradeEventData&) { CheckHeroUpgradeAvailability(); }
    void OnUnitUpgradeCompleted(const UnitUpgradeCompletedEventData&) { CheckUnitUpgradeAvailability(); }
    void OnRelicChangedForRedDot(const RelicEventData&) { CheckUnitUpgradeRelicAvailability(); }
};

}  // namespace cb
