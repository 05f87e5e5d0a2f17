// The badges of the dungeons beside the stage ladder: the lucky, horde and punch king dungeons,
// lit behind the dungeon gate. Each check sets its fixed nodes on every run; a missing manager
// counts as nothing to do.
#pragma once
#include "ui/badges/feature_badges.h"

namespace cb {

class DungeonBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAll() override { CheckDungeonChallengeAvailability(); }
    // The lucky dungeon's start costs an entrance and stamina.
    void CheckAfterWalletChange(const WalletChanges& changed) override;
    void Wire(bool subscribe) override;

    // The three dungeons while the gate is open; all three off while it is locked.
    void CheckDungeonChallengeAvailability();
    void CheckLuckyDungeonAvailability();
    void CheckHordeDungeonAvailability();
    void CheckPunchKingDungeonAvailability();

private:
    void OnDungeonChallengeAvailable();
    void OnDungeonChallengeChanged() { CheckDungeonChallengeAvailability(); }
};

}  // namespace cb
