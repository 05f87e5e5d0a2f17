#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/sv_crypt.h"
#include "engine/records/json.h"
#include "localserver/local_database.h"
#include "localserver/local_server.h"

namespace cb::local {
namespace {

constexpr const char* kKey = "T3stKey-16chars!";
constexpr int kPlayers = 70;  // past the board's 50 rows

// The board as its rule says, read from every clear at once: each player's highest normal stage,
// the higher stage first, then the stronger attack, then the gamer id; banned players left out.
std::vector<std::string> BoardByItsRule(LocalDatabase& db) {
    std::vector<std::string> ids;
    db.Transaction([&] {
        auto read = db.Prepare(
            "SELECT c.gamer_id FROM stage_clears c JOIN accounts a ON a.gamer_id = c.gamer_id "
            "WHERE c.stage_id < 3000 AND a.banned = 0 AND c.stage_id = (SELECT MAX(stage_id) FROM "
            "stage_clears m WHERE m.gamer_id = c.gamer_id AND m.stage_id < 3000) "
            "ORDER BY c.stage_id DESC, c.atk DESC, c.gamer_id");
        while (read.Step()) ids.push_back(read.Text(0));
    });
    return ids;
}

class StageBoardTest : public ::testing::Test {
protected:
    engine::Json Call(const std::string& path, const engine::Json& body, const std::string& token) {
        LocalReply reply = server_.Answer("/v1" + path, token.empty() ? "" : "Bearer " + token,
                                          SVCrypt::AESEncrypt256(body.Dump(), kKey, 16));
        EXPECT_EQ(reply.status, 200) << path;
        return engine::Json::Parse(SVCrypt::AESDecrypt256(reply.text, kKey, 16));
    }
    struct Player {
        std::string gamerId, token;
    };
    Player SignIn(int i) {
        engine::Json body = engine::Json::MakeObject();
        body["platform_type"] = "GUEST";
        body["platform_data"] = "board-" + std::to_string(i);
        const engine::Json user = Call("/account/createAccountOrLogin", body, "")["data"]["userData"];
        return {user["gamerId"].AsString(), user["access_token"].AsString()};
    }
    void Clear(const Player& player, int stage, int atk) {
        engine::Json body = engine::Json::Parse(
            R"({"profile_border":1,"profile_icon":2,"equip_weapon":0,"equip_body":0,"applied_pass_type":0,)"
            R"("user_level":0,"units_info":[{"unit_type":1,"unit_level":3}]})");
        body["stage_id"] = stage;
        body["atk"] = atk;
        ASSERT_FALSE(Call("/stage/clear", body, player.token)["hasError"].AsBool()) << stage;
    }
    engine::Json Board(const Player& caller) {
        return Call("/ranking/getStageRanking", engine::Json::MakeObject(), caller.token)["data"];
    }
    // The store's work for one read of the board, in SQLite's machine steps.
    int64_t BoardReadSteps(const Player& caller) {
        const int64_t before = LocalDatabase::StepsTakenOnThisThread();
        Board(caller);
        return LocalDatabase::StepsTakenOnThisThread() - before;
    }

