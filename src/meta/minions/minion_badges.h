// The minion badges: recruit tickets in hand, and minions whose fragments unlock them or that can
// be promoted. Both checks set "Lobby.Minion" on directly and never off: it goes out when one of
// its children changes and none is on.
#pragma once
#include "ui/badges/feature_badges.h"

namespace cb {

class MinionBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAll() override {
        CheckMinionGachaAvailability();
        CheckMinionUpgradeAvailability();
    }
    void CheckAfterWalletChange(const WalletChanges&) override { CheckAll(); }
    void Wire(bool subscribe) override;

    // Recruit tickets for one draw and for ten.
    void CheckMinionGachaAvailability();
    // Minions to unlock or promote.
    void CheckMinionUpgradeAvailability();
};

}  // namespace cb
