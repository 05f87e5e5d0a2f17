// The CurtainCall paths of the local server, spoken to as the client speaks: the season entered
// by the server's clock, points taken only for the running season and only from the session's
// account, the ranking with the seeded players and the ended season's final board.
#include "localserver/families/curtain_call_season.h"
#include "localserver/families/event_schedule_table.h"
#include "localserver/local_accounts.h"
#include "localserver/local_client.h"
#include "localserver/local_database.h"

namespace cb::local {
namespace {

// Sends the CurtainCall requests as the client does and hands back the whole reply envelope, so a
// test can check hasError or look into data. The constructor moves the server's clock to a season
// near the real date and takes season_ from that same instant; the tests then call the running
// season season_ and the ended one season_ - 1. Where a test needs the account's id, a placed rank
// or a removed row, it works on the server's database inside a transaction.
class CurtainCallSeasonTest : public testing::LocalClientTest {
protected:
    // The server's clock an hour into a CurtainCall week.
    CurtainCallSeasonTest() {
        const engine::DateTime now = engine::DateTime::SystemUtcNow();
        // CurtainCall has weeks without a season, so the start is taken from its own schedule
        // rather than from the present moment. The season number thus depends on the day of the
        // run, and the tests compute from season_ instead of naming a number.
        const int64_t start = *FirstEventWeekStart(curtain_call::kEventType, now);
        // One hour in lies inside the season but before its ranking opens, a day after the start.
        SetClock(engine::DateTime::FromUnixSeconds(start + 3600));
        season_ = *curtain_call::RunningSeason(engine::DateTime::FromUnixSeconds(start + 3600));
    }
    engine::Json Enter(int64_t previous) {
        engine::Json body = engine::Json::MakeObject();
        body["previous_season_id"] = previous;
        body["current_season_id"] = season_;
        return Ciphered("/curtaincall/enter", body, token_);
    }
    // The body names no player: the points belong to the account behind the token. The icon, 5, is
    // read back from the board later.
    engine::Json Add(int64_t season, int64_t points, const std::string& token) {
        engine::Json body = engine::Json::MakeObject();
        body["current_season_id"] = season;
        body["add_point"] = points;
        body["profile_border"] = 2;
        body["profile_icon"] = 5;
        body["applied_pass_type"] = 1;
        return Ciphered("/curtaincall/addPoint", body, token);
    }
    engine::Json Rank(int64_t season) {
        engine::Json body = engine::Json::MakeObject();
        body["season_id"] = season;
        return Plain("/curtaincall/getRank", body, token_);
    }