    LocalServer server_{LocalServerOptions{.encryptKey = kKey}};
};

TEST_F(StageBoardTest, TheBoardAndEachCallersRankFollowTheRuleOverEveryClear) {
    std::vector<Player> players;
    for (int i = 0; i < kPlayers; ++i) players.push_back(SignIn(i));
    // Few stages and attacks, so that stages tie, attacks tie and the gamer id decides.
    for (int i = 0; i < kPlayers; ++i) Clear(players[i], 2001 + i % 5, 1000 + (i % 3) * 10);
    // A higher clear replaces a player's best; a later, lower one leaves it; a clear of the same
    // stage again changes its attack.
    Clear(players[3], 2012, 500);
    Clear(players[3], 2002, 9000);
    Clear(players[4], 2001 + 4 % 5, 5000);
    // A banned player leaves the board, and a withdrawn one leaves it with all its clears.
    server_.Database().Transaction([&] {
        server_.Database()
            .Prepare("UPDATE accounts SET banned = 1 WHERE gamer_id = ?")
            .Bind(1, players[5].gamerId)
            .Run();
    });
    ASSERT_FALSE(
        Call("/account/withdrawAccount", engine::Json::MakeObject(), players[6].token)["hasError"].AsBool());
    engine::Json like = engine::Json::MakeObject();
    like["gamerId"] = players[3].gamerId;
    Call("/ranking/likeRankingUser", like, players[7].token);
    Call("/ranking/likeRankingUser", like, players[8].token);

    const std::vector<std::string> expected = BoardByItsRule(server_.Database());
    ASSERT_GT(expected.size(), 60u);
    for (int caller : {0, 3, 9, 40, 69}) {
        const engine::Json board = Board(players[caller]);
        const engine::Json& rows = board["rankingData"];
        ASSERT_EQ(rows.size(), 50u);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r]["gamerId"].AsString(), expected[r]) << "row " << r;
            EXPECT_EQ(rows[r]["rank"].AsInt(), static_cast<int64_t>(r + 1));
        }
        const auto at = std::find(expected.begin(), expected.end(), players[caller].gamerId);
        ASSERT_NE(at, expected.end());
        const int64_t rank = at - expected.begin() + 1;
        EXPECT_EQ(board["myRanking"].AsInt(), rank) << "caller " << caller;
        EXPECT_EQ(board["myRankingInfo"]["rank"].AsInt(), rank);
        EXPECT_EQ(board["myRankingInfo"]["gamerId"].AsString(), players[caller].gamerId);
        EXPECT_EQ(board["myRankingInfo"]["like"].AsInt(), caller == 3 ? 2 : 0);
    }
    EXPECT_EQ(Board(players[3])["myRankingInfo"]["stage_id"].AsInt(), 2012);
    EXPECT_EQ(Board(players[4])["myRankingInfo"]["atk"].AsInt(), 5000);
    const Player newcomer = SignIn(kPlayers);
    EXPECT_TRUE(Board(newcomer)["myRanking"].IsNull()) << "no clear, no rank";
}

// A read walks the board's first rows and counts the players ahead of the caller, so older clears
// and the likes of players off the board add nothing to its work. Counting each row's likes by a
// scan of every like, or finding each player's best among all clears at each read, made it grow
// with both.
TEST_F(StageBoardTest, AReadsWorkDoesNotGrowWithOlderClearsOrLikesOffTheBoard) {
    constexpr int kFirstOffTheBoard = 55;
    constexpr int kOlderClears = 15;
    constexpr int kLikeDays = 30;
    std::vector<Player> players;
    for (int i = 0; i < kPlayers; ++i) players.push_back(SignIn(i));
    // Two players a stage, the weaker last: older clears reach down to the first stage.
    const auto best = [](int i) { return 2050 - i / 2; };
    for (int i = 0; i < kPlayers; ++i) Clear(players[i], best(i), 1000 + kPlayers - i);
    const Player& caller = players[kPlayers - 1];  // off the board: its own row and rank are read too
    const int64_t few = BoardReadSteps(caller);

    LocalDatabase& db = server_.Database();
    db.Transaction([&] {
        for (int i = 0; i < kPlayers; ++i)
            for (int back = 1; back <= kOlderClears; ++back)
                db.Prepare(
                      "INSERT INTO stage_clears (gamer_id, stage_id, record, atk, created_at, updated_at) "
                      "SELECT gamer_id, stage_id - ?, record, atk, created_at, updated_at FROM stage_clears "
                      "WHERE gamer_id = ? AND stage_id = ?")
                    .Bind(1, back)
                    .Bind(2, players[i].gamerId)
                    .Bind(3, best(i))
                    .Run();
        for (int day = 0; day < kLikeDays; ++day)
            for (const Player& giver : players)
                for (int liked = kFirstOffTheBoard; liked < kPlayers - 1; ++liked)
                    db.Prepare(
                          "INSERT OR IGNORE INTO ranking_likes (gamer_id, liked_gamer_id, day) VALUES (?, ?, "
                          "?)")
                        .Bind(1, giver.gamerId)
                        .Bind(2, players[liked].gamerId)
                        .Bind(3, std::to_string(day))
                        .Run();
    });
    const engine::Json board = Board(caller);
    ASSERT_EQ(board["rankingData"][0]["stage_id"].AsInt(), best(0))
        << "older clears leave each best as it was";
    EXPECT_GT(board["myRanking"].AsInt(), static_cast<int64_t>(board["rankingData"].size()));
    const int64_t many = BoardReadSteps(caller);
    EXPECT_LT(many, few + few / 5) << few << " steps with a clear a player, " << many << " with "
                                   << kOlderClears + 1 << " and likes off the board";
}

}  // namespace
}  // namespace cb::local
