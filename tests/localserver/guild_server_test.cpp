#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/data/sv_crypt.h"
#include "engine/records/json.h"
#include "localserver/families/guild_bots.h"
#include "localserver/families/stored_wallet.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_server.h"

namespace cb::local {
namespace {

constexpr const char* kKey = "T3stKey-16chars!";

// Two players of one local server, the first of whom seeds the bot guilds.
class GuildServerTest : public ::testing::Test {
protected:
    GuildServerTest() {
        first_ = SignIn("device-1");
        second_ = SignIn("device-2");
    }

    std::string SignIn(const std::string& device) {
        std::string body = R"({"platform_type":"GUEST","platform_data":")" + device + R"("})";
        LocalReply reply =
            server_.Answer("/v1/account/createAccountOrLogin", "", SVCrypt::AESEncrypt256(body, kKey, 16));
        const engine::Json user =
            engine::Json::Parse(SVCrypt::AESDecrypt256(reply.text, kKey, 16))["data"]["userData"];
        gamerIds_[user["access_token"].AsString()] = user["gamerId"].AsString();
        return user["access_token"].AsString();
    }
    engine::Json Call(const std::string& token, const std::string& path, const std::string& body = "{}") {
        const bool plain = path == "/guild/chat/getChatList";
        LocalReply reply = server_.Answer("/v1" + path, "Bearer " + token,
                                          plain ? body : SVCrypt::AESEncrypt256(body, kKey, 16));
        EXPECT_EQ(reply.status, 200) << path;
        return engine::Json::Parse(plain ? reply.text : SVCrypt::AESDecrypt256(reply.text, kKey, 16));
    }
    engine::Json Data(const std::string& token, const std::string& path, const std::string& body = "{}") {
        engine::Json envelope = Call(token, path, body);
        EXPECT_FALSE(envelope["hasError"].AsBool()) << path << " " << envelope.Dump();
        return envelope["data"];
    }
    int64_t Code(const std::string& token, const std::string& path, const std::string& body = "{}") {
        engine::Json envelope = Call(token, path, body);
        EXPECT_TRUE(envelope["hasError"].AsBool()) << path;
        EXPECT_EQ(envelope["localizeKey"].AsString().empty(), false) << path;
        return envelope["code"].AsInt();
    }
    int64_t GuildIdx(const std::string& name) {
        return Data(first_, "/guild/searchGuild", R"({"keyword":")" + name + R"("})")["guild"]["guild_idx"]
            .AsInt();
    }
    // The wallet the game has stored, which lists its gems twice (as its load reads them), and the
    // gift boxes (1303 to 1305) by number only: the server takes founding, renaming, a new flag, a
    // gem donation and a sent box from it.
    void StoreGems(const std::string& token, int64_t gems, int64_t epicBoxes = 0) {
        engine::Json wallet = engine::Json::Parse(R"({"gold":70,"additionalCurrencies":[{"currencyType":1,)"
                                                  R"("amount":70},{"currencyType":2,"amount":0},)"
                                                  R"({"currencyType":1303,"amount":0}]})");
        wallet["gem"] = gems;
        wallet["additionalCurrencies"][1]["amount"] = gems;
        wallet["additionalCurrencies"][2]["amount"] = epicBoxes;
        SaveWallet(token, wallet);
    }
    void SaveWallet(const std::string& token, const engine::Json& wallet) {
        engine::Json body = engine::Json::MakeObject();
        body["key"] = "currency";
        body["data"] = wallet.Dump();
        EXPECT_EQ(server_.Answer("/v1/gameData/save", "Bearer " + token, body.Dump()).status, 200);
    }
    engine::Json StoredWallet(const std::string& token) {
        LocalReply reply = server_.Answer("/v1/gameData/load", "Bearer " + token, R"({"key":"currency"})");
        return engine::Json::Parse(reply.text)["data"]["data"];
    }
    // A wallet that pays for anything the guild sells: gold and gems that the game saves, and guild
    // coins (1306), which only the server pays and so are set as an operator sets them.
    void StoreRichWallet(const std::string& token) {
        engine::Json wallet = engine::Json::Parse(
            R"({"gold":1000000,"gem":1000000,"additionalCurrencies":[{"currencyType":1,"amount":1000000},)"
            R"({"currencyType":2,"amount":1000000}]})");
        SaveWallet(token, wallet);
        SetCoins(token, 1000000);
    }
    void SetCoins(const std::string& token, int64_t coins) {
        LocalDatabase& db = server_.Database();
        db.Transaction([&] {
            SetStoredCurrency(db, gamerIds_.at(token), kGuildCoins, coins, engine::DateTime::SystemUtcNow());
        });
    }
    int64_t StoredGems(const std::string& token) {
        engine::Json wallet = StoredWallet(token);
        EXPECT_EQ(wallet["additionalCurrencies"][1]["amount"].AsInt(), wallet["gem"].AsInt());
        EXPECT_EQ(wallet["additionalCurrencies"][0]["amount"].AsInt(), 70) << "gold untouched";
        return wallet["gem"].AsInt();
    }
    // The guild coins (1306) the stored wallet lists; 0 without an entry.
    int64_t StoredCoins(const std::string& token) {
        const engine::Json wallet = StoredWallet(token);
        for (const engine::Json& entry : wallet["additionalCurrencies"].AsArray())
            if (entry["currencyType"].AsInt() == 1306) return entry["amount"].AsInt();
        return 0;
    }
    void MoveClock(int64_t seconds) {
        server_.Database().Transaction(
            [&] { LocalControls::SetInt(server_.Database(), LocalControls::kClockOffsetSeconds, seconds); });
    }

