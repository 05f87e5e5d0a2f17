// The HalfAnniversary kill count of the local server: editions of 28 days from the clock, running
// 21; kills taken only while one runs and only from the session's account, summed over every
// account with the seeded players' share; the final reward recorded once the goal is reached; and
// the edition's list of found targets.
#include "localserver/local_client.h"

namespace cb::local {
namespace {

// Midnight UTC of 2024-01-01 in Unix seconds. Editions are counted from here: the edition 40
// cycles later begins at this moment plus 40 * 28 days.
constexpr int64_t kEpoch = 1704067200;
constexpr int64_t kDay = 86400;

class HalfAnniversaryServerTest : public testing::LocalClientTest {
protected:
    // Day `day` of the edition that begins `cycles` editions after 2024-01-01.
    void AtDay(int64_t cycles, int64_t day) {
        // The extra hour keeps the clock clear of midnight, since SetClock sends a whole number of
        // seconds and time passes between requests. AtDay(40, 3) lands 40 * 28 + 3 = 1123 days and
        // one hour after kEpoch.
        SetClock(engine::DateTime::FromUnixSeconds(kEpoch + (cycles * 28 + day) * kDay + 3600));
    }
    engine::Json Find(const std::string& token) {
        return Ciphered("/globalKillCountEvent/find", engine::Json::MakeObject(), token);
    }
    // The count goes out as given, so that a test can also send zero or more than a batch may
    // count.
    engine::Json Add(int64_t kills, const std::string& token) {
        engine::Json body = engine::Json::MakeObject();
        body["kill_count"] = kills;
        return Ciphered("/globalKillCountEvent/addKillCount", body, token);
    }
    engine::Json Claim(const std::string& token) {
        return Ciphered("/globalKillCountEvent/claimReward", engine::Json::MakeObject(), token);
    }
    // The control path is asked without a token. A failed assertion here ends only this helper;
    // the calling test runs on.
    void Control(const char* key, int64_t value) {
        engine::Json control = engine::Json::MakeObject();
        control["key"] = key;
        control["value"] = value;
        ASSERT_FALSE(Ciphered("/dev/control", control, "")["hasError"].AsBool());
    }
};

TEST_F(HalfAnniversaryServerTest, TheEditionFollowsTheClock) {
    AtDay(40, 3);
    engine::Json data = Find(token_)["data"];
    EXPECT_TRUE(data["active"].AsBool());
    // The number in the id starts at one, so the edition 40 cycles after the first is ha_41.
    EXPECT_EQ(data["event_id"].AsString(), "ha_41");
    const auto start = engine::DateTime::ParseIso(data["event_start_date"].AsString());
    const auto end = engine::DateTime::ParseIso(data["event_expired_time"].AsString());
    // Both texts must have parsed before the lines below dereference them.
    ASSERT_TRUE(start && end);
    EXPECT_EQ(start->ToUnixSeconds(), kEpoch + 40 * 28 * kDay);
    EXPECT_EQ(end->ToUnixSeconds() - start->ToUnixSeconds(), 21 * kDay);
    EXPECT_EQ(data["event_expired_time"].AsString().back(), 'Z');
    EXPECT_EQ(data["goal_kill_count"].AsInt(), 1000000);
    EXPECT_GT(data["total_kill_count"].AsInt(), 0) << "the seeded players have been killing";

    // An edition runs on days 0 to 20 and rests on days 21 to 27, so day 22 lies in the break.
    AtDay(40, 22);
    data = Find(token_)["data"];
    EXPECT_FALSE(data["active"].AsBool()) << "the week between editions";
    EXPECT_EQ(data["event_id"].AsString(), "ha_41") << "with the last edition's fields";
    EXPECT_GE(data["total_kill_count"].AsInt(), 600000);
    EXPECT_TRUE(Add(5, token_)["hasError"].AsBool());

    // The clock still stands in the break, so only this control can make the edition active.
    Control("haActive", 1);
    EXPECT_TRUE(Find(token_)["data"]["active"].AsBool());
    Control("haEditionOffset", 1);
    EXPECT_EQ(Find(token_)["data"]["event_id"].AsString(), "ha_42") << "a new edition started now";
}

TEST_F(HalfAnniversaryServerTest, KillsAddUpOverAccountsAndStayTheirOwn) {
    AtDay(40, 0);
    // The seeded players' kills are in the total already, so the test compares against a reading
    // taken first and not against a fixed number.
    const int64_t before = Find(token_)["data"]["total_kill_count"].AsInt();
    EXPECT_TRUE(Add(0, token_)["hasError"].AsBool());
    engine::Json reply = Add(40, token_);
    ASSERT_FALSE(reply["hasError"].AsBool()) << reply.Dump();
    EXPECT_EQ(reply["data"]["my_kill_count"].AsInt(), 40);
    const std::string other = GuestToken("device-2");
    reply = Add(250000, other);
    ASSERT_FALSE(reply["hasError"].AsBool());
    EXPECT_EQ(reply["data"]["my_kill_count"].AsInt(), 100000) << "a batch counts at most 100,000";
    const engine::Json mine = Find(token_)["data"];
    EXPECT_EQ(mine["my_kill_count"].AsInt(), 40);
    // The two batches add 40 + 100,000 = 100,040. The bound is a lower one because the seeded
    // players' share may have grown between the two readings.
    EXPECT_GE(mine["total_kill_count"].AsInt(), before + 100040);
}

TEST_F(HalfAnniversaryServerTest, TheFinalRewardWaitsForTheGoal) {
    AtDay(40, 1);
    EXPECT_TRUE(Claim(token_)["hasError"].AsBool());
    EXPECT_FALSE(Find(token_)["data"]["my_received_reward"].AsBool());
    // The extra kills equal the whole goal of 1,000,000, so the goal is reached whatever the
    // seeded players have added by day 1.
    Control("haExtraKills", 1000000);
    ASSERT_FALSE(Claim(token_)["hasError"].AsBool());
    ASSERT_FALSE(Claim(token_)["hasError"].AsBool()) << "asking again changes nothing";
    EXPECT_TRUE(Find(token_)["data"]["my_received_reward"].AsBool());
    // The goal is common to all accounts but the received mark is not: a new account still has its
    // reward to claim.
    EXPECT_FALSE(Find(GuestToken("device-3"))["data"]["my_received_reward"].AsBool());
}

// The draw list of the running edition: an item as a currency's number or name, kept as the
// number's text; the nickname is the account's; three rivals' draws seed the edition's list.
TEST_F(HalfAnniversaryServerTest, FoundTargetsGoToTheEditionsList) {
    AtDay(40, 2);
    // Sends one draw as the fixture's account. The item is a Json value and not a string, so that
    // the same helper can send a currency by number or by name.
    auto record = [this](engine::Json item, int64_t count) {
        engine::Json body = engine::Json::MakeObject();
        for (const char* key : {"level", "profile_border", "profile_icon", "applied_pass_type"})
            body[key] = 3;
        body["select_count"] = 4;
        engine::Json reward = engine::Json::MakeObject();
        reward["item_id"] = std::move(item);
        reward["item_count"] = count;
        body["rewardItem"] = std::move(reward);
        return Ciphered("/globalkillcountdraw/record", body, token_);
    };
    // The braces around int64_t make the id travel as a number; the named item further down
    // travels as text.
    EXPECT_TRUE(record(engine::Json(int64_t{999999}), 1)["hasError"].AsBool()) << "no such currency";
    EXPECT_TRUE(record(engine::Json(int64_t{1364}), 0)["hasError"].AsBool());
    engine::Json reply = record(engine::Json(int64_t{1364}), 1);
    ASSERT_FALSE(reply["hasError"].AsBool()) << reply.Dump();
    ASSERT_FALSE(record(engine::Json("weapon_mythic_event_a"), 2)["hasError"].AsBool());
    engine::Json body = engine::Json::MakeObject();
    // Far more than the list holds, so every row comes back.
    body["count"] = 500;
    const engine::Json rows = Ciphered("/globalkillcountdraw/getRank", body, token_)["data"];
    ASSERT_EQ(rows.AsArray().size(), 5u) << "two draws and three rivals'";
    // The newest draw comes first: the item sent by name was recorded last and reads back as the
    // text of its number, 1367, while the earlier 1364 follows it.
    EXPECT_EQ(rows[0]["rewardItem"]["item_id"].AsString(), "1367");
    EXPECT_EQ(rows[1]["rewardItem"]["item_id"].AsString(), "1364");
    EXPECT_FALSE(rows[0]["nick_name"].AsString().empty());
    EXPECT_EQ(rows[0]["createdAt"].AsString().back(), 'Z');
    // A count of zero is neither refused nor answered with an empty list; it gives one row.
    body["count"] = 0;
    EXPECT_EQ(Ciphered("/globalkillcountdraw/getRank", body, token_)["data"].AsArray().size(), 1u);
}

}  // namespace
}  // namespace cb::local
