// The live events' notable-win lists, spoken to as the client speaks: the checks of a record, the
// player's name taken from the session, the rivals' seeded wins and the newest-first order.
#include <algorithm>
#include <cctype>

#include "localserver/families/event_schedule_table.h"
#include "localserver/families/win_lists.h"
#include "localserver/local_client.h"
#include "localserver/local_database.h"

namespace cb::local {
namespace {

constexpr int32_t kLuckyRoll = 5, kLuckyRoll2 = 7, kLuckyMinion = 8, kBurgerPyramid = 11, kDozedove = 0;

class WinListsTest : public testing::LocalClientTest {
protected:
    WinListsTest() { season_ = RunEvent(kLuckyRoll); }

    // Moves the server's clock an hour into the next week in which the event runs (this one when it
    // runs now), and answers that season, which the records then name.
    int64_t RunEvent(int32_t eventType) {
        const engine::DateTime at = engine::DateTime::FromUnixSeconds(
            FirstEventWeekStart(eventType, engine::DateTime::SystemUtcNow()).value() + 3600);
        SetClock(at);
        now_ = at;
        return season_ = LatestEventSeason(eventType, at).value();
    }

    engine::Json Win(const char* itemId, int64_t count) {
        engine::Json record = engine::Json::Parse(
            R"({"level":12,"profile_border":1,"profile_icon":2,"applied_pass_type":0,"select_count":200,
                "nick_name":"Impostor"})");
        record["season_number"] = season_;
        engine::Json reward = engine::Json::MakeObject();
        reward["item_id"] = itemId;
        reward["item_count"] = count;
        record["rewardItem"] = std::move(reward);
        return record;
    }
    engine::Json List(const std::string& path, int64_t season, int64_t count) {
        engine::Json body = engine::Json::MakeObject();
        body["season_number"] = season;
        body["count"] = count;
        return Ciphered(path, body, token_);
    }