    LocalServer server_{LocalServerOptions{.encryptKey = kKey, .idSeed = 3}};
    std::map<std::string, std::string> gamerIds_;  // by access token
    std::string first_, second_;
};

TEST_F(GuildServerTest, APlayerOutsideAGuildIsRefusedNotJoinedAndFindsTheSeededGuilds) {
    EXPECT_TRUE(Data(first_, "/guild/getMyGuild")["guild"].IsNull());
    EXPECT_FALSE(Data(first_, "/guild/getMainRedDot")["has_guild"].AsBool());
    engine::Json refused = Call(first_, "/guild/donation/getDailyDonation");
    EXPECT_EQ(refused["code"].AsInt(), 7003);
    EXPECT_EQ(refused["message"].AsString(), "GUILD_NOT_JOINED");
    EXPECT_EQ(refused["localizeKey"].AsString(), "server_error_7003");

    engine::Json list = Data(first_, "/guild/listServerGuilds")["guilds"];
    EXPECT_EQ(list.size(), 10u);
    for (const engine::Json& guild : list.AsArray())
        EXPECT_LT(guild["members"].size(), static_cast<size_t>(guild["max_member_count"].AsInt()));
    EXPECT_EQ(Data(first_, "/guild/searchGuild", R"({"keyword":"IRONCLAD"})")["guild"]["guild_level"].AsInt(),
              5);
    EXPECT_EQ(Data(first_, "/guild/searchGuild", R"({"keyword":"night"})")["guild"]["guild_name"].AsString(),
              "Nightwatch");
    // The keyword's own wildcards match only themselves.
    EXPECT_TRUE(Data(first_, "/guild/searchGuild", R"({"keyword":"%"})")["guild"].IsNull());
    EXPECT_TRUE(Data(first_, "/guild/searchGuild", R"({"keyword":"_"})")["guild"].IsNull());
    EXPECT_EQ(
        Code(first_, "/guild/joinGuild", R"({"guild_idx":)" + std::to_string(GuildIdx("Full House")) + "}"),
        7006);
}

TEST_F(GuildServerTest, CreationChecksTheNameAndOneGuildAPlayer) {
    const std::string create =
        R"({"guild_name":"%s","guild_notice":"hi","guild_icon":2,"join_type":"APPROVAL"})";
    auto named = [&](const std::string& name) {
        std::string body = create;
        return body.replace(body.find("%s"), 2, name);
    };
    struct Case {
        const char* name;
        int64_t code;
    };
    StoreGems(first_, 599);
    for (const Case& c :
         {Case{"a", 7007}, Case{"toolongname", 7007}, Case{"bad name", 7007}, Case{"IRONCLAD", 7008}})
        EXPECT_EQ(Code(first_, "/guild/createGuild", named(c.name)), c.code) << c.name;
    EXPECT_EQ(StoredGems(first_), 599) << "a refused founding costs nothing";
    engine::Json founded = Data(first_, "/guild/createGuild", named("Mine01"));
    engine::Json guild = founded["guild"];
    EXPECT_EQ(founded["updatedUserCurrencyData"]["gem"].AsInt(), 399);
    EXPECT_GE(guild["guild_idx"].AsInt(), 1001);
    EXPECT_EQ(guild["leader_gamer_id"].AsString(), guild["members"][0]["gamerId"].AsString());
    EXPECT_EQ(guild["join_type"].AsString(), "APPROVAL");
    EXPECT_EQ(Code(first_, "/guild/createGuild", named("Mine02")), 7004);
    EXPECT_EQ(StoredGems(first_), 399) << "founding costs 200 gems, taken once";

    // Renaming costs 200 and a new flag 100, each taken from the stored wallet once; asking again
    // for what the guild already has (a retry after a lost reply) costs nothing; short is refused.
    auto paid = [&](const std::string& path, const std::string& body) {
        return Data(first_, path, body)["updatedUserCurrencyData"]["gem"].AsInt();
    };
    EXPECT_EQ(paid("/guild/management/updateGuildName", R"({"new_name":"Mine03"})"), 199);
    EXPECT_EQ(paid("/guild/management/updateGuildName", R"({"new_name":"Mine03"})"), 199);
    EXPECT_EQ(paid("/guild/management/updateGuildIcon", R"({"guild_icon":2})"), 199) << "its flag already";
    EXPECT_EQ(paid("/guild/management/updateGuildIcon", R"({"guild_icon":5})"), 99);
    EXPECT_EQ(Code(first_, "/guild/management/updateGuildName", R"({"new_name":"Mine04"})"), 7014);
    EXPECT_EQ(Code(first_, "/guild/management/updateGuildIcon", R"({"guild_icon":6})"), 7014);
    engine::Json kept = Data(first_, "/guild/getMyGuild")["guild"];
    EXPECT_EQ(kept["guild_name"].AsString(), "Mine03");
    EXPECT_EQ(kept["guild_icon"].AsInt(), 5);
    EXPECT_EQ(StoredGems(first_), 99);

    // The other player asks, is let in by the leader, may not rename, and is made sub-leader.
    const std::string join = R"({"guild_idx":)" + std::to_string(guild["guild_idx"].AsInt()) + "}";
    EXPECT_TRUE(Data(second_, "/guild/joinGuild", join)["pending"].AsBool());
    EXPECT_EQ(Code(second_, "/guild/joinGuild", join), 7010);
    const std::string secondId =
        Data(first_, "/guild/management/listJoinRequests")["requests"][0]["gamerId"].AsString();
    Data(first_, "/guild/management/acceptJoinRequest", R"({"target_gamer_id":")" + secondId + R"("})");
    EXPECT_EQ(Code(second_, "/guild/management/updateGuildName", R"({"new_name":"Theirs"})"), 7005);
    Data(first_, "/guild/management/setMemberRank",
         R"({"target_gamer_id":")" + secondId + R"(","new_rank":"SUB_LEADER"})");
    EXPECT_EQ(Code(second_, "/guild/management/kickMember", R"({"target_gamer_id":"nobody"})"), 7013);
    // The leader leaves: the sub-leader leads; the last one's leave disbands.
    EXPECT_FALSE(Data(first_, "/guild/leaveGuild")["disbanded"].AsBool());
    EXPECT_EQ(Data(second_, "/guild/getMyGuild")["guild"]["leader_gamer_id"].AsString(), secondId);
    EXPECT_TRUE(Data(second_, "/guild/leaveGuild")["disbanded"].AsBool());
}

// A retry after a lost reply finds the deed done: the removal, the acceptance and the rejection are
// answered as they were, but a member who left on his own is no member to remove.
TEST_F(GuildServerTest, AKickOrADecisionRetriedIsAnsweredAsTheFirstWas) {
    StoreGems(first_, 200);
    const engine::Json guild =
        Data(first_, "/guild/createGuild",
             R"({"guild_name":"Mine05","guild_icon":1,"join_type":"APPROVAL"})")["guild"];
    const std::string join = R"({"guild_idx":)" + std::to_string(guild["guild_idx"].AsInt()) + "}";
    const std::string third = SignIn("device-3");
    auto applicant = [&](const std::string& token) {
        Data(token, "/guild/joinGuild", join);
        engine::Json requests = Data(first_, "/guild/management/listJoinRequests")["requests"];
        return requests[requests.size() - 1]["gamerId"].AsString();
    };
    auto target = [](const std::string& id) { return R"({"target_gamer_id":")" + id + R"("})"; };
    const std::string secondId = applicant(second_), thirdId = applicant(third);
    for (int attempt = 0; attempt < 2; ++attempt) {
        engine::Json accepted = Data(first_, "/guild/management/acceptJoinRequest", target(secondId));
        EXPECT_EQ(accepted["accepted_gamer_id"].AsString(), secondId);
        EXPECT_EQ(accepted["guild"]["members"].size(), 2u);
        Data(first_, "/guild/management/rejectJoinRequest", target(thirdId));
    }
    EXPECT_EQ(Code(first_, "/guild/management/rejectJoinRequest", target("nobody")), 7001);
    EXPECT_EQ(Code(first_, "/guild/management/acceptJoinRequest", target(thirdId)), 7001);
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(Data(first_, "/guild/management/kickMember", target(secondId))["guild"]["members"].size(),
                  1u);
    EXPECT_TRUE(Data(second_, "/guild/getMyGuild")["guild"].IsNull());
    applicant(second_);
    Data(first_, "/guild/management/acceptJoinRequest", target(secondId));
    Data(second_, "/guild/leaveGuild");
    EXPECT_EQ(Code(first_, "/guild/management/kickMember", target(secondId)), 7013);
}

TEST_F(GuildServerTest, DonationsFollowTheirOrderAndLevelTheGuild) {
    Data(first_, "/guild/joinGuild", R"({"guild_idx":)" + std::to_string(GuildIdx("Ironclad")) + "}");
    EXPECT_EQ(Code(first_, "/guild/donation/donate", R"({"donate_type":"AD"})"), 7041);
    engine::Json free = Data(first_, "/guild/donation/donate", R"({"donate_type":"FREE"})");
    // The first row's contribution, with the level's bonus of 10 percent.
    EXPECT_EQ(free["contributionGained"].AsInt(), 22);
    EXPECT_EQ(free["currencyGained"].AsInt(), 50);
    EXPECT_EQ(Code(first_, "/guild/donation/donate", R"({"donate_type":"FREE"})"), 7041);
    Data(first_, "/guild/donation/donate", R"({"donate_type":"AD"})");
    EXPECT_EQ(Code(first_, "/guild/donation/donate", R"({"donate_type":"AD"})"), 7041);
    StoreGems(first_, 300);
    Data(first_, "/guild/donation/donate", R"({"donate_type":"GEM"})");
    Data(first_, "/guild/donation/donate", R"({"donate_type":"GEM"})");
    Data(first_, "/guild/donation/donate", R"({"donate_type":"GEM"})");
    EXPECT_EQ(Code(first_, "/guild/donation/donate", R"({"donate_type":"GEM"})"), 7040);
    EXPECT_EQ(Data(first_, "/guild/donation/getDailyDonation")["donation_count"].AsInt(), 5);
    // The donations count for the donation quest, which the server alone counts.
    engine::Json quests = Data(first_, "/guild/quest/status")["quests"];
    bool counted = false;
    for (const engine::Json& quest : quests.AsArray()) counted = counted || quest["completed"].AsBool();
    EXPECT_TRUE(counted);
    EXPECT_TRUE(Data(first_, "/guild/getMainRedDot")["quest_mission"].AsBool());
}

// A gem donation, a sent gift box and the discounted product are paid from the wallet the server
// holds, not the one the client claims: without enough, nothing is paid or given.
TEST_F(GuildServerTest, WhatTheGuildSellsIsPaidFromTheStoredWallet) {
    Data(first_, "/guild/joinGuild", R"({"guild_idx":)" + std::to_string(GuildIdx("Ironclad")) + "}");
    Data(first_, "/guild/donation/donate", R"({"donate_type":"FREE"})");
    Data(first_, "/guild/donation/donate", R"({"donate_type":"AD"})");
    EXPECT_EQ(Code(first_, "/guild/donation/donate", R"({"donate_type":"GEM"})"), 7014) << "no wallet stored";
    StoreGems(first_, 150, 1);
    Data(first_, "/guild/donation/donate", R"({"donate_type":"GEM"})");
    EXPECT_EQ(StoredGems(first_), 50);
    EXPECT_EQ(Code(first_, "/guild/donation/donate", R"({"donate_type":"GEM"})"), 7014);
    EXPECT_EQ(StoredGems(first_), 50);
    EXPECT_EQ(Data(first_, "/guild/donation/getDailyDonation")["donation_count"].AsInt(), 3);

    EXPECT_EQ(Code(first_, "/guild/chat/sendGift", R"({"grade":1})"), 7035) << "no box of that grade";
    Data(first_, "/guild/chat/sendGift", R"({"grade":0})");
    EXPECT_EQ(StoredWallet(first_)["additionalCurrencies"][2]["amount"].AsInt(), 0);
    EXPECT_EQ(Code(first_, "/guild/chat/sendGift", R"({"grade":0})"), 7035) << "the one box is sent";

    // The day's discounted product is paid from it too.
    Data(first_, "/guild/discount/participate");
    EXPECT_EQ(Code(first_, "/guild/discount/purchase"), 7014) << "50 gems do not buy it";
    StoreRichWallet(first_);
    const int64_t price = Data(first_, "/guild/discount/purchase")["applied_price"].AsInt();
    EXPECT_EQ(StoredWallet(first_)["gem"].AsInt(), 1000000 - price);
}

// The guild coins the guild pays are added to the stored wallet as they are paid, and the shop takes
// its price from there: a wallet without them buys nothing. The game's saves cannot change them: a
// game that never heard a donation's answer (its retry declined) saved its wallet without the coins,
// and they were lost; a forged one could save coins it was never paid.
TEST_F(GuildServerTest, TheShopIsPaidInTheGuildCoinsTheStoredWalletHolds) {
    Data(first_, "/guild/joinGuild",
         R"({"guild_idx":)" + std::to_string(GuildIdx("Ironclad")) + R"(,"level":40})");
    StoreGems(first_, 0);
    const std::string buy = R"({"itemID":1001,"quantity":1})";
    EXPECT_EQ(Code(first_, "/guild/shop/buyShopItem", buy), 7015) << "no guild coins stored";

    const int64_t donated =
        Data(first_, "/guild/donation/donate", R"({"donate_type":"FREE"})")["currencyGained"].AsInt();
    ASSERT_GT(donated, 0);
    EXPECT_EQ(StoredCoins(first_), donated) << "a donation's coins";
    const int64_t touched = Data(first_, "/guild/discount/participate")["touchRewardAmount"].AsInt();
    EXPECT_EQ(StoredCoins(first_), donated + touched) << "the discount's touch reward";

    StoreGems(first_, 7);
    EXPECT_EQ(StoredCoins(first_), donated + touched) << "a save without the coins";
    EXPECT_EQ(StoredGems(first_), 7) << "the rest of the wallet is the game's";
    SaveWallet(first_, engine::Json::Parse(R"({"gold":70,"gem":7,"additionalCurrencies":[{"currencyType":1,)"
                                           R"("amount":70},{"currencyType":1306,"amount":1000000}]})"));
    EXPECT_EQ(StoredCoins(first_), donated + touched) << "a save claiming a million";

    SetCoins(first_, 1000000);
    const int64_t price = Data(first_, "/guild/shop/buyShopItem", buy)["costAmount"].AsInt();
    ASSERT_GT(price, 0);
    EXPECT_EQ(StoredCoins(first_), 1000000 - price);
}

// A leader who withdraws his account hands the lead on as one who leaves does: nobody could have
// managed the guild again.
TEST_F(GuildServerTest, ALeaderWhoWithdrawsHandsTheLeadOn) {
    StoreGems(first_, 500);
    const engine::Json created =
        Data(first_, "/guild/createGuild",
             R"({"guild_name":"Keepers","guild_notice":"hi","guild_icon":2,"join_type":"FREE"})");
    const int64_t guildIdx = created["guild"]["guild_idx"].AsInt();
    Data(second_, "/guild/joinGuild", R"({"guild_idx":)" + std::to_string(guildIdx) + "}");
    const std::string leader = created["guild"]["leader_gamer_id"].AsString();
    ASSERT_FALSE(Call(first_, "/account/withdrawAccount")["hasError"].AsBool());

    const engine::Json guild = Data(second_, "/guild/getMyGuild")["guild"];
    EXPECT_NE(guild["leader_gamer_id"].AsString(), leader);
    for (const engine::Json& member : guild["members"].AsArray())
        EXPECT_EQ(member["rank"].AsString(), "LEADER") << "the one member left leads";
    EXPECT_FALSE(
        Call(second_, "/guild/management/updateNotice", R"({"notice":"ours now"})")["hasError"].AsBool());
}

// The discount's touch reward and its purchase come once a day per player: taking part again in
// each guild joined that day paid the reward again.
TEST_F(GuildServerTest, TheDailyDiscountIsOncePerPlayerWhateverGuildHeJoins) {
    StoreRichWallet(first_);
    Data(first_, "/guild/joinGuild", R"({"guild_idx":)" + std::to_string(GuildIdx("Ironclad")) + "}");
    Data(first_, "/guild/discount/participate");
    Data(first_, "/guild/leaveGuild");
    Data(first_, "/guild/joinGuild", R"({"guild_idx":)" + std::to_string(GuildIdx("Emberfall")) + "}");
    const engine::Json today = Data(first_, "/guild/discount/today");
    EXPECT_TRUE(today["participated_today"].AsBool());
    EXPECT_EQ(Code(first_, "/guild/discount/participate"), 7050);
    Data(first_, "/guild/discount/purchase");
    Data(first_, "/guild/leaveGuild");
    Data(first_, "/guild/joinGuild", R"({"guild_idx":)" + std::to_string(GuildIdx("Rustwing")) + "}");
    EXPECT_TRUE(Data(first_, "/guild/discount/today")["purchased_today"].AsBool());
    EXPECT_EQ(Code(first_, "/guild/discount/purchase"), 7050);
}

// A grant asked again under its id, its first reply lost on the way, gets that reply and is not
// made twice: the free donation stays one donation, and its coins reach the player.
TEST_F(GuildServerTest, ADonationRetriedUnderItsIdIsAnsweredAsTheFirstWas) {
    Data(first_, "/guild/joinGuild", R"({"guild_idx":)" + std::to_string(GuildIdx("Ironclad")) + "}");
    const std::string once = R"({"donate_type":"FREE","request_id":"a1"})";
    const engine::Json first = Data(first_, "/guild/donation/donate", once);
    EXPECT_EQ(Data(first_, "/guild/donation/donate", once).Dump(), first.Dump());
    EXPECT_EQ(Data(first_, "/guild/donation/getDailyDonation")["donation_count"].AsInt(), 1);
    EXPECT_EQ(Code(first_, "/guild/donation/donate", R"({"donate_type":"FREE","request_id":"a2"})"), 7041)
        << "a new id is a new donation";
}

// An application or a join whose reply was lost is sent again under its id: it is answered as the
// first was, where a new request finds the player applied or in a guild and is refused.
TEST_F(GuildServerTest, AJoinRetriedUnderItsIdIsAnsweredAsTheFirstWas) {
    const std::string apply =
        R"({"guild_idx":)" + std::to_string(GuildIdx("Nightwatch")) + R"(,"request_id":"j1"})";
    EXPECT_TRUE(Data(first_, "/guild/joinGuild", apply)["pending"].AsBool());
    EXPECT_TRUE(Data(first_, "/guild/joinGuild", apply)["pending"].AsBool());
    EXPECT_EQ(
        Code(first_, "/guild/joinGuild", R"({"guild_idx":)" + std::to_string(GuildIdx("Nightwatch")) + "}"),
        7010);
    const std::string join =
        R"({"guild_idx":)" + std::to_string(GuildIdx("Ironclad")) + R"(,"request_id":"j2"})";
    const engine::Json joined = Data(second_, "/guild/joinGuild", join);
    EXPECT_FALSE(joined["pending"].AsBool());
    EXPECT_EQ(Data(second_, "/guild/joinGuild", join).Dump(), joined.Dump());
    EXPECT_GT(
        Code(second_, "/guild/joinGuild", R"({"guild_idx":)" + std::to_string(GuildIdx("Ironclad")) + "}"), 0)
        << "a new id is a new join";
}

// A chat line whose reply was lost is sent again under its id (as the leader's direct message is):
// it is posted once, and the retry gets the line the first one posted.
TEST_F(GuildServerTest, ALineRetriedUnderItsIdIsPostedOnce) {
    const std::string join = R"({"guild_idx":)" + std::to_string(GuildIdx("Ironclad")) + "}";
    Data(first_, "/guild/joinGuild", join);
    Data(second_, "/guild/joinGuild", join);
    const std::string line = R"({"message":"Ready for the raid","request_id":"c1"})";
    const engine::Json posted = Data(first_, "/guild/chat/sendChat", line);
    EXPECT_EQ(Data(first_, "/guild/chat/sendChat", line).Dump(), posted.Dump());
    const engine::Json chats = Data(second_, "/guild/chat/getChatList")["chats"];
    int copies = 0;
    for (const engine::Json& chat : chats.AsArray())
        copies += chat["message"].AsString() == "Ready for the raid";
    EXPECT_EQ(copies, 1);
}

// A strengthening of the raid buff whose reply was lost is sent again under its id: it is answered
// as the first, where a new one meets the member's cooldown.
TEST_F(GuildServerTest, AStrengtheningRetriedUnderItsIdIsAnsweredAsTheFirstWas) {
    Data(first_, "/guild/joinGuild", R"({"guild_idx":)" + std::to_string(GuildIdx("Ironclad")) + "}");
    const std::string once = R"({"request_id":"s1"})";
    const engine::Json first = Data(first_, "/guild/raid/buff/strengthen", once);
    EXPECT_EQ(Data(first_, "/guild/raid/buff/strengthen", once).Dump(), first.Dump());
    EXPECT_GT(Code(first_, "/guild/raid/buff/strengthen", R"({"request_id":"s2"})"), 0)
        << "a new id is a new one";
}

// A raid battle whose reply was lost is sent again: it stays one battle of the day, and a claim
// sent again grants its tier once.
TEST_F(GuildServerTest, ARaidClearAndClaimRetriedUnderTheirIdsCountOnce) {
    Data(first_, "/guild/joinGuild", R"({"guild_idx":)" + std::to_string(GuildIdx("Ironclad")) + "}");
    const std::string clear = R"({"damage":200000,"atk":1000,"request_id":"r1"})";
    const engine::Json first = Data(first_, "/guild/raid/clear", clear);
    EXPECT_EQ(Data(first_, "/guild/raid/clear", clear).Dump(), first.Dump());
    const engine::Json status = Data(first_, "/guild/raid/enter")["status"];
    EXPECT_EQ(status["today_attempt_count"].AsInt(), 1);
    EXPECT_EQ(status["my_daily_damage"].AsInt(), 200000);
    const std::string claim = R"({"track":"personal","quest_ids":[1],"request_id":"q1"})";
    const engine::Json claimed = Data(first_, "/guild/raid/quest/claim-all", claim);
    EXPECT_EQ(Data(first_, "/guild/raid/quest/claim-all", claim).Dump(), claimed.Dump());
}

TEST_F(GuildServerTest, ChatPagesAndGiftSharesHoldTogether) {
    const std::string join = R"({"guild_idx":)" + std::to_string(GuildIdx("Ironclad")) + "}";
    Data(first_, "/guild/joinGuild", join);
    Data(second_, "/guild/joinGuild", join);
    EXPECT_EQ(Code(first_, "/guild/chat/sendChat", R"({"message":"   "})"), 7020);
    EXPECT_EQ(Code(first_, "/guild/chat/sendChat", R"({"message":")" + std::string(201, 'x') + R"("})"),
              7020);
    for (int n = 0; n < 4; ++n)
        Data(first_, "/guild/chat/sendChat", R"({"message":"line )" + std::to_string(n) + R"("})");
    engine::Json page = Data(first_, "/guild/chat/getChatList", R"({"limit":2})")["chats"];
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[1]["message"].AsString(), "line 3");
    EXPECT_LT(page[0]["sent_at"].AsString(), page[1]["sent_at"].AsString());
    engine::Json older =
        Data(first_, "/guild/chat/getChatList",
             R"({"limit":2,"before_created_at":")" + page[0]["sent_at"].AsString() + R"("})")["chats"];
    EXPECT_EQ(older[1]["message"].AsString(), "line 1");