    int64_t season_ = 0;
};

TEST_F(CurtainCallSeasonTest, EnteringAnswersTheRunningSeasonAndTheRankingsOpening) {
    engine::Json reply = Enter(season_ - 1);
    ASSERT_FALSE(reply["hasError"].AsBool()) << reply.Dump();
    EXPECT_EQ(reply["data"]["seasonId"].AsInt(), season_);
    const auto unlock = engine::DateTime::ParseIso(reply["data"]["rankingUnlockAt"].AsString());
    ASSERT_TRUE(unlock);
    // The ranking opens 86400 seconds, one day, after the season's first second.
    EXPECT_EQ(unlock->ToUnixSeconds(), SeasonWindowOf(curtain_call::kEventType, season_)->start + 86400);
    EXPECT_TRUE(reply["data"]["prevRankingInfo"]["myRankInfo"].IsNull())
        << "the ended season has its board but no row of this player";
    // Here prevRankingInfo itself is null, while for the ended season it is an object whose
    // myRankInfo is null.
    EXPECT_TRUE(Enter(season_)["data"]["prevRankingInfo"].IsNull()) << "the running season is not over";
}

TEST_F(CurtainCallSeasonTest, PointsAreTakenOnlyForTheRunningSeasonAndAddUp) {
    // Neither refused request may leave points behind: the total below is 300 + 200 = 500, not
    // 510.
    EXPECT_TRUE(Add(season_ - 1, 10, token_)["hasError"].AsBool());
    EXPECT_TRUE(Add(season_, 0, token_)["hasError"].AsBool());
    ASSERT_FALSE(Add(season_, 300, token_)["hasError"].AsBool());
    ASSERT_FALSE(Add(season_, 200, token_)["hasError"].AsBool());
    engine::Json mine = Rank(season_)["data"]["myRankInfo"];
    ASSERT_TRUE(mine.IsObject());
    EXPECT_EQ(mine["minigame_point"].AsInt(), 500);
    EXPECT_EQ(mine["profile_icon"].AsInt(), 5);
    EXPECT_FALSE(mine["nick_name"].AsString().empty()) << "the account's own name";
    EXPECT_GT(mine["rank"].AsInt(), 3);
    // 2147483648 is one past the largest signed 32-bit number; cut to 32 bits it would turn
    // negative.
    EXPECT_TRUE(Add(season_, 2147483648, token_)["hasError"].AsBool()) << "wider than the game's count";
    EXPECT_EQ(Rank(season_)["data"]["myRankInfo"]["minigame_point"].AsInt(), 500) << "refused, not cut";
    // The largest 32-bit number is itself accepted. Added to 500 it passes the limit, so the
    // stored total stops at 2147483647 instead of wrapping.
    ASSERT_FALSE(Add(season_, 2147483647, token_)["hasError"].AsBool());
    EXPECT_EQ(Rank(season_)["data"]["myRankInfo"]["minigame_point"].AsInt(), 2147483647) << "capped";
    EXPECT_EQ(Rank(season_)["data"]["myRankInfo"]["rank"].AsInt(), 1);
}

TEST_F(CurtainCallSeasonTest, TheBoardIsOrderedByPointsThenByTheEarlierReport) {
    const engine::Json rows = Rank(season_)["data"]["rankingResult"];
    // Stops the test on a short board, where the loop below would prove little or nothing.
    ASSERT_GE(rows.AsArray().size(), 20u);
    for (size_t i = 1; i < rows.AsArray().size(); ++i) {
        // Ranks run on without gaps or sharing, so two rows with equal points still get different
        // ranks.
        EXPECT_EQ(rows[i]["rank"].AsInt(), static_cast<int64_t>(i) + 1);
        EXPECT_GE(rows[i - 1]["minigame_point"].AsInt(), rows[i]["minigame_point"].AsInt());
    }
    EXPECT_TRUE(Rank(season_)["data"]["myRankInfo"].IsNull()) << "no points, no row";
}

// The ended season keeps its final board; a set rank places the player there, and settling the
// season changes no later entry.
TEST_F(CurtainCallSeasonTest, AnEndedSeasonAnswersItsFinalBoardWithThePlayersRow) {
    LocalDatabase& db = server_.Database();
    std::string me;
    db.Transaction([&] { me = LocalAccounts::FindByToken(db, token_)->gamerId; });
    const engine::DateTime now =
        engine::DateTime::FromUnixSeconds(SeasonWindowOf(curtain_call::kEventType, season_)->start + 3600);
    // SetRank gives back something false when the rank was placed. The player earned no points in
    // that season, so this row is the one source of the rank 2 below.
    db.Transaction([&] { ASSERT_FALSE(curtain_call::SetRank(db, me, season_ - 1, 2, now)); });
    engine::Json before = Enter(season_ - 1);
    EXPECT_EQ(before["data"]["prevRankingInfo"]["myRankInfo"]["rank"].AsInt(), 2);
    EXPECT_FALSE(Ciphered("/curtaincall/resetLastSeasonData", engine::Json::MakeObject(), token_)["hasError"]
                     .AsBool());
    // Read from the store, because the reply to the reset does not show that the season was marked
    // as settled.
    db.Transaction([&] { EXPECT_TRUE(curtain_call::HasSettled(db, me, season_ - 1)); });
    EXPECT_EQ(Enter(season_ - 1)["data"]["prevRankingInfo"].Dump(), before["data"]["prevRankingInfo"].Dump());
    // Without the row the board is still answered, but the player's part of it is null again.
    db.Transaction([&] { curtain_call::RemoveRow(db, me, season_ - 1); });
    EXPECT_TRUE(Enter(season_ - 1)["data"]["prevRankingInfo"]["myRankInfo"].IsNull());
}

}  // namespace
}  // namespace cb::local
