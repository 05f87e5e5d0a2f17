// The badges of the dungeons beside the stage ladder: the lucky, horde and punch king dungeons,
// lit behind the dungeon gate. Each check sets its fixed nodes on every run; a missing manager
// counts as nothing to do.
#pragma once
#include "ui/badges/feature_badges.h"

namespace cb {

class DungeonBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    // The three dungeons while the gate is open; all three off while it is locked.
    void CheckAll() override;
    // The lucky dungeon's start costs an entrance and stamina.
    void CheckAfterWalletChange(const WalletChanges& changed) override;
    void Wire(bool subscribe) override;

    void CheckLucky();
    void CheckHorde();
    void CheckPunchKing();

private:
    void OnChallengeAvailable();
};

}  // namespace cb