    StoreGems(first_, 0, 1);
    engine::Json sent = Data(first_, "/guild/chat/sendGift", R"({"grade":0})");
    const int64_t gift = sent["gift"]["gift_idx"].AsInt();
    EXPECT_EQ(sent["gift"]["max_recipients"].AsInt(), 5);
    EXPECT_EQ(sent["chat"]["type"].AsString(), "GIFT");
    const std::string claim = R"({"gift_idx":)" + std::to_string(gift) + "}";
    engine::Json mine = Data(first_, "/guild/chat/claimGift", claim);
    EXPECT_EQ(mine["rewardType"].AsInt(), 2);
    EXPECT_EQ(Code(first_, "/guild/chat/claimGift", claim), 7034);
    engine::Json theirs =
        Data(second_, "/guild/chat/claimGiftMulti", R"({"gift_idxs":[)" + std::to_string(gift) + ",999]}");
    EXPECT_TRUE(theirs["results"][0]["success"].AsBool());
    EXPECT_FALSE(theirs["results"][1]["success"].AsBool());
    engine::Json box = theirs["results"][0]["gift"];
    EXPECT_EQ(box["remaining_amount"].AsInt(),
              100 - mine["claimedAmount"].AsInt() - theirs["results"][0]["claimedAmount"].AsInt());
    // Past its day the box is expired.
    MoveClock(2 * 24 * 3600);
    EXPECT_EQ(Data(first_, "/guild/chat/getGiftInfo", claim)["gift"]["status"].AsString(), "EXPIRED");
}

TEST_F(GuildServerTest, TheNightwatchLeaderLetsAnApplicantInTenMinutesLater) {
    const std::string join = R"({"guild_idx":)" + std::to_string(GuildIdx("Nightwatch")) + "}";
    EXPECT_TRUE(Data(first_, "/guild/joinGuild", join)["pending"].AsBool());
    MoveClock(5 * 60);
    EXPECT_TRUE(Data(first_, "/guild/getMyGuild")["guild"].IsNull());
    MoveClock(11 * 60);
    EXPECT_EQ(Data(first_, "/guild/getMyGuild")["guild"]["guild_name"].AsString(), "Nightwatch");
}

TEST_F(GuildServerTest, RaidClearsAreCountedAndCheckedAndTheDevControlsNeedTheSwitch) {
    Data(first_, "/guild/joinGuild", R"({"guild_idx":)" + std::to_string(GuildIdx("Ironclad")) + "}");
    const std::string clear = R"({"atk":5000000000,"damage":%d})";
    auto withDamage = [&](const std::string& damage) {
        std::string body = clear;
        return body.replace(body.find("%d"), 2, damage);
    };
    EXPECT_EQ(Code(first_, "/guild/raid/clear", withDamage("-1")), 7001);
    EXPECT_EQ(Code(first_, "/guild/raid/clear", withDamage("9223372036854775807")), 7001);
    Data(first_, "/guild/raid/clear", withDamage("1000000000000000"));
    // A day stored near the limit (by any earlier path): its next clear holds the total at the limit
    // instead of wrapping it.
    server_.Database().Transaction([&] {
        server_.Database().Prepare("UPDATE guild_raid_days SET damage = ?").Bind(1, INT64_MAX - 2).Run();
    });
    // The day's second attempt is paid in gems, from the stored wallet.
    EXPECT_EQ(Code(first_, "/guild/raid/clear", withDamage("5")), 7014);
    StoreGems(first_, 60);
    EXPECT_EQ(Data(first_, "/guild/raid/clear", withDamage("5"))["my_daily_damage"].AsInt(), INT64_MAX);
    EXPECT_EQ(StoredGems(first_), 10);
    EXPECT_EQ(Code(first_, "/guild/raid/clear", withDamage("5")), 7080);
    engine::Json status = Data(first_, "/guild/raid/enter")["status"];
    EXPECT_EQ(status["today_attempt_count"].AsInt(), 2);
    EXPECT_EQ(status["stage_id"].AsInt(), 9001);
    Data(first_, "/guild/raid/buff/strengthen");
    EXPECT_EQ(Code(first_, "/guild/raid/buff/strengthen"), 7081);

    engine::Json refused = Call("", "/dev/guild", R"({"action":"tick"})");
    EXPECT_EQ(refused["code"].AsInt(), 403);
}

TEST_F(GuildServerTest, ShopDiscountQuestsAndRentalKeepTheirLimits) {
    Data(first_, "/guild/joinGuild",
         R"({"guild_idx":)" + std::to_string(GuildIdx("Ironclad")) + R"(,"level":40})");
    StoreRichWallet(first_);
    // The group sells its steps in order, each once a week; the fourth buy finds none left.
    for (int step = 0; step < 3; ++step)
        EXPECT_EQ(Data(first_, "/guild/shop/buyShopItem", R"({"itemID":1,"quantity":5})")["itemID"].AsInt(),
                  1003 + step);
    EXPECT_EQ(Code(first_, "/guild/shop/buyShopItem", R"({"itemID":1})"), 7060);
    engine::Json bought = Data(first_, "/guild/shop/buyShopItem", R"({"itemID":1001,"quantity":2})");
    EXPECT_EQ(bought["costAmount"].AsInt(), 200);
    EXPECT_EQ(bought["rewardAmount"].AsInt(), 10000);
    EXPECT_EQ(Code(first_, "/guild/shop/buyShopItem", R"({"itemID":1001,"quantity":4})"), 7060);
    EXPECT_EQ(Code(first_, "/guild/shop/buyShopItem", R"({"itemID":1001,"quantity":-1})"), 7001);
    Data(second_, "/guild/joinGuild",
         R"({"guild_idx":)" + std::to_string(GuildIdx("Ironclad")) + R"(,"level":2})");
    EXPECT_EQ(Code(second_, "/guild/shop/buyShopItem", R"({"itemID":1007})"), 7061)
        << "below the item's level";

    EXPECT_EQ(Code(first_, "/guild/discount/purchase"), 7050);
    engine::Json took = Data(first_, "/guild/discount/participate");
    EXPECT_EQ(took["summary"]["total_discount"].AsInt(), 5);
    const int64_t price = took["summary"]["product"]["targetGemPrice"].AsInt();
    EXPECT_EQ(took["summary"]["applied_price"].AsInt(), price * 95 / 100);
    EXPECT_EQ(Code(first_, "/guild/discount/participate"), 7050);
    Data(first_, "/guild/discount/purchase");
    EXPECT_EQ(Code(first_, "/guild/discount/purchase"), 7050);

    // The kill quest counts what is reported, and its claim raises the guild's shared EXP.
    EXPECT_EQ(Code(first_, "/guild/quest/claimMission", R"({"questID":5001})"), 7090);
    Data(first_, "/guild/quest/incrementProgress", R"({"questCondition":2001,"amount":45})");
    const int64_t before = Data(second_, "/guild/quest/status")["progress_exp"].AsInt();
    EXPECT_GT(Data(first_, "/guild/quest/claimMission", R"({"questID":5001})")["progressExp"].AsInt(),
              before);
    EXPECT_EQ(Code(first_, "/guild/quest/claimMission", R"({"questID":5001})"), 7090);

    // Rental: three a day, one lender once; the excluded come back when none else would be left.
    engine::Json listed = Data(first_, "/guild/rental/listCandidates");
    ASSERT_EQ(listed["candidates"].size(), 5u);
    std::vector<std::string> lenders;
    for (const engine::Json& candidate : listed["candidates"].AsArray())
        lenders.push_back(candidate["gamerId"].AsString());
    const auto rent = [&](const std::string& lender) {
        return Call(first_, "/guild/rental/confirm", R"({"lender_gamer_id":")" + lender + R"("})");
    };
    EXPECT_FALSE(rent(lenders[0])["data"]["lender_minions_info"].AsArray().empty());
    EXPECT_EQ(rent(lenders[0])["code"].AsInt(), 7071);
    rent(lenders[1]);
    rent(lenders[2]);
    EXPECT_EQ(rent(lenders[3])["code"].AsInt(), 7070);
    EXPECT_EQ(Data(first_, "/guild/rental/listCandidates")["rental_count"].AsInt(), 3);
}

TEST(GuildBotsTest, DevelopmentActionsMoveThePlayerAndTheBots) {
    LocalServer server{LocalServerOptions{.encryptKey = kKey, .developmentSwitch = true, .idSeed = 5}};
    std::string body = R"({"platform_type":"GUEST","platform_data":"device-9"})";
    LocalReply reply =
        server.Answer("/v1/account/createAccountOrLogin", "", SVCrypt::AESEncrypt256(body, kKey, 16));
    const std::string gamerId =
        engine::Json::Parse(SVCrypt::AESDecrypt256(reply.text, kKey, 16))["data"]["userData"]["gamerId"]
            .AsString();
    LocalDatabase& db = server.Database();
    const engine::DateTime now = engine::DateTime::SystemUtcNow();
    auto act = [&](std::string_view action, std::string_view name = {}) {
        std::optional<std::string> error;
        db.Transaction([&] { error = guild::DevGuildAction(db, gamerId, action, name, now, 5); });
        return error;
    };
    EXPECT_TRUE(act("kick"));  // in no guild yet
    EXPECT_FALSE(act("join", "Ironclad"));
    EXPECT_FALSE(act("botChat"));
    EXPECT_FALSE(act("botGift"));
    auto count = [&](std::string_view type) {
        int64_t lines = 0;
        db.Transaction([&] {
            auto read = db.Prepare("SELECT COUNT(*) FROM guild_chats WHERE type = ?");
            read.Bind(1, type).Step();
            lines = read.Int(0);
        });
        return lines;
    };
    EXPECT_GE(count("MEMBER"), 1);
    EXPECT_GE(count("GIFT"), 1);
    EXPECT_FALSE(act("kick"));
    EXPECT_TRUE(act("botChat"));  // out of the guild again
}

}  // namespace
}  // namespace cb::local
