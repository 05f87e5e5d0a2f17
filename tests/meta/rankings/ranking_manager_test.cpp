// The ranking cache: how a reply's rows are numbered and the own row is taken, what a reply that
// lacks a part keeps, the Ark board's order, and the day's liked ids.
#include <gtest/gtest.h>

#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"
#include "meta/rankings/ranking_manager.h"

namespace cb {
namespace {

// Exercises RankingManager's cache on a bare scene node, with no server behind it. Most tests
// build a reply by hand, pass it to an install or apply method, and read the result back through
// the getters. Stage, horde and Ark replies follow different rules for numbering rows and for
// parts a reply lacks, so each board has its own test. The liked ids and the profile request are
// covered at the end.
class RankingManagerTest : public engine::testing::FrameTest {
protected:
    RankingManager& rankings = *engine::Node::Create("RankingManager")->AddComponent<RankingManager>();

    // The rank given here is the one the server would send, which lets a test tell a kept rank
    // from a renumbered one.
    static RankingItem Row(std::string id, int rank = 0) {
        RankingItem row;
        row.gamerId = std::move(id);
        row.nick_name = row.gamerId;
        row.rank = rank;
        return row;
    }
};

TEST_F(RankingManagerTest, StageRowsAreRenumberedByPositionAndAnEmptyEntryKeepsItsPlace) {
    RankingResponse reply;
    // The sent ranks 7 and 2 are overwritten by position: index 0 becomes 1 and index 2 becomes 3.
    // The blank row in between uses up place 2 without being given it.
    reply.rankingData = {Row("a", 7), RankingItem{}, Row("c", 2)};
    rankings.InstallStageRanking(reply);
    const auto& rows = *rankings.GetNormalStageRankingData();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[1].rank, 0) << "an empty entry gets no rank";
    EXPECT_EQ(rows[2].rank, 3);
}

TEST_F(RankingManagerTest, TheOwnRowTakesTheRepliesRankOr999AndNeedsAGamerId) {
    struct Case {
        std::optional<int32_t> myRanking;
        std::string gamerId;
        std::optional<int32_t> expected;  // none: no own row
    };
    // A missing, zero or negative rank all end as 999. The last case has a valid rank but no id,
    // and since the same manager served the earlier cases, it also shows that a previous own row
    // is dropped. The rank 1 inside the row itself is not used.
    for (const Case& c : {Case{5, "me", 5}, Case{std::nullopt, "me", 999}, Case{0, "me", 999},
                          Case{-3, "me", 999}, Case{5, "", std::nullopt}}) {
        RankingResponse reply;
        reply.myRankingInfo = Row(c.gamerId, 1);
        reply.myRanking = c.myRanking;
        rankings.InstallStageRanking(reply);
        const auto& mine = rankings.GetMyStageRankingData();
        ASSERT_EQ(mine.has_value(), c.expected.has_value()) << c.gamerId;
        if (mine) EXPECT_EQ(mine->rank, *c.expected);
    }
}

TEST_F(RankingManagerTest, AFetchInstallsANewListAndCleanupEmptiesTheHeldOneInPlace) {
    RankingResponse reply;
    reply.rankingData = {Row("a"), Row("b")};
    rankings.InstallStageRanking(reply);
    // This copy of the handle still points at the first list after the next install, which puts a
    // new list in the cache instead of changing the old one.
    auto held = rankings.GetNormalStageRankingData();
    rankings.InstallStageRanking(RankingResponse{});
    EXPECT_EQ(held->size(), 2u) << "a screen's list stays whole";
    EXPECT_TRUE(rankings.GetNormalStageRankingData()->empty()) << "an empty reply gives an empty list";

    rankings.InstallStageRanking(reply);
    held = rankings.GetNormalStageRankingData();
    // Unlike an install, Cleanup clears the list object itself, so code still holding it sees it
    // shrink to nothing.
    rankings.Cleanup();
    EXPECT_TRUE(held->empty());
    EXPECT_TRUE(rankings.GetLikedUserIds().empty());
}

TEST_F(RankingManagerTest, AHordeReplyWithoutRowsKeepsTheListButTakesTheScoresAndTheRank) {
    HordeRankingResponse first;
    HordeRankingItem row;
    row.gamerId = "a";
    // Both rows are the same, so the rank 2 read below can come only from the position. Rows with
    // equal ids are not merged.
    first.rankingData = std::vector<HordeRankingItem>{row, row};
    first.myRanking = 4;
    rankings.InstallHordeRanking(first);
    EXPECT_EQ((*rankings.GetHordeRankingData())[1].rank, 2);
    EXPECT_EQ(rankings.GetMyHordeRanking(), 4);

    // rankingData is left unset here, which keeps the two earlier rows. The rank is still
    // replaced, and 0 turns into 999 as on the stage board.
    HordeRankingResponse second;
    second.myScore = std::vector<HordeDailyScore>{{1, "2026-12-25", 300}};
    second.myRanking = 0;
    rankings.InstallHordeRanking(second);
    EXPECT_EQ(rankings.GetHordeRankingData()->size(), 2u);
    EXPECT_EQ(rankings.GetMyHordeRanking(), 999);
    ASSERT_TRUE(rankings.GetMyHordeDailyScores());
    EXPECT_EQ((*rankings.GetMyHordeDailyScores())[0].score, 300);
}

TEST_F(RankingManagerTest, ArkRowsAreSortedStablyByTheirRanksAsSent) {
    ArkRankingResponse reply;
    // Two rows share rank 1, and "first" must stay ahead of "second" as sent. Renumbering by
    // position would give 1, 2, 3, 4 instead of the 1, 1, 2, 3 expected.
    for (auto [id, rank] : {std::pair{"x", 3}, {"first", 1}, {"y", 2}, {"second", 1}}) {
        ArkRankingItem row;
        row.gamerId = id;
        row.rank = rank;
        reply.rankingResult.push_back(row);
    }
    reply.myRankInfo = ArkMyRankingItem{2, "B"};
    rankings.ApplyArkRankingResponse(reply);
    const auto& rows = *rankings.GetArkRankingItems();
    std::vector<std::string> order;
    for (const auto& row : rows) order.push_back(row.gamerId + ":" + std::to_string(row.rank));
    EXPECT_EQ(order, (std::vector<std::string>{"first:1", "second:1", "y:2", "x:3"}));
    EXPECT_EQ(rankings.GetArkMyRankingItem()->groupName, "B");

    // No reply at all clears both the rows and the own entry, where a horde reply without rows
    // keeps its list.
    rankings.ApplyArkRankingResponse(std::nullopt);
    EXPECT_TRUE(rankings.GetArkRankingItems()->empty());
    EXPECT_FALSE(rankings.GetArkMyRankingItem());
}

TEST_F(RankingManagerTest, ALikedIdFillsTheFirstBlankEntryAndTheArrayNeverGrows) {
    // B takes index 1, the first blank. A is already present and a blank id is ignored, so neither
    // uses up the last slot. That slot holds a space, which counts as blank, so C fills it and D
    // finds no room.
    rankings.SetUserInfo(std::vector<std::string>{"A", "", " "});
    rankings.SetUserDataDailyRankingLikeGamerID("B");
    rankings.SetUserDataDailyRankingLikeGamerID("A");
    rankings.SetUserDataDailyRankingLikeGamerID("  ");
    EXPECT_EQ(rankings.GetLikedUserIds(), (std::vector<std::string>{"A", "B", " "}));
    rankings.SetUserDataDailyRankingLikeGamerID("C");
    rankings.SetUserDataDailyRankingLikeGamerID("D");
    EXPECT_EQ(rankings.GetLikedUserIds(), (std::vector<std::string>{"A", "B", "C"})) << "full: D is dropped";
    rankings.SetUserInfo(std::nullopt);
    EXPECT_TRUE(rankings.GetLikedUserIds().empty());
}

TEST_F(RankingManagerTest, ASnapshotAskedWithoutAServerClientIsAnErrorReply) {
    auto task = rankings.RequestRankingProfileSnapshotAsync("rival-01", false);
    // The failure arrives as a finished task holding a reply, not as an empty result, so a caller
    // has to look at hasError as well as at whether a reply came.
    Frames(1);
    ASSERT_TRUE(task.IsDone());
    const ServerReply<RankingProfileSnapshotData>& reply = task.Result();
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->hasError);
    EXPECT_EQ(reply->message, "ServerManager is null");
}

}  // namespace
}  // namespace cb
