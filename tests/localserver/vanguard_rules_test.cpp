// The duel season's calendar and the tier ladder's arithmetic, on the shipped tier table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/assets.h"
#include "localserver/families/vanguard_rules.h"

namespace cb::local {
namespace {

// Reads the whole tier table into memory and hands its text to the ladder's parser. The asset root
// is dereferenced unchecked, so these tests need the asset tree to be found.
VanguardLadder ShippedLadder() {
    std::ifstream file(*engine::Assets::FindRoot() / "tables/vanguard/VanguardTierData.json");
    std::stringstream text;
    text << file.rdbuf();
    return VanguardLadder::FromTableText(text.str());
}

engine::DateTime At(int year, int month, int day, int hour = 0) {
    return engine::DateTime::Make(year, month, day, hour, 0, 0, engine::DateTimeKind::Utc);
}

// A season is the half-open span from Tuesday 00:00 to Thursday 00:00 UTC: its first instant is
// inside, its end is not. Outside that span the calendar names the coming season, so at Thursday
// 00:00 the id moves on to W03 while W02 becomes the last closed one.
TEST(VanguardSeasonCalendar, OpensTuesdayClosesThursdayAndNamesTheIsoWeek) {
    struct Case {
        engine::DateTime now;
        const char* current;
        bool open;
        const char* lastClosed;
    };
    const Case cases[] = {
        {At(2025, 1, 6, 23), "VG-2025W02", false, "VG-2025W01"},  // Monday: the week's season is coming
        {At(2025, 1, 7), "VG-2025W02", true, "VG-2025W01"},       // Tuesday 00:00
        {At(2025, 1, 8, 23), "VG-2025W02", true, "VG-2025W01"},
        {At(2025, 1, 9), "VG-2025W03", false, "VG-2025W02"},      // Thursday 00:00: closed
        {At(2024, 12, 31, 5), "VG-2025W01", true, "VG-2024W52"},  // a Tuesday of the next ISO year
    };
    for (const Case& c : cases) {
        const VanguardSeason season = CurrentOrNextVanguardSeason(c.now);
        EXPECT_EQ(season.id, c.current) << c.now.ToIsoString();
        EXPECT_EQ(season.Contains(c.now), c.open) << c.now.ToIsoString();
        // The start day and the length hold for each season returned, whether or not the moment
        // asked about lies inside it.
        EXPECT_EQ(season.start.WeekDay(), engine::DayOfWeek::Tuesday);
        EXPECT_EQ((season.end - season.start).TotalHours(), 48);
        EXPECT_EQ(LastClosedVanguardSeason(c.now).id, c.lastClosed) << c.now.ToIsoString();
    }
}

// The sampled scores sit on both sides of a tier edge: 299 is still tier 101 and 300 is tier 102
// with 0 points; 5899 is the last score below tier 601, which starts at 5900.
TEST(VanguardLadder, TheShippedTableClimbsFromBronzeToUltimate) {
    const VanguardLadder ladder = ShippedLadder();
    ASSERT_EQ(ladder.Rows().size(), 15u);
    EXPECT_EQ(ladder.LowestTier(), 101);
    EXPECT_EQ(ladder.Find(101)->losePenalty, 0);
    EXPECT_TRUE(ladder.Find(601)->isAbsoluteRank);
    // Ladder scores and standings are each other's inverse across the whole ladder.
    for (int score : {0, 299, 300, 601, 2000, 5899, 5900, 9000})
        EXPECT_EQ(ladder.LadderScore(ladder.FromLadderScore(score)), score) << score;
    EXPECT_EQ(ladder.FromLadderScore(300), (VanguardStanding{102, 0}));
    EXPECT_EQ(ladder.FromLadderScore(5900 + 250), (VanguardStanding{601, 250}));
}

TEST(VanguardLadder, ApplyPromotesThroughThresholdsAndDemotesOneTierAtMost) {
    const VanguardLadder ladder = ShippedLadder();
    struct Case {
        VanguardStanding from;
        int delta;
        VanguardStanding to;
    };
    // The 650 points lose 300 on leaving 101 and 300 more on leaving 102, which leaves 50 in 201.
    // Going down, 10 - 26 is -16, and tier 504's threshold of 500 less 16 gives 484.
    const Case cases[] = {
        {{101, 290}, 20, {102, 10}},       // over the threshold
        {{101, 0}, 650, {201, 50}},        // through two thresholds at once
        {{101, 10}, -40, {101, 0}},        // Bronze2 stops at 0
        {{201, 5}, -12, {102, 293}},       // the lower tier's threshold less the deficit
        {{201, 5}, -900, {102, 0}},        // one tier down, never below 0
        {{504, 480}, 40, {601, 20}},       // into Ultimate
        {{601, 9990}, 500, {601, 10490}},  // Ultimate has no top
        {{601, 10}, -26, {504, 484}},
    };
    for (const Case& c : cases) {
        const VanguardStanding to = ladder.Apply(c.from, c.delta);
        EXPECT_EQ(to, c.to) << c.from.tier << "/" << c.from.points << " " << c.delta << " gave " << to.tier
                            << "/" << to.points;
    }
}

TEST(VanguardLadder, ScoresWinsWithBonusesAndLossesWithThePenaltyTimesTheDuel) {
    const VanguardLadder ladder = ShippedLadder();
    const VanguardStanding gold{301, 100};  // win 32, loss 16
    VanguardScore plain = ladder.Score(gold, true, false, false, false, 1);
    EXPECT_EQ(plain.pointDelta, 32);
    EXPECT_EQ(plain.winStreak, 0);
    // The streak counts the win being scored and pays 5 for each win after the first, so 4 gives
    // 15 and 1 gives nothing. A duel doubles the sum of base and bonuses, not the base alone.
    VanguardScore all = ladder.Score(gold, true, true, true, true, 4);
    EXPECT_EQ(all.swiftWin, 16);
    EXPECT_EQ(all.comebackWin, 8);
    EXPECT_EQ(all.winStreak, 15);
    EXPECT_EQ(all.pointDelta, (32 + 16 + 8 + 15) * 2);
    EXPECT_EQ(ladder.Score(gold, true, false, false, false, 40).winStreak, VanguardLadder::kMaxStreakBonus);
    // A loss earns no streak bonus even when a streak of 7 is passed in; the duel doubles only the
    // penalty.
    VanguardScore loss = ladder.Score(gold, false, false, false, true, 7);
    EXPECT_EQ(loss.lossPenalty, -16);
    EXPECT_EQ(loss.winStreak, 0);
    EXPECT_EQ(loss.pointDelta, -32);
    EXPECT_EQ(ladder.Score({101, 0}, false, false, false, false, 0).pointDelta, 0);
}

// Each full 100 points in tier 601 is one medal, rounded down, so 1299 gives 12. Lower tiers give
// none, however many points they hold. The cap is reached at exactly 10000 points. Text that is no
// table yields an empty ladder instead of an error.
TEST(VanguardLadder, ChaosMedalsCountUltimatePointsUpToTheCap) {
    const VanguardLadder ladder = ShippedLadder();
    EXPECT_EQ(ladder.Chaos({504, 499}), 0);
    EXPECT_EQ(ladder.Chaos({601, 1299}), 12);
    EXPECT_FALSE(ladder.ChaosCapped({601, 9999}));
    EXPECT_EQ(ladder.Chaos({601, 25000}), VanguardLadder::kMaxChaos);
    EXPECT_TRUE(ladder.ChaosCapped({601, 10000}));
    EXPECT_TRUE(VanguardLadder::FromTableText("not json").IsEmpty());
}

}  // namespace
}  // namespace cb::local
