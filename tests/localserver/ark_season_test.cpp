// The Ark season on the local server: the weekly calendar with its settlement hours, clears kept
// as each account's best, the board with its bands and bots, the settled previous season with
// its claim, the login's word of a waiting reward, and the controls, spoken to as the client speaks.
#include "localserver/families/content_limits.h"
#include "localserver/local_client.h"
#include "localserver/local_database.h"

namespace cb::local {
namespace {

// A Friday, the start of a season.
const engine::DateTime kFriday = engine::DateTime::Make(2025, 1, 3, 0, 0, 0, engine::DateTimeKind::Utc);

class ArkSeasonTest : public testing::LocalClientTest {
protected:
    engine::Json Clear(int stageId, const std::string& token, int atk = 300) {
        engine::Json clear =
            engine::Json::Parse(R"({"profile_border":1,"profile_icon":2,"applied_pass_type":0})");
        clear["stage_id"] = stageId;
        clear["atk"] = atk;
        clear["card_count"] = 12;
        return Ciphered("/ark/clear", clear, token);
    }
    engine::Json Enter(const std::string& token) {
        return Plain("/ark/enter", engine::Json::MakeObject(), token);
    }
    engine::Json Rank(const std::string& token) {
        return Plain("/ark/getRank", engine::Json::MakeObject(), token)["data"];
    }
    void Control(const char* key, int64_t value) {
        engine::Json control = engine::Json::MakeObject();
        control["key"] = key;
        control["value"] = value;
        ASSERT_FALSE(Ciphered("/dev/control", control, "")["hasError"].AsBool());
    }
    // Signs in again, as a new launch does: the new token replaces the old one.
    bool LoginSaysRewardWaits() {
        engine::Json body = engine::Json::MakeObject();
        body["platform_type"] = "GUEST";
        body["platform_data"] = "device-1";
        engine::Json user = Ciphered("/account/createAccountOrLogin", body, "")["data"]["userData"];
        token_ = user["access_token"].AsString();
        return user["hasUnReceivedArkReward"].AsBool();
    }
};

TEST_F(ArkSeasonTest, TheWeekRunsFridayToSundaySettlesMondayAndThenAnnouncesTheNextSeason) {
    SetClock(kFriday.AddHours(10));
    engine::Json season = Enter(token_)["data"]["seasonData"];
    EXPECT_EQ(season["_id"].AsString(), "ark-20250103");
    EXPECT_EQ(season["rankingStartDate"].AsString(), "2025-01-03T00:00:00.000Z");
    EXPECT_EQ(season["rankingEndDate"].AsString(), "2025-01-06T00:00:00.000Z");

    SetClock(kFriday.AddDays(3).AddHours(1));  // Monday 01:00
    for (const char* path : {"/ark/enter", "/ark/getRank"})
        EXPECT_EQ(Plain(path, engine::Json::MakeObject(), token_)["code"].AsInt(), 6001) << path;
    EXPECT_EQ(Clear(6005, token_)["code"].AsInt(), 6001);

    SetClock(kFriday.AddDays(4));  // Tuesday
    engine::Json data = Enter(token_)["data"];
    EXPECT_EQ(data["seasonData"]["_id"].AsString(), "ark-20250110") << "the coming season";
    EXPECT_EQ(data["prevSeasonStartTime"].AsString(), "2025-01-03T00:00:00.000Z");
    EXPECT_TRUE(Clear(6005, token_)["hasError"].AsBool()) << "no season runs";
}

TEST_F(ArkSeasonTest, AClearKeepsTheBestStageAndWhenItWasFirstReached) {
    SetClock(kFriday.AddHours(1));
    EXPECT_TRUE(Clear(6000, token_)["hasError"].AsBool());
    EXPECT_TRUE(Clear(7000, token_)["hasError"].AsBool());
    ASSERT_FALSE(Clear(6030, token_)["hasError"].AsBool());
    SetClock(kFriday.AddHours(2));
    ASSERT_FALSE(Clear(6012, token_, 900)["hasError"].AsBool());
    engine::Json board = Rank(token_);
    ASSERT_TRUE(board.Find("myRankInfo"));
    const int myRank = static_cast<int>(board["myRankInfo"]["rank"].AsInt());
    const engine::Json* mine = nullptr;
    for (const engine::Json& row : board["rankingResult"].AsArray())
        if (row["rank"].AsInt() == myRank) mine = &row;
    ASSERT_TRUE(mine);
    EXPECT_EQ((*mine)["stage_id"].AsInt(), 6030);
    // The moved clock runs on from its setting, so the moment is compared to the minute.
    EXPECT_EQ((*mine)["updatedAt"].AsString().substr(0, 16), "2025-01-03T01:00");
    EXPECT_EQ((*mine)["atk"].AsInt(), 900) << "the latest clear's attack";
    EXPECT_EQ((*mine)["card_count"].AsInt(), 12);
}

TEST_F(ArkSeasonTest, TheBoardRanksByBandsWithTheBotsAndASecondAccountCountsAlike) {
    SetClock(kFriday.AddDays(2).AddHours(20));
    ASSERT_FALSE(Clear(6034, token_)["hasError"].AsBool());
    engine::Json board = Rank(token_);
    ASSERT_GE(board["totalCount"].AsInt(), 100);
    const auto& rows = board["rankingResult"].AsArray();
    ASSERT_GE(rows.size(), 11u);
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GT(rows[i]["rank"].AsInt(), rows[i - 1]["rank"].AsInt());
    // The top band asks 30 stages: everyone there has cleared at least that many.
    for (const engine::Json& row : rows)
        if (row["rank"].AsInt() <= 10) EXPECT_GE(row["stage_id"].AsInt(), 6030);
    const int64_t before = board["myRankInfo"]["rank"].AsInt();

    const std::string second = GuestToken("device-2");
    ASSERT_FALSE(Clear(6035, second)["hasError"].AsBool());
    EXPECT_EQ(Rank(token_)["myRankInfo"]["rank"].AsInt(), before + 1)
        << "a better clear moves the player down";
}

// The bots stand on stages of the table, as a player's clear must: the last stage can reach the top.
TEST_F(ArkSeasonTest, TheBotsStandOnStagesOfTheTable) {
    SetClock(kFriday.AddDays(2).AddHours(23));
    ASSERT_FALSE(Clear(6035, token_)["hasError"].AsBool()) << "the last stage";
    const engine::Json board = Rank(token_);
    ASSERT_GE(board["rankingResult"].size(), 11u);
    LocalDatabase& db = server_.Database();
    for (const engine::Json& row : board["rankingResult"].AsArray()) {
        bool onTheTable = false;
        db.Transaction([&] { onTheTable = IsArkStage(db, row["stage_id"].AsInt()); });
        EXPECT_TRUE(onTheTable) << row.Dump();
    }
    EXPECT_LE(board["myRankInfo"]["rank"].AsInt(), 10) << "the last stage reaches the top band";
}

TEST_F(ArkSeasonTest, TheEndedSeasonIsSettledOnceAndItsRewardClaimedOnce) {
    SetClock(kFriday.AddDays(2));
    ASSERT_FALSE(Clear(6033, token_)["hasError"].AsBool());
    EXPECT_FALSE(LoginSaysRewardWaits());

    SetClock(kFriday.AddDays(4));
    EXPECT_TRUE(LoginSaysRewardWaits());
    engine::Json data = Enter(token_)["data"];
    EXPECT_EQ(data["prevMaxClearedStage"].AsInt(), 33);
    ASSERT_TRUE(data["prevRankingInfo"].Find("myRankInfo"));
    EXPECT_GE(data["prevRankingInfo"]["myRankInfo"]["rank"].AsInt(), 1);
    // The frozen standings do not move with a later clear.
    ASSERT_GE(data["prevRankingInfo"]["rankingResult"].size(), 100u);
    EXPECT_GE(data["prevRankingInfo"]["totalCount"].AsInt(), 100);
    const std::string frozen = data["prevRankingInfo"]["rankingResult"].Dump();
    EXPECT_EQ(Enter(token_)["data"]["prevRankingInfo"]["rankingResult"].Dump(), frozen);

    for (int twice = 0; twice < 2; ++twice)
        EXPECT_FALSE(
            Ciphered("/ark/resetLastSeasonData", engine::Json::MakeObject(), token_)["hasError"].AsBool());
    EXPECT_FALSE(Enter(token_)["data"]["prevRankingInfo"].Find("myRankInfo"));
    EXPECT_FALSE(LoginSaysRewardWaits());

    // An account that never played claims milestones alone, without an error.
    EXPECT_FALSE(
        Ciphered("/ark/resetLastSeasonData", engine::Json::MakeObject(), GuestToken("device-3"))["hasError"]
            .AsBool());
}

// A player who plays a weekend and comes back only on the next Friday still finds that season
// settled, with its reward waiting.
TEST_F(ArkSeasonTest, ASeasonWithNoRequestUntilTheNextFridayIsStillSettled) {
    SetClock(kFriday.AddDays(1));
    ASSERT_FALSE(Clear(6020, token_)["hasError"].AsBool());

    SetClock(kFriday.AddDays(7).AddHours(9));  // the next Friday
    EXPECT_TRUE(LoginSaysRewardWaits());
    engine::Json data = Enter(token_)["data"];
    EXPECT_EQ(data["seasonData"]["_id"].AsString(), "ark-20250110");
    EXPECT_EQ(data["prevSeasonStartTime"].AsString(), "2025-01-03T00:00:00.000Z");
    EXPECT_EQ(data["prevMaxClearedStage"].AsInt(), 20);
    ASSERT_TRUE(data["prevRankingInfo"].Find("myRankInfo"));
    EXPECT_GE(data["prevRankingInfo"]["myRankInfo"]["rank"].AsInt(), 1);
}

TEST_F(ArkSeasonTest, MaintenanceAndBanSetsAreControls) {
    SetClock(kFriday.AddHours(5));
    Control("arkMaintenance", 1);
    EXPECT_EQ(Enter(token_)["code"].AsInt(), 6000);
    Control("arkMaintenance", 0);
    EXPECT_TRUE(Enter(token_)["data"]["seasonData"]["bannedUnits"].AsArray().empty());
    Control("arkBanSet", 1);
    engine::Json season = Enter(token_)["data"]["seasonData"];
    EXPECT_EQ(season["bannedUnits"][0].AsString(), "thor");
    EXPECT_EQ(season["bannedModuleIds"][1].AsInt(), 999);
}

}  // namespace
}  // namespace cb::local
