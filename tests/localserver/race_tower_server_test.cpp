// The race tower's ranking and prizes, spoken to as the client speaks: clears checked field by
// field, an all-time ranking per race that a new player climbs, and the first to reach each prize.
#include "localserver/local_client.h"

namespace cb::local {
namespace {

class RaceTowerServerTest : public testing::LocalClientTest {
protected:
    engine::Json Clear(int race, int stage, const std::string& token) {
        engine::Json body = engine::Json::Parse(
            R"({"profile_border":1,"profile_icon":2,"applied_pass_type":0,"equip_weapon":"2003","equip_body":"0","atk":700})");
        body["cleared_race_types"] = race;
        body["stage"] = stage;
        return Ciphered("/raceTower/clear", body, token);
    }
    engine::Json Rank(int race) {
        engine::Json body = engine::Json::MakeObject();
        body["raceType"] = race;
        return Ciphered("/raceTower/getRank", body, token_)["data"];
    }
};

TEST_F(RaceTowerServerTest, AClearIsCheckedFieldByField) {
    EXPECT_FALSE(Clear(1, 10001, token_)["hasError"].AsBool());
    EXPECT_TRUE(Clear(0, 10001, token_)["hasError"].AsBool()) << "race 0";
    EXPECT_TRUE(Clear(6, 10001, token_)["hasError"].AsBool()) << "race 6";
    EXPECT_TRUE(Clear(1, 10000, token_)["hasError"].AsBool()) << "below the first floor";
    EXPECT_TRUE(Clear(1, 11001, token_)["hasError"].AsBool());
    engine::Json numbered = engine::Json::Parse(
        R"({"profile_border":1,"profile_icon":2,"applied_pass_type":0,"equip_weapon":2003,"equip_body":"0","atk":7,"cleared_race_types":1,"stage":10002})");
    EXPECT_TRUE(Ciphered("/raceTower/clear", numbered, token_)["hasError"].AsBool())
        << "a skin is sent as text";
    numbered["equip_weapon"] = "2003";
    numbered["atk"] = 1.5;
    EXPECT_TRUE(Ciphered("/raceTower/clear", numbered, token_)["hasError"].AsBool()) << "atk is whole";
    EXPECT_EQ(Rank(1)["myStage"].AsInt(), 10001) << "the refused clears kept nothing";
}

TEST_F(RaceTowerServerTest, ANewPlayerStartsBelowTheRewardedRanksAndClimbsThroughThem) {
    EXPECT_EQ(Rank(1)["myRank"].AsInt(), 0) << "no clear yet";
    engine::Json board = Rank(1);
    ASSERT_EQ(board["ranking"].size(), 50u);
    for (size_t i = 1; i < board["ranking"].size(); ++i) {
        EXPECT_GE(board["ranking"][i - 1]["stage"].AsInt(), board["ranking"][i]["stage"].AsInt());
        EXPECT_EQ(board["ranking"][i]["rank"].AsInt(), static_cast<int64_t>(i + 1));
    }
    Clear(1, 10001, token_);
    EXPECT_GT(Rank(1)["myRank"].AsInt(), 100);
    Clear(1, 10005, token_);
    const int64_t middle = Rank(1)["myRank"].AsInt();
    EXPECT_GE(middle, 11);
    EXPECT_LE(middle, 100);
    Clear(1, 10003, token_);
    EXPECT_EQ(Rank(1)["myStage"].AsInt(), 10005) << "a lower floor keeps the best";
    Clear(1, 10030, token_);
    const int64_t top = Rank(1)["myRank"].AsInt();
    EXPECT_GE(top, 1);
    EXPECT_LE(top, 3);
    EXPECT_EQ(Rank(2)["myRank"].AsInt(), 0) << "another tower";

    engine::Json mine = Ciphered("/raceTower/getRaceAllMyRank", engine::Json::MakeObject(), token_)["data"];
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]["raceType"].AsInt(), 1);
    EXPECT_EQ(mine[0]["myRank"].AsInt(), top);
}

TEST_F(RaceTowerServerTest, EachPrizeFloorNamesTheFirstToReachIt) {
    engine::Json body = engine::Json::MakeObject();
    body["raceType"] = 3;
    engine::Json prizes = Ciphered("/raceTower/getServerPrize", body, token_)["data"]["prizes"];
    ASSERT_EQ(prizes.size(), 3u) << "the rivals reached floors 5, 10 and 20 long ago";
    EXPECT_EQ(prizes[0]["stage"].AsInt(), 10005);
    EXPECT_FALSE(prizes[2]["nick_name"].AsString().empty());
    const std::string firstAtTwenty = prizes[2]["nick_name"].AsString();
    Clear(3, 10030, token_);
    prizes = Ciphered("/raceTower/getServerPrize", body, token_)["data"]["prizes"];
    EXPECT_EQ(prizes[2]["nick_name"].AsString(), firstAtTwenty) << "a later reach takes no prize";
    body["raceType"] = 9;
    EXPECT_TRUE(Ciphered("/raceTower/getServerPrize", body, token_)["hasError"].AsBool());
}

}  // namespace
}  // namespace cb::local
