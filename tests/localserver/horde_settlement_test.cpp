// Entering the horde season: the day's buffs, the tier played in, and the ended season's
// settlement until its reward is claimed; promotion at a season's end; the two controls.
#include <set>

#include "localserver/local_client.h"

namespace cb::local {
namespace {

// Run and Enter both speak with token_, so a test changes player by replacing that token.
class HordeSettlementTest : public testing::LocalClientTest {
protected:
    // Only the score varies; the other fields are there because a run that lacks them is refused.
    // Unlike a test of bad runs, the callers rely on the run being stored, hence the assertion.
    void Run(int score) {
        engine::Json run = engine::Json::Parse(
            R"({"profile_border":1,"profile_icon":2,"applied_pass_type":0,"equip_weapon":0,"equip_body":0,"atk":700})");
        run["score"] = score;
        ASSERT_FALSE(Ciphered("/infinityStage/clear", run, token_)["hasError"].AsBool());
    }
    engine::Json Enter() {
        return Ciphered("/infinityRanking/enter", engine::Json::Parse(R"({"isDev":false})"), token_);
    }
    void Control(const char* key, int value) {
        engine::Json control = engine::Json::MakeObject();
        control["key"] = key;
        control["value"] = value;
        ASSERT_FALSE(Ciphered("/dev/control", control, "")["hasError"].AsBool());
    }
};

// The start of a season. Seven days later the next one begins, and this one is the ended season.
const engine::DateTime kFriday = engine::DateTime::Make(2026, 12, 25);

TEST_F(HordeSettlementTest, TheDaysBuffsAreThreeTableIdsTheSameForEveryone) {
    SetClock(kFriday.AddHours(5));
    const engine::Json buffs = Enter()["data"]["dailyHordeBuff"];
    ASSERT_EQ(buffs.size(), 3u);
    std::set<int64_t> ids;
    for (const engine::Json& id : buffs.AsArray()) {
        EXPECT_GE(id.AsInt(), 100000);
        EXPECT_LE(id.AsInt(), 100049);
        // The set drops repeats, so three ids left at the end mean three different buffs.
        ids.insert(id.AsInt());
    }
    EXPECT_EQ(ids.size(), 3u);
    // The refresh path must name the same buffs in the same order, as the comparison is of the
    // dumped text.
    EXPECT_EQ(Ciphered("/game/refresh", engine::Json::MakeObject(), token_)["data"]["dailyHordeBuff"].Dump(),
              buffs.Dump());
    // From here on Enter speaks for a second account, which must get the first one's buffs.
    token_ = GuestToken("another-device");
    EXPECT_EQ(Enter()["data"]["dailyHordeBuff"].Dump(), buffs.Dump());
}

// The ended season's standing waits until claimed; a second claim is no error; without a score
// last season nothing waits and the settlement key is absent.
TEST_F(HordeSettlementTest, TheEndedSeasonWaitsUntilClaimedOnce) {
    SetClock(kFriday.AddHours(5));
    engine::Json first = Enter()["data"];
    // A new account has no season behind it: its rank is 0 and the settlement key is left out, not
    // sent empty.
    EXPECT_EQ(first["prevMyRank"].AsInt(), 0);
    EXPECT_FALSE(first.Find("prevSeasonSettlement"));
    Run(400'000);
    SetClock(kFriday.AddDays(1).AddHours(5));
    Run(400'000);  // past the next tier's lowest grade
    SetClock(kFriday.AddDays(7).AddHours(2));
    engine::Json next = Enter()["data"];
    ASSERT_GE(next["prevMyRank"].AsInt(), 1);
    ASSERT_GE(next["prevTotalRanking"].size(), 1u);
    EXPECT_EQ(next["prevMyScoreData"].size(), 7u);
    const engine::Json& settlement = next["prevSeasonSettlement"];
    EXPECT_EQ(settlement["tier"].AsInt(), 0) << "the tier played in";
    // The two runs fell on different days, so both daily bests count: 400,000 + 400,000. On one
    // day they would have made 400,000.
    EXPECT_EQ(settlement["prev_season_score"].AsInt(), 800'000);
    EXPECT_GE(settlement["grade"].AsInt(), 1);
    // The settlement keeps the tier of the ended season, 0, while tierInfo already tells of the
    // new one.
    EXPECT_EQ(next["tierInfo"]["tier"].AsInt(), 1) << "promoted for the new season";

    EXPECT_FALSE(
        Ciphered("/infinityRanking/claimSeasonReward", engine::Json::MakeObject(), token_)["hasError"]
            .AsBool());
    EXPECT_FALSE(
        Ciphered("/infinityRanking/claimSeasonReward", engine::Json::MakeObject(), token_)["hasError"]
            .AsBool());
    // Claiming clears the waiting standing only; the promotion to tier 1 stays.
    engine::Json claimed = Enter()["data"];
    EXPECT_EQ(claimed["prevMyRank"].AsInt(), 0);
    EXPECT_EQ(claimed["prevTotalRanking"].size(), 0u);
    EXPECT_FALSE(claimed.Find("prevSeasonSettlement"));
    EXPECT_EQ(claimed["tierInfo"]["tier"].AsInt(), 1);
}

TEST_F(HordeSettlementTest, AWeakSeasonKeepsTheTier) {
    SetClock(kFriday.AddHours(5));
    // The player did run, so the season has a score, but one too low for a promotion.
    Run(100);
    SetClock(kFriday.AddDays(7).AddHours(2));
    EXPECT_EQ(Enter()["data"]["tierInfo"]["tier"].AsInt(), 0);
}

TEST_F(HordeSettlementTest, MaintenanceAndTheCountingRefuseTheEntryByTheirCodes) {
    Control("hordeRankingAggregating", 1);
    EXPECT_EQ(Enter()["code"].AsInt(), 6001);
    // The counting is still switched on here, so code 6000 shows that maintenance is answered
    // first when both hold.
    Control("maintenance", 1);
    EXPECT_EQ(Enter()["code"].AsInt(), 6000);
    // Both controls must be off before the entry opens again; with either left on, Enter would
    // still be refused.
    Control("maintenance", 0);
    Control("hordeRankingAggregating", 0);
    EXPECT_FALSE(Enter()["hasError"].AsBool());
}

}  // namespace
}  // namespace cb::local
