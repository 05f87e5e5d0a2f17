// The horde season: daily bests summed over a Friday-to-Friday week, the rivals' runs, and both
// boards, spoken to as the client speaks.
#include "localserver/families/content_limits.h"
#include "localserver/local_client.h"
#include "localserver/local_database.h"

namespace cb::local {
namespace {

class HordeSeasonTest : public testing::LocalClientTest {
protected:
    engine::Json Run(int score) { return Run(score, token_); }
    engine::Json Run(int score, const std::string& token) {
        engine::Json run = engine::Json::Parse(
            R"({"profile_border":1,"profile_icon":2,"applied_pass_type":0,"equip_weapon":0,"equip_body":0,"atk":700})");
        run["score"] = score;
        return Ciphered("/infinityStage/clear", run, token);
    }
    engine::Json Board() {
        return Ciphered("/infinityStage/getRank", engine::Json::MakeObject(), token_)["data"];
    }
    engine::Json GroupBoard() {
        return Ciphered("/infinityRanking/getRank", engine::Json::MakeObject(), token_)["data"];
    }
    static bool Lists(const engine::Json& rows, int64_t score) {
        for (const engine::Json& row : rows.AsArray())
            if (row["score"].AsInt() == score) return true;
        return false;
    }
};

// A Friday, the start of a season.
const engine::DateTime kFriday = engine::DateTime::Make(2026, 12, 25);

TEST_F(HordeSeasonTest, ASeasonStartsEmptyOnFridayAndTheRivalsFillItDuringTheDay) {
    SetClock(kFriday.AddMinutes(30));
    engine::Json board = Board();
    EXPECT_EQ(board["rankingData"].size(), 0u) << "no one runs in a season's first hour";
    EXPECT_EQ(board["myRanking"].AsInt(), 0);
    ASSERT_EQ(board["myScore"].size(), 7u);
    EXPECT_EQ(board["myScore"][0]["score"].AsInt(), 0) << "today, no run yet";
    EXPECT_EQ(board["myScore"][0]["date"].AsString(), "2026-12-25");
    EXPECT_EQ(board["myScore"][1]["score"].AsInt(), -1) << "a day to come";

    SetClock(kFriday.AddHours(23.9));
    board = Board();
    ASSERT_GE(board["rankingData"].size(), 6u) << "the first two reward bands show";
    for (size_t i = 1; i < board["rankingData"].size(); ++i) {
        EXPECT_EQ(board["rankingData"][i]["rank"].AsInt(), static_cast<int64_t>(i + 1));
        EXPECT_LE(board["rankingData"][i]["score"].AsInt(), board["rankingData"][i - 1]["score"].AsInt());
    }
    // The same moment gives the same board: the rivals' runs come from the season alone.
    EXPECT_EQ(Board()["rankingData"].Dump(), board["rankingData"].Dump());
}

TEST_F(HordeSeasonTest, TheSeasonScoreSumsEachDaysBestAndTheNextFridayStartsAfresh) {
    SetClock(kFriday.AddHours(2));
    Run(300000);
    Run(200000);  // below the day's best: kept as it was
    SetClock(kFriday.AddDays(2).AddHours(3));
    Run(310000);
    engine::Json board = Board();
    EXPECT_EQ(board["myScore"][0]["score"].AsInt(), 300000);
    EXPECT_EQ(board["myScore"][1]["score"].AsInt(), 0) << "a past day without a run";
    EXPECT_EQ(board["myScore"][2]["score"].AsInt(), 310000);
    EXPECT_EQ(board["myScore"][3]["score"].AsInt(), -1);
    ASSERT_GE(board["myRanking"].AsInt(), 1);
    const engine::Json& mine = board["rankingData"][static_cast<size_t>(board["myRanking"].AsInt() - 1)];
    EXPECT_EQ(mine["score"].AsInt(), 610000);
    EXPECT_EQ(mine["atk"].AsInt(), 700) << "the numbers stored with the run";

    engine::Json group = Ciphered("/infinityRanking/getRank", engine::Json::MakeObject(), token_)["data"];
    EXPECT_EQ(group["tierInfo"]["tier"].AsInt(), 0);
    EXPECT_EQ(group["myScore"].AsInt(), 610000);
    EXPECT_EQ(group["myRank"].AsInt(), board["myRanking"].AsInt());
    EXPECT_GE(group["tierInfo"]["grade"].AsInt(), 1);
    EXPECT_EQ(group["myDailyScores"].Dump(), board["myScore"].Dump());

    SetClock(kFriday.AddDays(7));
    board = Board();
    EXPECT_EQ(board["rankingData"].size(), 0u);
    EXPECT_EQ(board["myRanking"].AsInt(), 0);
    for (const engine::Json& day : board["myScore"].AsArray()) EXPECT_LE(day["score"].AsInt(), 0);
}

// The board by score alone ranks every account of the season; the tiered one only the player's.
TEST_F(HordeSeasonTest, TheSeasonBoardRanksEveryTierAndTheGroupBoardOnlyThePlayers) {
    const std::string climber = GuestToken("device-2");
    SetClock(kFriday.AddHours(2));
    Run(400000, climber);
    SetClock(kFriday.AddDays(1).AddHours(2));
    Run(100000, climber);  // enough to move up a tier at the season's end
    SetClock(kFriday.AddDays(7).AddHours(2));
    Run(377001, climber);
    Run(1000);
    EXPECT_TRUE(Lists(Board()["rankingData"], 377001));
    const engine::Json group = GroupBoard();
    EXPECT_EQ(group["tierInfo"]["tier"].AsInt(), 0);
    EXPECT_FALSE(Lists(group["ranking"], 377001)) << "a player of another tier is no rival here";
    EXPECT_TRUE(Lists(group["ranking"], 1000));
}

// The rivals' day is one a player could have: no more than a run of the tables can score, so the
// board's top stays within a player's reach.
TEST_F(HordeSeasonTest, ARivalsDayScoresNoMoreThanARunOfTheTablesCan) {
    SetClock(kFriday.AddHours(23.9));
    const engine::Json board = Board();
    ASSERT_GE(board["rankingData"].size(), 6u);
    int64_t most = 0;
    server_.Database().Transaction([&] { most = MaxHordeScore(server_.Database()); });
    for (const engine::Json& row : board["rankingData"].AsArray())
        EXPECT_LE(row["score"].AsInt(), most) << row["nick_name"].Dump();
}

TEST_F(HordeSeasonTest, ARunIsCheckedWholeBeforeItIsStored) {
    for (const char* bad :
         {R"({"score":10})", R"({"profile_border":1,"profile_icon":2,"applied_pass_type":0,)"
                             R"("equip_weapon":0,"equip_body":0,"atk":1,"score":-5})"})
        EXPECT_TRUE(Ciphered("/infinityStage/clear", engine::Json::Parse(bad), token_)["hasError"].AsBool())
            << bad;
}

}  // namespace
}  // namespace cb::local
