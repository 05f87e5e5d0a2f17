// The bunker's badges in the headquarters: its next level and its skills that the wallet can
// pay for, its skins to unlock or rank up, and the skin-skill slots that wait to be seen after
// the first bunker skin.
#pragma once
#include "ui/badges/feature_badges.h"

namespace cb {

class BunkerBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAll() override;
    void CheckAfterWalletChange(const WalletChanges&) override;
    void Wire(bool subscribe) override;

    void CheckBunkerUpgradeAvailability();
    void CheckBunkerSkillUpgradeAvailability();
    void CheckBunkerSkinAvailability();
    void CheckBunkerSkinSkillEquipAvailability();

private:
    void OnBunkerSkillUpgradeCompleted() { CheckBunkerSkillUpgradeAvailability(); }
    void OnBunkerSkinUnlocked() { CheckBunkerSkinAvailability(); }
    void OnBunkerSkinRankUp() { CheckBunkerSkinAvailability(); }
};

}  // namespace cb
