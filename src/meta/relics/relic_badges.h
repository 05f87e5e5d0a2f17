// The relic draw's badges: its pity reward waiting, and draw tickets for one and for ten draws.
#pragma once
#include "ui/badges/feature_badges.h"

namespace cb {

class RelicBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAll() override {
        CheckRelicPityAvailability();
        CheckRelicGachaTicketAvailability();
    }
    void CheckAfterWalletChange(const WalletChanges&) override { CheckRelicGachaTicketAvailability(); }

    void CheckRelicPityAvailability();
    void CheckRelicGachaTicketAvailability();
};

}  // namespace cb
