// The punch king's weekly season, spoken to as the client speaks: runs checked field by field, the
// week's best by Friday-to-Friday weeks against the rivals, and the previous week's result that
// waits to be claimed once and answers a repeated claim with success.
#include "localserver/local_client.h"

namespace cb::local {
namespace {

class PunchKingServerTest : public testing::LocalClientTest {
protected:
    engine::Json Clear(engine::Json damage) {
        engine::Json body = engine::Json::Parse(
            R"({"profile_border":1,"profile_icon":2,"applied_pass_type":0,"equip_weapon":"2003","equip_body":"0","atk":700})");
        body["damage"] = std::move(damage);
        return Ciphered("/punchKing/clear", body, token_);
    }
    engine::Json Enter() {
        engine::Json body = engine::Json::MakeObject();
        body["isDev"] = false;
        return Plain("/punchKing/enter", body, token_);
    }
};

const engine::DateTime kFriday = engine::DateTime::Make(2026, 12, 25);

TEST_F(PunchKingServerTest, TheWeeksBestRanksAgainstTheRivalsAndBadRunsAreRefused) {
    SetClock(kFriday.AddHours(10));
    engine::Json board = Plain("/punchKing/getRank", engine::Json::MakeObject(), token_)["data"];
    ASSERT_GE(board["rankingResult"].size(), 3u) << "the podium is full from the start";
    EXPECT_EQ(board["myRankInfo"]["rank"].AsInt(), 0);
    bool textWeapon = false;
    for (const engine::Json& row : board["rankingResult"].AsArray())
        textWeapon =
            textWeapon || row["equip_weapon"].AsString().find_first_not_of("0123456789") != std::string::npos;
    EXPECT_TRUE(textWeapon) << "one rival wears a weapon whose id is not a number";

    EXPECT_TRUE(Clear(engine::Json(int64_t{-1}))["hasError"].AsBool());
    EXPECT_TRUE(Clear(engine::Json(2.5))["hasError"].AsBool());
    EXPECT_FALSE(Clear(engine::Json(int64_t{30'000'000'000}))["hasError"].AsBool()) << "damage is 64-bit";
    EXPECT_FALSE(Clear(engine::Json(int64_t{5}))["hasError"].AsBool());
    board = Plain("/punchKing/getRank", engine::Json::MakeObject(), token_)["data"];
    EXPECT_EQ(board["myRankInfo"]["rank"].AsInt(), 1);
    EXPECT_EQ(board["myRankInfo"]["damage"].AsInt(), 30'000'000'000) << "a lower run keeps the best";

    SetClock(kFriday.AddDays(7).AddHours(1));
    board = Plain("/punchKing/getRank", engine::Json::MakeObject(), token_)["data"];
    EXPECT_EQ(board["myRankInfo"]["rank"].AsInt(), 0) << "a new week";
}

TEST_F(PunchKingServerTest, LastWeeksResultWaitsUntilClaimedAndARepeatedClaimSucceeds) {
    SetClock(kFriday.AddHours(10));
    engine::Json enter = Enter()["data"];
    EXPECT_EQ(enter["prevMyRank"].AsInt(), 0) << "no run last week";
    Clear(engine::Json(int64_t{1'000'000}));
    SetClock(kFriday.AddDays(8));
    enter = Enter()["data"];
    EXPECT_GE(enter["prevMyRank"].AsInt(), 1);
    EXPECT_EQ(enter["prevMyData"]["max_damage"].AsInt(), 1'000'000);
    EXPECT_EQ(enter["prevSeasonStartTime"].AsString().substr(0, 10), "2026-12-25");
    EXPECT_GE(enter["prevRankingInfo"]["rankingResult"].size(), 3u);
    EXPECT_EQ(enter["myRank"].AsInt(), 0);
    EXPECT_FALSE(
        Ciphered("/punchKing/resetLastSeasonData", engine::Json::MakeObject(), token_)["hasError"].AsBool());
    EXPECT_FALSE(
        Ciphered("/punchKing/resetLastSeasonData", engine::Json::MakeObject(), token_)["hasError"].AsBool());
    enter = Enter()["data"];
    EXPECT_EQ(enter["prevMyRank"].AsInt(), 0);
    EXPECT_EQ(enter["prevRankingInfo"]["rankingResult"].size(), 0u);
}

}  // namespace
}  // namespace cb::local