    int64_t season_ = 1;
    engine::DateTime now_;
};

TEST_F(WinListsTest, ARecordIsRefusedUnlessWhole) {
    struct Case {
        const char* what;
        const char* key;
        int64_t value;
    };
    const Case cases[] = {
        {"a season below 1", "season_number", 0},
        {"a season that has ended", "season_number", season_ - 1},
        {"a season to come", "season_number", season_ + 1},
        {"a negative select count", "select_count", -1},
        {"a level below 1", "level", -3},
        {"a level past the level table", "level", 100000},
        {"an icon there is not", "profile_icon", 999},
        {"a frame there is not", "profile_border", -1},
        {"a pass there is not", "applied_pass_type", 5},
    };
    for (const Case& c : cases) {
        engine::Json record = Win("marine_transcend_a", 1);
        record[c.key] = c.value;
        EXPECT_TRUE(Ciphered("/luckyroll/record", record, token_)["hasError"].AsBool()) << c.what;
    }
    EXPECT_TRUE(Ciphered("/luckyroll/record", Win("NoSuchCurrency", 1), token_)["hasError"].AsBool());
    EXPECT_TRUE(Ciphered("/luckyroll/record", Win("Gem", 0), token_)["hasError"].AsBool());
    EXPECT_TRUE(Ciphered("/luckyroll/record", Win("Gem", INT64_MAX), token_)["hasError"].AsBool());
    EXPECT_TRUE(Ciphered("/luckyroll/record", Win("Gem", 100000), token_)["hasError"].AsBool());
    EXPECT_FALSE(Ciphered("/luckyroll/record", Win("Gem", 99999), token_)["hasError"].AsBool())
        << "the largest prize the events pay";
    season_ = RunEvent(9);
    engine::Json capsule = Win("marine_transcend_a", 1);
    EXPECT_TRUE(Ciphered("/luckycapsule/record", capsule, token_)["hasError"].AsBool())
        << "the capsule's record also counts the spins since its last jackpot";
    capsule["spins_since_last_jackpot"] = 37;
    EXPECT_FALSE(Ciphered("/luckycapsule/record", capsule, token_)["hasError"].AsBool());
}

TEST_F(WinListsTest, TheFirstReadSeedsRivalsAndARecordComesFirstUnderTheSessionsName) {
    engine::Json first = List("/luckyroll/getRank", season_, 10);
    ASSERT_FALSE(first["hasError"].AsBool());
    ASSERT_EQ(first["data"].size(), 3u) << "three rivals' wins seed a season";
    EXPECT_EQ(List("/luckyroll/getRank", season_, 10)["data"].Dump(), first["data"].Dump()) << "seeded once";
    for (const engine::Json& row : first["data"].AsArray())
        EXPECT_EQ(row["createdAt"].AsString().back(), 'Z') << "times carry their zone";

    engine::Json reply = Ciphered("/luckyroll/record", Win("marine_transcend_b", 1), token_);
    ASSERT_FALSE(reply["hasError"].AsBool()) << reply.Dump();
    ASSERT_EQ(reply["data"].size(), 4u);
    EXPECT_NE(reply["data"][0]["nick_name"].AsString(), "Impostor") << "the name comes from the account";
    EXPECT_EQ(reply["data"][0]["rewardItem"]["item_id"].AsString(), "marine_transcend_b");

    EXPECT_EQ(List("/luckyroll/getRank", season_, 0)["data"].size(), 1u) << "a count below 1 reads 1";
    const int64_t secondEdition = LatestEventSeason(kLuckyRoll2, now_).value_or(1);
    EXPECT_EQ(List("/luckyshot/getRank", secondEdition, 10)["data"].size(), 3u)
        << "the second edition keeps a list of its own";
    EXPECT_EQ(List("/luckyroll/getRank", season_ + 5, 10)["data"].size(), 0u) << "a season to come is empty";
    EXPECT_EQ(List("/luckyroll/getRank", 0, 10)["data"].size(), 0u);
}

// The minion board and the pyramid post their wins to lists of their own.
TEST_F(WinListsTest, EachEventKeepsItsOwnList) {
    RunEvent(kLuckyMinion);
    engine::Json minion = Ciphered("/luckyminion/record", Win("MinionPiece_2102", 20), token_);
    ASSERT_FALSE(minion["hasError"].AsBool()) << minion.Dump();
    ASSERT_EQ(minion["data"].size(), 4u) << "three rivals and the win";
    EXPECT_EQ(minion["data"][0]["rewardItem"]["item_id"].AsString(), "MinionPiece_2102");
    RunEvent(kBurgerPyramid);
    engine::Json pyramid = Ciphered("/burgerpyramid/record", Win("skinbox_unit_4", 1), token_);
    ASSERT_FALSE(pyramid["hasError"].AsBool()) << pyramid.Dump();
    EXPECT_EQ(pyramid["data"].size(), 4u) << "not the minion board's list";
    EXPECT_EQ(pyramid["data"][0]["rewardItem"]["item_id"].AsString(), "skinbox_unit_4");
    EXPECT_TRUE(Ciphered("/burgerpyramid/record", Win("", 1), token_)["hasError"].AsBool());
}

// The golden Dozedove names its prize by the currency's number; a number no currency has, or a
// name, is refused, and the seeded rivals' prizes are numbers too.
TEST_F(WinListsTest, TheDozedoveListNamesPrizesByNumber) {
    RunEvent(kDozedove);
    const std::string skinBox = "1056";  // skinbox_marine_5
    engine::Json win = Ciphered("/luckydraw/record", Win(skinBox.c_str(), 1), token_);
    ASSERT_FALSE(win["hasError"].AsBool()) << win.Dump();
    ASSERT_EQ(win["data"].size(), 4u);
    EXPECT_EQ(win["data"][0]["rewardItem"]["item_id"].AsString(), skinBox);
    for (const engine::Json& row : win["data"].AsArray()) {
        const std::string id = row["rewardItem"]["item_id"].AsString();
        EXPECT_TRUE(!id.empty() && std::all_of(id.begin(), id.end(), ::isdigit)) << id;
    }
    EXPECT_TRUE(Ciphered("/luckydraw/record", Win("999999", 1), token_)["hasError"].AsBool());
    EXPECT_TRUE(Ciphered("/luckydraw/record", Win("skinbox_marine_5", 1), token_)["hasError"].AsBool());
}

// The development tool's rival wins keep any reward as given and their age; an event without a
// running season takes none.
TEST_F(WinListsTest, RivalWinsKeepTheirRewardAndAge) {
    LocalDatabase& db = server_.Database();
    const engine::DateTime now = now_;
    std::optional<std::string> error;
    db.Transaction([&] { error = AddRivalWins(db, "luckyroll", "1163", 5, 90, 2, now); });
    ASSERT_FALSE(error) << *error;
    db.Transaction([&] { error = AddRivalWins(db, "luckyroll", "NoSuchPrize", 1, 30, 1, now); });
    ASSERT_FALSE(error) << *error;
    engine::Json list = List("/luckyroll/getRank", season_, 10);
    ASSERT_EQ(list["data"].size(), 6u) << "three wins and the season's three seeded rivals";
    // By age: a rival's seeded win of 7 minutes, then 30 and 90 minutes.
    EXPECT_EQ(list["data"][1]["rewardItem"]["item_id"].AsString(), "NoSuchPrize");
    EXPECT_EQ(list["data"][2]["rewardItem"]["item_id"].AsString(), "1163");
    EXPECT_EQ(list["data"][2]["rewardItem"]["item_count"].AsInt(), 5);
    db.Transaction([&] { error = AddRivalWins(db, "nosuchlist", "Gem", 1, 1, 1, now); });
    EXPECT_TRUE(error);
}

// One account keeps its newest five wins in a season's list: sixty records at once no longer push
// every other player off its fifty rows.
TEST_F(WinListsTest, OneAccountKeepsItsNewestFiveWins) {
    List("/luckyroll/getRank", season_, 10);  // the season's three rivals
    for (int i = 0; i < 60; ++i) {
        engine::Json win = Win("Gem", 1 + i);
        ASSERT_FALSE(Ciphered("/luckyroll/record", win, token_)["hasError"].AsBool()) << i;
    }
    const engine::Json list = List("/luckyroll/getRank", season_, 50)["data"];
    ASSERT_EQ(list.size(), 8u) << "five of the account's wins and the three rivals'";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list[i]["rewardItem"]["item_count"].AsInt(), 60 - i) << "the newest";
    const std::string other = GuestToken("device-2");
    ASSERT_FALSE(Ciphered("/luckyroll/record", Win("Gem", 7), other)["hasError"].AsBool());
    EXPECT_EQ(List("/luckyroll/getRank", season_, 50)["data"].size(), 9u)
        << "another account's win joins them";
}

}  // namespace
}  // namespace cb::local
