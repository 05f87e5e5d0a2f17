/*
 * Feeds game overs and stage clears to FailureStreaks and reads back its counts and flags. Two
 * streaks run side by side: a general one behind the clear package gate, and one tied to a single
 * normal stage behind the clear guide. A separate flag remembers that the last stage was failed.
 * Each test starts from a new object, and the order of calls within a test matters because every
 * step builds on the counts left by the one before.
 */
#include "boot/battle_end/failure_streaks.h"

#include <gtest/gtest.h>

namespace cb {
namespace {

// Given to the gate where the answer must be settled without chance. The 0 it returns would count
// as a lucky draw, so the recorded failure is what exposes an unneeded call.
float NeverDrawn() {
    ADD_FAILURE() << "the gate drew a number it did not need";
    return 0;
}

TEST(FailureStreaks, VoluntaryExitOfALowLevelPlayerArmsNoOfferButLateOnesCountForTheGuide) {
    FailureStreaks s;
    EXPECT_FALSE(s.OnGameOver({.stageId = 2005, .playerLevel = 9, .voluntaryExit = true, .wavesReached = 4}));
    EXPECT_EQ(s.ConsecutiveFailCount(), 0);
    EXPECT_FALSE(s.LastStageFailed());
    EXPECT_EQ(s.NormalStageConsecutiveFailCount(), 0);

    // Ten waves count for the guide where four did not, yet the result stays false because the
    // player's level is still 9. At level 12 a voluntary exit does arm the gate, as a later test
    // shows.
    EXPECT_FALSE(
        s.OnGameOver({.stageId = 2005, .playerLevel = 9, .voluntaryExit = true, .wavesReached = 10}));
    EXPECT_EQ(s.NormalStageConsecutiveFailCount(), 1);
    // Without a stage manager a voluntary exit never counts.
    s.OnGameOver({.stageId = 2005, .playerLevel = 9, .voluntaryExit = true});
    EXPECT_EQ(s.NormalStageConsecutiveFailCount(), 1);
}

TEST(FailureStreaks, TwoFailuresOnOneNormalStageArmTheGuideAndAnotherStageRestartsTheCount) {
    FailureStreaks s;
    EXPECT_TRUE(s.OnGameOver({.stageId = 2003, .playerLevel = 5}));
    EXPECT_FALSE(s.IsClearGuideDue());
    s.OnGameOver({.stageId = 2004, .playerLevel = 5});
    // The failure on 2003 is forgotten: the count is 1 for stage 2004, not 2, so the guide needs
    // two failures on the same stage.
    EXPECT_EQ(s.NormalStageConsecutiveFailCount(), 1);
    EXPECT_EQ(s.LastFailedNormalStage(), 2004);
    s.OnGameOver({.stageId = 2004, .playerLevel = 5});
    EXPECT_TRUE(s.IsClearGuideDue());
    s.OnClearGuideShown();
    EXPECT_FALSE(s.IsClearGuideDue());
    EXPECT_EQ(s.NormalStageConsecutiveFailCount(), 0);
}

TEST(FailureStreaks, FirstArmedFailurePassesTheGateAndLaterOnesNeedTwoFailuresAndTheDraw) {
    FailureStreaks s;
    // A gate that was never armed refuses before it asks for a number.
    EXPECT_FALSE(s.TryPassClearPackageGate(NeverDrawn));
    s.OnGameOver({.stageId = 2010, .playerLevel = 12, .voluntaryExit = true});
    EXPECT_TRUE(s.IsClearPackageGateArmed());
    EXPECT_TRUE(s.TryPassClearPackageGate(NeverDrawn));
    EXPECT_FALSE(s.IsClearPackageGateArmed());

    s.OnGameOver({.stageId = 2010, .playerLevel = 12});  // count 2 now: the streak was not reset
    // The draw must be strictly below 0.3: 0.3 is refused and 0.29 passes. A refusal keeps the
    // count at 2 and the gate armed, so the second try can succeed, and only that pass sets the
    // count to 0.
    EXPECT_FALSE(s.TryPassClearPackageGate([] { return 0.3f; }));
    EXPECT_EQ(s.ConsecutiveFailCount(), 2);
    EXPECT_TRUE(s.TryPassClearPackageGate([] { return 0.29f; }));
    EXPECT_EQ(s.ConsecutiveFailCount(), 0);
}

TEST(FailureStreaks, ClearDisarmsTheOfferAndTheGuideOnlyForNormalStages) {
    FailureStreaks s;
    s.OnGameOver({.stageId = 2002, .playerLevel = 3});
    s.OnGameOver({.stageId = 2002, .playerLevel = 3});
    ASSERT_TRUE(s.IsClearGuideDue());
    s.OnStageCleared(4001);  // a dungeon clear keeps the guide streak
    EXPECT_FALSE(s.IsClearPackageGateArmed());
    EXPECT_FALSE(s.LastStageFailed());
    EXPECT_TRUE(s.IsClearGuideDue());
    s.OnStageCleared(2002);
    EXPECT_FALSE(s.IsClearGuideDue());
    EXPECT_EQ(s.LastFailedNormalStage(), 0);
}

TEST(FailureStreaks, DungeonFailuresFlagTheEquipmentOfferButNotTheClearOffer) {
    FailureStreaks s;
    s.OnGameOver({.stageId = 4005, .playerLevel = 20});
    EXPECT_TRUE(s.LastStageFailed());
    // Stage 4005 is a dungeon, so its failure sets the flag but leaves the general count alone.
    // The flag then stays up until it is consumed.
    EXPECT_EQ(s.ConsecutiveFailCount(), 0);
    s.ConsumeLastStageFailed();
    EXPECT_FALSE(s.LastStageFailed());
}

}  // namespace
}  // namespace cb
