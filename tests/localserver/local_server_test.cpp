/*
 * Runs a whole local server and checks its answers as a client would get them, over HTTP on the
 * loopback address or by a direct call to Answer. Most paths take and return enciphered JSON,
 * while the /gameData paths use plain JSON. A refusal normally comes with status 200 and hasError
 * set in the envelope, and only a bad bearer token gives 401. A test begins with a guest sign-in,
 * whose token is passed to the later calls. Each server without a database file starts with a
 * store of its own, so tests share no accounts.
 */
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "core/data/sv_crypt.h"
#include "engine/records/json.h"
#include "localserver/local_server.h"
#include "localserver/sign_in_page.h"
#include "support/scratch_folder.h"

namespace cb::local {
namespace {

// Server and tests must hold the same key, or neither can read what the other sends.
constexpr const char* kKey = "T3stKey-16chars!";

// Speaks to the local server as the client does, and reads its envelopes.
class LocalServerTest : public ::testing::Test {
protected:
    // The port is known only once the server has started, so the helpers ask for it on each call.
    LocalServerTest() {
        std::string error;
        EXPECT_TRUE(server_.Start(&error)) << error;
    }

    // Returns the raw result so that a test can look at the status. An empty token sends no
    // Authorization header at all, which is a different case from a wrong token.
    httplib::Result Post(const std::string& path, const std::string& body, const std::string& token = {}) {
        httplib::Client client("127.0.0.1", server_.Port());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        return client.Post(("/v1" + path).c_str(), headers, body, "application/x-www-form-urlencoded");
    }
    // Expects status 200 even where the test wants a refusal, since refusals are told by hasError
    // inside the envelope. A path that answers 401 has to be asked through Post.
    engine::Json Ciphered(const std::string& path, const engine::Json& body, const std::string& token = {}) {
        auto reply = Post(path, SVCrypt::AESEncrypt256(body.Dump(), kKey, 16), token);
        EXPECT_TRUE(reply && reply->status == 200) << path << " " << (reply ? reply->status : 0);
        return engine::Json::Parse(SVCrypt::AESDecrypt256(reply->body, kKey, 16));
    }
    // Takes the body as text and not as Json, so that a test can send what does not parse.
    engine::Json Plain(const std::string& path, const std::string& body, const std::string& token) {
        auto reply = Post(path, body, token);
        EXPECT_TRUE(reply && reply->status == 200);
        return engine::Json::Parse(reply->body);
    }
    // The device id names the account: the same id signs in to the same account again, and another
    // id makes a new one. The language is that of this sign-in.
    std::string GuestToken(const std::string& device = "device-1", const std::string& language = "en") {
        engine::Json body = engine::Json::MakeObject();
        body["platform_type"] = "GUEST";
        body["platform_data"] = device;
        body["language"] = language;
        engine::Json reply = Ciphered("/account/createAccountOrLogin", body);
        return reply["data"]["userData"]["access_token"].AsString();
    }

    // The development switch is left at its default, on which the refusal of a sign-in by gamer id
    // depends.
    LocalServer server_{LocalServerOptions{.encryptKey = kKey}};
};

// The first account's gamer id and name, as a seeded server hands them out.
engine::Json SeededGuest(LocalServer& server, const std::string& device) {
    // The device id is pasted into the JSON as it is, so it must hold no quotes or backslashes.
    std::string body = R"({"platform_type":"GUEST","platform_data":")" + device + R"("})";
    // Answer is called directly with path, authorization and body. The server need not be started
    // for it, so several can live side by side without ports.
    LocalReply reply =
        server.Answer("/v1/account/createAccountOrLogin", "", SVCrypt::AESEncrypt256(body, kKey, 16));
    return engine::Json::Parse(SVCrypt::AESDecrypt256(reply.text, kKey, 16))["data"]["userData"];
}

// The seed fixes the ids and names a fresh store hands out, but a store that already holds players
// must go on from them and not begin the row again.
TEST(SeededLocalServerTest, OneSeedGivesOnePlayerAndARestartedStoreNoIdTwice) {
    // A folder of its own, for the store and the journal files the database keeps beside it.
    const cb::testing::ScratchFolder folder("seeded-local-server");
    const std::string file = (folder / "server.sqlite").string();
    std::string first, second;
    {
        // The inner block ends the first server before another opens the same file.
        LocalServer server{LocalServerOptions{.databaseFile = file, .encryptKey = kKey, .idSeed = 7}};
        // The twin has the seed but no file, so equal ids can come only from the seed and not from
        // a shared store.
        LocalServer twin{LocalServerOptions{.encryptKey = kKey, .idSeed = 7}};
        engine::Json guest = SeededGuest(server, "device-1");
        first = guest["gamerId"].AsString();
        EXPECT_EQ(first, SeededGuest(twin, "device-1")["gamerId"].AsString());
        EXPECT_EQ(guest["nick_name"].AsString(), SeededGuest(twin, "device-1")["nick_name"].AsString());
        second = SeededGuest(server, "device-2")["gamerId"].AsString();
        EXPECT_NE(first, second);
    }
    {
        LocalServer restarted{LocalServerOptions{.databaseFile = file, .encryptKey = kKey, .idSeed = 7}};
        // With the same seed, a restarted server that ignored its store would give this new device
        // the first player's id again.
        std::string third = SeededGuest(restarted, "device-3")["gamerId"].AsString();
        EXPECT_NE(third, first);
        EXPECT_NE(third, second);
        EXPECT_EQ(SeededGuest(restarted, "device-1")["gamerId"].AsString(), first)
            << "a known device signs in";
    }
}

// A device keeps what it holds under its gamer id (grants still to be settled, say): the player
// who comes after a withdrawal must not be handed the withdrawn one's id.
TEST(SeededLocalServerTest, AWithdrawnPlayersIdIsNotHandedOutAgain) {
    // The same device signs in each round. Since its account was withdrawn the round before, it
    // gets a new one each time, and the seed alone must not lead back to an old id.
    LocalServer server{LocalServerOptions{.encryptKey = kKey, .idSeed = 7}};
    std::vector<std::string> ids;
    for (int round = 0; round < 3; ++round) {
        engine::Json guest = SeededGuest(server, "device-1");
        ids.push_back(guest["gamerId"].AsString());
        // The token is that of the account made in this round, so the withdrawal removes just that
        // one.
        LocalReply withdrawn =
            server.Answer("/v1/account/withdrawAccount", "Bearer " + guest["access_token"].AsString(),
                          SVCrypt::AESEncrypt256("{}", kKey, 16));
        ASSERT_FALSE(
            engine::Json::Parse(SVCrypt::AESDecrypt256(withdrawn.text, kKey, 16))["hasError"].AsBool());
    }
    // All three pairs are compared: an id that returned after skipping a round would pass a check
    // of neighbours only.
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    EXPECT_NE(ids[0], ids[2]);
}

// A new account's country comes from the system's locale as the game's language does: from the
// first of LC_ALL, LC_MESSAGES and LANG that is set, so that a machine set to C is no country even
// where a later variable names one.
TEST(SystemCountryTest, ANewAccountTakesTheCountryOfTheFirstLocaleVariableSet) {
    // A null pointer means the variable is unset and an empty string that it is set to nothing.
    // Both are passed over, as the case with an empty LC_ALL and a Japanese LC_MESSAGES shows: it
    // gives JP.
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* country;
    };
    // The first variable with a value decides, even when it names no country. With LC_ALL at C and
    // LANG at ko_KR.UTF-8 the answer is the fallback US, not KR.
    const Case cases[] = {
        {nullptr, nullptr, "ko_KR.UTF-8", "KR"},   {"de_DE.UTF-8", nullptr, "ko_KR.UTF-8", "DE"},
        {"", "ja_JP.UTF-8", "ko_KR.UTF-8", "JP"},  {"C", nullptr, "ko_KR.UTF-8", "US"},
        {"C.UTF-8", nullptr, "ko_KR.UTF-8", "US"}, {nullptr, "POSIX", "ko_KR.UTF-8", "US"},
        {nullptr, nullptr, nullptr, "US"},
    };
    const char* const names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Keeps copies of the variables the test process came with, because a pointer from getenv may
    // no longer hold after setenv. An empty optional stands for an unset variable.
    std::vector<std::optional<std::string>> runners;
    for (const char* name : names)
        runners.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    for (const Case& c : cases) {
        const char* const values[] = {c.all, c.messages, c.lang};
        // All three variables are set or removed for every case, so nothing carries over from the
        // case before or from the machine.
        for (size_t i = 0; i < std::size(names); ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        // A new server for each case, made after the variables are in place, so that device-1 is a
        // new account every time.
        LocalServer server{LocalServerOptions{.encryptKey = kKey}};
        EXPECT_EQ(SeededGuest(server, "device-1")["countryCode"].AsString(), c.country)
            << "LC_ALL " << (c.all ? c.all : "unset") << ", LC_MESSAGES "
            << (c.messages ? c.messages : "unset") << ", LANG " << (c.lang ? c.lang : "unset");
    }
    // Puts the process's own values back for the tests that follow. The checks in the loop do not
    // end the test, so this is reached even when one fails.
    for (size_t i = 0; i < std::size(names); ++i)
        runners[i] ? setenv(names[i], runners[i]->c_str(), 1) : unsetenv(names[i]);
}

// The three documents are currency, player and progress. With two of them stored the login still
// calls the account new; the third ends that.
TEST_F(LocalServerTest, AGuestIsNewUntilItStoredItsThreeSetUpDocuments) {
    std::string token = GuestToken();
    for (const char* key : {"currency", "player"})
        Plain("/gameData/save", std::string(R"({"key":")") + key + R"(","data":"{\"a\":1}"})", token);
    engine::Json body = engine::Json::MakeObject();
    body["token"] = token;
    engine::Json login = Ciphered("/account/loginAccountByToken", body);
    EXPECT_TRUE(login["data"]["isNewAccount"].AsBool());
    EXPECT_TRUE(login["data"]["hasUnreadMail"].AsBool()) << "every new account gets a welcome mail";
    // Each token login returns an access token, and the test goes on with the newest one.
    std::string next = login["data"]["userData"]["access_token"].AsString();
    Plain("/gameData/save", R"({"key":"progress","data":"{\"stage\":2001}"})", next);
    body["token"] = next;
    EXPECT_FALSE(Ciphered("/account/loginAccountByToken", body)["data"]["isNewAccount"].AsBool());
}

// Mail and notice differ in when the language is chosen: the mail keeps the one it was sent in,
// while the notice follows the latest sign-in.
TEST_F(LocalServerTest, TheWelcomeMailAndTheNoticeComeInTheLanguageThePlayerSignsInWith) {
    struct Case {
        const char* language;
        const char* mail;
        const char* notice;
    };
    // French stands for a language without texts of its own, which falls back to English.
    for (const Case& c : {Case{"ko", "환영합니다, 사령관님", "Coilbreak에 오신 것을 환영합니다"},
                          Case{"zh-TW", "歡迎，指揮官", "歡迎來到 Coilbreak"},
                          Case{"en", "Welcome, commander", "Welcome to Coilbreak"},
                          Case{"fr", "Welcome, commander", "Welcome to Coilbreak"}}) {
        // Each language signs in from its own device, so that each case gets a new account with
        // its own welcome mail.
        std::string token = GuestToken(std::string("device-") + c.language, c.language);
        engine::Json mails =
            Ciphered("/post/find", engine::Json::MakeObject(), token)["data"]["userMailData"];
        ASSERT_EQ(mails.size(), 1u) << c.language;
        EXPECT_EQ(mails[0]["post_title"].AsString(), c.mail) << c.language;
        engine::Json notices = Ciphered("/notice/list", engine::Json::MakeObject(), token)["data"]["notices"];
        ASSERT_GE(notices.size(), 1u) << c.language;
        EXPECT_EQ(notices[0]["title"].AsString(), c.notice) << c.language;
    }
    // The notice follows a later sign-in in another language; the mail stays as it was sent.
    std::string token = GuestToken("device-ko", "ja");
    // device-ko had its account from the Korean case above; signing in again with ja now gives it
    // the Japanese title.
    engine::Json notices = Ciphered("/notice/list", engine::Json::MakeObject(), token)["data"]["notices"];
    EXPECT_EQ(notices[0]["title"].AsString(), "Coilbreakへようこそ");
}

// The standing notice reads as posted the day the player joined, with the welcome mail, where it
// bore the far-back first day its row opens on.
TEST_F(LocalServerTest, TheStandingNoticeIsDatedTheDayThePlayerJoined) {
    std::string token = GuestToken();
    engine::Json mails = Ciphered("/post/find", engine::Json::MakeObject(), token)["data"]["userMailData"];
    engine::Json notices = Ciphered("/notice/list", engine::Json::MakeObject(), token)["data"]["notices"];
    ASSERT_EQ(mails.size(), 1u);
    ASSERT_EQ(notices.size(), 1u);
    // The dates are compared as text, so the mail and the notice must write them in the same form
    // too.
    EXPECT_EQ(notices[0]["createdAt"].AsString(), mails[0]["start_time"].AsString());
    EXPECT_EQ(notices[0]["register_kr_time"].AsString(), mails[0]["start_time"].AsString());
}

TEST_F(LocalServerTest, TheStoredWalletComesBackInTheServerWalletsNamesWithExactDates) {
    std::string token = GuestToken();
    // The document is JSON text inside a JSON string, hence the escaped quotes. It is stored with
    // the name luckyDungeonEntrance and read back as luckyEntrance.
    Plain(
        "/gameData/save",
        R"({"key":"currency","data":"{\"gold\":1000,\"luckyDungeonEntrance\":4,\"lastStaminaUpdate\":5249075942917754880}"})",
        token);
    engine::Json wallet = Plain("/gameData/load", R"({"key":"currency"})", token)["data"]["data"];
    EXPECT_EQ(wallet["gold"].AsInt(), 1000);
    EXPECT_EQ(wallet["luckyEntrance"].AsInt(), 4);
    // The number lies beyond 2^53, where a double can no longer hold every integer, so it has to
    // be kept as a 64-bit integer all the way to come back digit for digit.
    EXPECT_EQ(wallet["lastStaminaUpdate"].AsInt(), 5249075942917754880);
}

TEST_F(LocalServerTest, RefusalsAreEnvelopesAndChangeNothing) {
    std::string token = GuestToken();
    // Malformed and oversized bodies, a document that is not JSON, a batch with one bad member.
    EXPECT_TRUE(Plain("/gameData/save", "{not json", token)["hasError"].AsBool());
    // Ten bytes over the limit. The refusal still arrives as an envelope with status 200, which
    // Plain expects.
    EXPECT_TRUE(Plain("/gameData/save", std::string(LocalServer::kMaxBodyBytes + 10, ' '), token)["hasError"]
                    .AsBool());
    EXPECT_TRUE(Plain("/gameData/save", R"({"key":"player","data":"oops"})", token)["hasError"].AsBool());
    // The first member of the batch is good and the second has a key that is refused. The batch is
    // taken whole or not at all, so the good one must not be stored either.
    EXPECT_TRUE(Plain("/gameData/saveAll", R"({"allData":[{"player":"{\"a\":1}"},{"../etc":"{}"}]})",
                      token)["hasError"]
                    .AsBool());
    engine::Json all = Plain("/gameData/loadAll", "{}", token);
    EXPECT_FALSE(all["hasError"].AsBool());
    // Zero documents shows that none of the refusals above left anything behind, not even the good
    // half of the batch.
    EXPECT_EQ(all["data"].size(), 0u);
    EXPECT_TRUE(Ciphered("/no/such/path", engine::Json::MakeObject(), token)["hasError"].AsBool());
}

// A document is stored as the text it came in, so the object test is all that keeps out JSON of
// another shape: a list, a number, a string or null read back would not be a document.
TEST_F(LocalServerTest, ADocumentIsStoredAsItCameOnlyWhenItIsAJsonObject) {
    std::string token = GuestToken();
    // The texts are placed inside a JSON string, so their quotes are already escaped. The last one
    // is a complete object with something after it, which a parser that stops at the closing brace
    // would let through.
    for (const char* text : {R"([1,2])", "7", R"(\"gold\")", "null", R"({\"a\":1} x)"}) {
        // Each text goes in both alone and as a batch, since both ways of saving must refuse it.
        const std::string one = std::string(R"({"key":"player","data":")") + text + R"("})";
        const std::string all = std::string(R"({"allData":[{"player":")") + text + R"("}]})";
        EXPECT_TRUE(Plain("/gameData/save", one, token)["hasError"].AsBool()) << text;
        EXPECT_TRUE(Plain("/gameData/saveAll", all, token)["hasError"].AsBool()) << text;
    }
    EXPECT_EQ(Plain("/gameData/loadAll", "{}", token)["data"].size(), 0u);
    // Laid out freely, it reads back as the same object.
    Plain("/gameData/save", R"({"key":"player","data":" {\n  \"level\" : 14 ,\"name\":\"Ann\"}\n"})", token);
    engine::Json player = Plain("/gameData/load", R"({"key":"player"})", token)["data"]["data"];
    EXPECT_EQ(player["level"].AsInt(), 14);
    EXPECT_EQ(player["name"].AsString(), "Ann");
}

TEST_F(LocalServerTest, TokensAndIdsAreChecked) {
    std::string token = GuestToken();
    // Asked through Post because the status itself is checked here. A forged token and a missing
    // one are refused alike.
    EXPECT_EQ(Post("/gameData/loadAll", "{}", "forged")->status, 401) << "a bad bearer token is 401";
    EXPECT_EQ(Post("/gameData/loadAll", "{}")->status, 401);
    engine::Json byToken = engine::Json::MakeObject();
    byToken["token"] = "forged";
    // Here the token is part of the body and not the bearer header, so the refusal is an ordinary
    // envelope with status 200.
    engine::Json refused = Ciphered("/account/loginAccountByToken", byToken);
    EXPECT_TRUE(refused["hasError"].AsBool()) << "the token login does not understand 401";
    engine::Json byId = engine::Json::MakeObject();
    byId["gamerId"] = "anyone";
    EXPECT_TRUE(Ciphered("/account/loginByGamerId", byId, token)["hasError"].AsBool())
        << "sign-in by a public id needs the development switch";
    // Of another player's documents the wallet is refused, while rankingprofile may be read. For
    // that key even a gamer id that nobody has gives no error.
    EXPECT_TRUE(Plain("/gameData/getOtherGamerData", R"({"gamerId":"x","key":"currency"})", token)["hasError"]
                    .AsBool());
    EXPECT_FALSE(
        Plain("/gameData/getOtherGamerData", R"({"gamerId":"x","key":"rankingprofile"})", token)["hasError"]
            .AsBool());
}

TEST_F(LocalServerTest, EnvelopesCarryTheServerTimeAndTheDaysThreeHordeBuffs) {
    std::string token = GuestToken();
    engine::Json refresh = Ciphered("/game/refresh", engine::Json::MakeObject(), token);
    EXPECT_EQ(refresh["data"]["dailyHordeBuff"].size(), 3u);
    std::string time = refresh["utcTimeString"].AsString();
    EXPECT_TRUE(time.ends_with("Z")) << time;
    // The time is in Unix seconds; the bound is a moment in November 2023, so a zero or a clock
    // counted from the start of the server would fail.
    EXPECT_GT(refresh["utcTime"].AsInt(), 1'700'000'000);
}

TEST_F(LocalServerTest, AHordeRunIsCheckedWholeBeforeItsScoreIsKept) {
    std::string token = GuestToken();
    engine::Json run = engine::Json::Parse(
        R"({"profile_border":0,"profile_icon":1,"applied_pass_type":0,"equip_weapon":0,"equip_body":0,)"
        R"("score":303456,"atk":800})");
    // The complete run is accepted first, which shows that the refusals below come from what was
    // changed in them.
    EXPECT_FALSE(Ciphered("/infinityStage/clear", run, token)["hasError"].AsBool());
    // The first body has a score of the wrong type and lacks the other fields; the second has
    // every field but a score below zero.
    for (const char* bad :
         {R"({"score":"1"})", R"({"profile_border":0,"profile_icon":1,"applied_pass_type":0,)"
                              R"("equip_weapon":0,"equip_body":0,"score":-5,"atk":800})"})
        EXPECT_TRUE(Ciphered("/infinityStage/clear", engine::Json::Parse(bad), token)["hasError"].AsBool())
            << bad;
}

TEST_F(LocalServerTest, StageClearsFillTheBoardsBesideRivalsAndLikesCountOncePerDay) {
    std::string token = GuestToken();
    engine::Json clear = engine::Json::Parse(
        R"({"profile_border":1,"profile_icon":2,"stage_id":2031,"equip_weapon":0,"equip_body":0,"atk":900,)"
        R"("applied_pass_type":0,"user_level":7,"units_info":[{"unit_type":3,"unit_level":4}]})");
    EXPECT_FALSE(Ciphered("/stage/clear", clear, token)["hasError"].AsBool());
    // One body gives the stage id as text, the other gives units_info as text where a list
    // belongs.
    for (const char* bad : {R"({"stage_id":"2031"})", R"({"stage_id":2031,"units_info":"x"})"})
        EXPECT_TRUE(Ciphered("/stage/clear", engine::Json::Parse(bad), token)["hasError"].AsBool()) << bad;

    engine::Json records =
        Ciphered("/stage/getRank", engine::Json::Parse(R"({"stage_id":2031})"), token)["data"];
    ASSERT_EQ(records.size(), 1u) << "no rival reached 2031";
    EXPECT_EQ(records[0]["units_info"][0]["unit_type"].AsInt(), 3);
    EXPECT_EQ(records[0]["atk"].AsInt(), 900);

    engine::Json board = Ciphered("/ranking/getStageRanking", engine::Json::MakeObject(), token)["data"];
    // The player's first place fixes the rows used below: row 0 is the player and row 1 the best
    // rival.
    EXPECT_EQ(board["myRanking"].AsInt(), 1) << "2031 is past every rival";
    EXPECT_GT(board["rankingData"].size(), 5u);
    std::string rival = board["rankingData"][1]["gamerId"].AsString();

    engine::Json like = engine::Json::MakeObject();
    like["rank_type"] = "STAGE";
    like["gamerId"] = rival;
    engine::Json first = Ciphered("/ranking/likeRankingUser", like, token);
    EXPECT_TRUE(first["data"]["claimedBonusReward"].AsBool());
    // The reply carries the day's list of liked players, now with the rival in it.
    EXPECT_EQ(first["data"]["userDataObject"]["daily_ranking_like_gamer_id"][0].AsString(), rival);
    EXPECT_EQ(first["code"].AsInt(), 200);
    // Each refusal has a code of its own, which the client turns into its text.
    EXPECT_EQ(Ciphered("/ranking/likeRankingUser", like, token)["code"].AsInt(), 6101) << "once a day";
    // Row 0 is the player's own, so this is a like for oneself.
    like["gamerId"] = board["rankingData"][0]["gamerId"];
    EXPECT_EQ(Ciphered("/ranking/likeRankingUser", like, token)["code"].AsInt(), 6102) << "not oneself";
    like["gamerId"] = "nobody-here";
    EXPECT_EQ(Ciphered("/ranking/likeRankingUser", like, token)["code"].AsInt(), 6103) << "no such player";
    engine::Json again = Ciphered("/ranking/getStageRanking", engine::Json::MakeObject(), token)["data"];
    // The count is still 1, so the refused second like did not add to it.
    EXPECT_EQ(again["rankingData"][1]["like"].AsInt(), 1);
}

TEST_F(LocalServerTest, ANicknameIsCheckedTakenOnceAndPaidForAfterTheFirstChange) {
    std::string token = GuestToken();
    // 250 gems pay for one change at 200 and leave 50, too few for a second. The test below
    // depends on these amounts.
    Plain("/gameData/save", R"({"key":"currency","data":"{\"gem\":250,\"gold\":70}"})", token);
    auto rename = [&](const char* name) {
        engine::Json body = engine::Json::MakeObject();
        body["nick_name"] = name;
        return Ciphered("/account/updateNickName", body, token);
    };
    struct Case {
        const char* name;
        int code;  // 0: accepted
    };
    // Markup, spaces, other scripts and lengths outside 2 to 12 are refused; a rival's name is
    // taken whatever its case.
    for (Case c : {Case{"<b>Boss</b>", 2005}, Case{"A", 2005}, Case{"ThirteenChars", 2005},
                   Case{"two words", 2005}, Case{"\xeb\x8b\x89", 2005}, Case{"vEXA", 2006}}) {
        // Code 2005 refuses the form of a name and 2006 a name that is taken. The refused tries do
        // not use up the free first change, as the next rename shows.
        engine::Json reply = rename(c.name);
        EXPECT_TRUE(reply["hasError"].AsBool()) << c.name;
        EXPECT_EQ(reply["code"].AsInt(), c.code) << c.name;
    }
    engine::Json free = rename("Kestrel7");
    ASSERT_FALSE(free["hasError"].AsBool());
    EXPECT_EQ(free["data"]["updatedUserCurrencyData"]["gem"].AsInt(), 250) << "the first change is free";
    // A change asked again, its reply lost on the way, is answered as it was and costs nothing.
    engine::Json again = rename("Kestrel7");
    ASSERT_FALSE(again["hasError"].AsBool());
    EXPECT_EQ(again["data"]["updatedUserCurrencyData"]["gem"].AsInt(), 250) << "the free change again";
    // The second new name is the first one paid for: 250 - 200 = 50.
    engine::Json paid = rename("Kestrel8");
    ASSERT_FALSE(paid["hasError"].AsBool());
    EXPECT_EQ(paid["data"]["updatedUserCurrencyData"]["gem"].AsInt(), 50);
    // Asking for the name the player already has costs nothing. Were it charged again, the 50 gems
    // left would not be enough.
    EXPECT_EQ(rename("Kestrel8")["data"]["updatedUserCurrencyData"]["gem"].AsInt(), 50) << "paid once";
    // The stored wallet must agree with the one in the reply, as the price is taken by the server
    // and not by the client.
    EXPECT_EQ(Plain("/gameData/load", R"({"key":"currency"})", token)["data"]["data"]["gem"].AsInt(), 50);
    EXPECT_EQ(rename("Kestrel9")["code"].AsInt(), 2007) << "200 gems a change";
    std::string other = GuestToken("device-2");
    engine::Json body = engine::Json::MakeObject();
    // The same name in lower case counts as taken. This account's first change would be free, so
    // the refusal can come only from the name.
    body["nick_name"] = "kestrel8";
    EXPECT_EQ(Ciphered("/account/updateNickName", body, other)["code"].AsInt(), 2006);
}

TEST_F(LocalServerTest, AStoreOrderIsVerifiedForOneAccountOnly) {
    std::string token = GuestToken();
    // The product is named twice, in the request and inside the receipt, which travels as JSON
    // text within the JSON body. Two parameters let a test make the two disagree.
    auto verify = [&](const std::string& who, const char* transaction, const char* product,
                      const char* receiptProduct) {
        engine::Json receipt = engine::Json::MakeObject();
        receipt["store"] = "desktop";
        receipt["transactionId"] = transaction;
        receipt["productId"] = receiptProduct;
        engine::Json body = engine::Json::MakeObject();
        body["productId"] = product;
        body["transactionId"] = transaction;
        body["receipt"] = receipt.Dump();
        return Ciphered("/iap/verifyPurchase", body, who);
    };
    EXPECT_FALSE(verify(token, "t-1", "cb_membership_vip_30", "cb_membership_vip_30")["hasError"].AsBool());
    EXPECT_FALSE(verify(token, "t-1", "cb_membership_vip_30", "cb_membership_vip_30")["hasError"].AsBool())
        << "asking again for the same account is answered alike";
    // The request and its receipt name different products, which is code 4001.
    EXPECT_EQ(verify(token, "t-2", "cb_membership_vip_30", "cb_membership_vvip_30")["code"].AsInt(), 4001);
    // Both places name the same product here, so the refusal is for the product itself, 4002, and
    // not for a mismatch.
    EXPECT_EQ(verify(token, "t-3", "../etc", "../etc")["code"].AsInt(), 4002);
    EXPECT_EQ(verify(token, "t-4", "cb_gem_999999", "cb_gem_999999")["code"].AsInt(), 4002)
        << "well formed, but no table of the game sells it";
    // The order t-1 was verified for the first account, so a second account cannot have it too:
    // code 4003.
    EXPECT_EQ(
        verify(GuestToken("device-2"), "t-1", "cb_membership_vip_30", "cb_membership_vip_30")["code"].AsInt(),
        4003);
}

// A login that belongs to an account with progress is looked up with that account's summary;
// linking it elsewhere moves it ("link and overwrite"), and only an account's first link earns
// the reward, which the server adds to the stored wallet.
TEST_F(LocalServerTest, ALinkedLoginShowsItsAccountAndMovesWhenLinkedElsewhere) {
    // The owner stores a wallet, a player and progress, because the summary shown to another
    // player is read from these three documents.
    std::string owner = GuestToken("device-owner");
    Plain("/gameData/save", R"({"key":"currency","data":"{\"gold\":48200,\"gem\":1350}"})", owner);
    Plain("/gameData/save", R"({"key":"player","data":"{\"level\":14}"})", owner);
    Plain("/gameData/save", R"({"key":"progress","data":"{\"clearedStages\":[\"2003\",\"2011\",\"3002\"]}"})",
          owner);
    engine::Json login = engine::Json::MakeObject();
    login["platform_type"] = "AOS";
    login["platform_data"] = "g.42";
    engine::Json first = Ciphered("/account/linkOtherPlatformAccount", login, owner)["data"];
    ASSERT_EQ(first["changedItems"].size(), 1u);
    EXPECT_EQ(first["changedItems"][0]["item_id"].AsString(), "Gem");
    // The token comes back empty, so the owner goes on with the one it has.
    EXPECT_EQ(first["access_token"].AsString(), "");

    std::string player = GuestToken("device-player");
    engine::Json found = Ciphered("/account/searchPlatformLoginData", login, player)["data"];
    EXPECT_TRUE(found["hasData"].AsBool());
    EXPECT_EQ(found["userLevel"].AsInt(), 14);
    EXPECT_EQ(found["gold"].AsInt(), 48200);
    // The reward is taken from the reply and not written here as a number. The sum shows that the
    // server put it into the owner's stored wallet, on top of the 1,350.
    EXPECT_EQ(found["gem"].AsInt(), 1350 + first["changedItems"][0]["item_count"].AsInt());
    // Of the cleared stages 2003, 2011 and 3002, the summary gives the 11 of 2011; 3002 does not
    // take its place, though it is the larger number.
    EXPECT_EQ(found["lastStage"].AsInt(), 11);
    EXPECT_FALSE(found["lastSavedTime"].AsString().empty());

    // The player has stored no wallet: no reward, but the login is theirs now.
    auto holdsTheLogin = [](const engine::Json& links) {
        // Platform and user id must match in the same link, as an account may hold several links.
        for (size_t i = 0; i < links.size(); ++i)
            if (links[i]["platform_type"].AsString() == "AOS" &&
                links[i]["platform_user_id"].AsString() == "g.42")
                return true;
        return false;
    };
    engine::Json moved = Ciphered("/account/linkOtherPlatformAccount", login, player)["data"];
    EXPECT_TRUE(holdsTheLogin(moved["linkAccountData"]));
    EXPECT_EQ(moved["changedItems"].size(), 0u);
    engine::Json owners = engine::Json::MakeObject();
    owners["token"] = owner;
    // A new login is needed to see the owner's links as they are after the move.
    engine::Json ownerLogin = Ciphered("/account/loginAccountByToken", owners)["data"];
    EXPECT_FALSE(holdsTheLogin(ownerLogin["linkAccountData"]));
    // The login has returned another token, and the calls below use that one.
    owner = ownerLogin["userData"]["access_token"].AsString();
    // The owner takes the login back from the player. It is a second link for the same account, so
    // no reward comes with it, though it does have a wallet.
    engine::Json again = Ciphered("/account/linkOtherPlatformAccount", login, owner)["data"];
    EXPECT_EQ(again["changedItems"].size(), 0u) << "the owner's first link was rewarded already";
    login["platform_data"] = "nobody";
    EXPECT_FALSE(Ciphered("/account/searchPlatformLoginData", login, player)["data"]["hasData"].AsBool());

    // A guest login is a device's own: naming another device's id links nothing and moves nothing.
    login["platform_type"] = "GUEST";
    login["platform_data"] = "device-owner";
    // If this link went through, the player could take over device-owner's sign-in, which the last
    // check shows still leads to the owner's account.
    EXPECT_TRUE(Ciphered("/account/linkOtherPlatformAccount", login, player)["hasError"].AsBool());
    engine::Json device = engine::Json::MakeObject();
    device["platform_type"] = "GUEST";
    device["platform_data"] = "device-owner";
    EXPECT_EQ(Ciphered("/account/createAccountOrLogin", device)["data"]["userData"]["gamerId"].AsString(),
              ownerLogin["userData"]["gamerId"].AsString())
        << "the device still signs in to its own account";
}

// A grant asked again under its own request id (its reply lost, or the game killed before it kept
// what it got) brings the same items; every other request still finds each mail and coupon giving
// once, and a request without an id is answered as before.
TEST_F(LocalServerTest, AGrantAskedAgainUnderItsRequestIdBringsTheSameItemsAndNoOtherRequestDoes) {
    std::string token = GuestToken("device-grants");
    // Adds up every Gold entry of the reply, and gives 0 for a reply that granted none.
    auto gold = [](const engine::Json& reply) {
        int64_t total = 0;
        for (const engine::Json& item : reply["data"]["changedItems"].AsArray())
            if (item["item_id"].AsString() == "Gold") total += item["item_count"].AsInt();
        return total;
    };
    engine::Json mails = Ciphered("/post/find", engine::Json::MakeObject(), token)["data"]["userMailData"];
    engine::Json welcome = engine::Json::MakeArray();
    welcome.Push(mails[0]["mail_uuid"]);
    // A null id leaves the field out of the body, so the server sees a request without one and not
    // one with an empty id.
    auto receiveAll = [&](const char* requestId) {
        engine::Json body = engine::Json::MakeObject();
        body["mail_uuid_list"] = welcome;
        if (requestId) body["request_id"] = requestId;
        return Ciphered("/post/receiveAll", body, token);
    };
    // Takes the same mail by the path for a single one, so that the test can use one id on two
    // paths.
    auto receive = [&](const char* requestId) {
        engine::Json body = engine::Json::MakeObject();
        body["mail_uuid"] = welcome[0];
        body["request_id"] = requestId;
        return Ciphered("/post/receive", body, token);
    };
    auto coupon = [&](const char* code, const char* requestId) {
        engine::Json body = engine::Json::MakeObject();
        body["coupon_number"] = code;
        if (requestId) body["request_id"] = requestId;
        return Ciphered("/coupon/useCoupon", body, token);
    };

    // The same 5,000 comes back under r1 both times, as a repeat of the first answer. The later
    // calls, giving 0, show that the mail itself was used up once.
    EXPECT_EQ(gold(receiveAll("r1")), 5000);
    EXPECT_EQ(gold(receiveAll("r1")), 5000) << "the same request asked again";
    EXPECT_EQ(gold(receiveAll("r2")), 0) << "another request finds the mail received";
    EXPECT_EQ(gold(receiveAll(nullptr)), 0) << "a request without an id, as before";
    // r1 is known on the other path only. Here it counts as a new request, which finds the mail
    // already received.
    EXPECT_EQ(gold(receive("r1")), 0) << "an id is kept per path";

    engine::Json other = engine::Json::MakeObject();
    other["mail_uuid_list"] = engine::Json::MakeArray();
    // The list differs from the one first sent under r1, which is what makes this a different
    // request with a used id.
    other["mail_uuid_list"].Push("999");
    other["request_id"] = "r1";
    EXPECT_TRUE(Ciphered("/post/receiveAll", other, token)["hasError"].AsBool())
        << "an id names one request: another body under it is refused, not answered with its items";

    std::string otherToken = GuestToken("device-grants-other");
    engine::Json otherMails =
        Ciphered("/post/find", engine::Json::MakeObject(), otherToken)["data"]["userMailData"];
    engine::Json otherBody = engine::Json::MakeObject();
    otherBody["mail_uuid_list"] = engine::Json::MakeArray();
    otherBody["mail_uuid_list"].Push(otherMails[0]["mail_uuid"]);
    otherBody["request_id"] = "r1";
    // This account has its own welcome mail and has not used r1 before, so it gets the full 5,000.
    EXPECT_EQ(gold(Ciphered("/post/receiveAll", otherBody, otherToken)), 5000)
        << "another account's id is its own, neither refused nor answered with this account's items";

    // Sixty-five characters. The refusal comes without using up the coupon, as the next request
    // still gets its 2,000.
    const std::string oversized(65, 'x');
    EXPECT_TRUE(coupon("COILBREAK", oversized.c_str())["hasError"].AsBool())
        << "an id longer than a client's is refused";
    EXPECT_EQ(gold(coupon("COILBREAK", "c1")), 2000);
    EXPECT_EQ(gold(coupon("COILBREAK", "c1")), 2000) << "the same redemption asked again";
    // A new id does not open a used coupon again, and neither does leaving the id out.
    EXPECT_EQ(coupon("COILBREAK", "c2")["message"].AsString(), "coupon_used");
    EXPECT_EQ(coupon("COILBREAK", nullptr)["message"].AsString(), "coupon_used");
}

// A reply is sent whole at once: on a kept connection its body did not wait for the client to
// acknowledge its headers, which a client does only after 40 ms.
TEST_F(LocalServerTest, RepliesOnAKeptConnectionComeWithoutWaitingForTheClient) {
    httplib::Client client("127.0.0.1", server_.Port());
    // All requests must go over one connection, since the delay looked for shows only on a
    // connection that is kept.
    client.set_keep_alive(true);
    // Keeps the client's own small packets from being held back, so that the time measured is the
    // server's.
    client.set_tcp_nodelay(true);
    std::vector<double> milliseconds;
    for (int request = 0; request < 15; ++request) {
        const auto start = std::chrono::steady_clock::now();
        // The body is not enciphered and the login does not matter; the test needs only some reply
        // with a body.
        auto reply =
            client.Post("/v1/account/loginAccountByToken", "{}", "application/x-www-form-urlencoded");
        ASSERT_TRUE(reply);
        ASSERT_FALSE(reply->body.empty());
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Puts the median of the 15 times at index 7, with seven on either side. A few slow requests
    // on a busy machine therefore do not fail the test.
    std::nth_element(milliseconds.begin(), milliseconds.begin() + 7, milliseconds.end());
    // Half of the 40 ms wait, so a median request that had to sit it out would be well over the
    // bound.
    EXPECT_LT(milliseconds[7], 20.0) << "the median request, in milliseconds";
}

// The web sign-in page ends in the app's link: the named user, else the account's own Apple
// login, else a user of that account's own; an unknown account ends in a link without a user.
TEST_F(LocalServerTest, TheSignInPageSendsTheBrowserBackToTheApp) {
    std::string token = GuestToken("device-web");
    engine::Json body = engine::Json::MakeObject();
    // The guest sign-in helper returns only the token, so the gamer id is fetched through a token
    // login.
    body["token"] = token;
    const std::string gamerId =
        Ciphered("/account/loginAccountByToken", body)["data"]["userData"]["gamerId"].AsString();
    httplib::Client client("127.0.0.1", server_.Port());
    // The client does not follow redirects by default, so the tests see the 302 and its Location
    // header.
    auto page = [&](const std::string& query) { return client.Get(std::string(SignInPage::kPath) + query); };

    auto own = page("?gamerId=" + gamerId);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->status, 302);
    // This account has linked no such login and the query names no user, so the link carries a
    // user made from the gamer id.
    EXPECT_EQ(own->get_header_value("Location"), "coilbreak://applelogin?appleUserId=apple-" + gamerId);
    // The user stays one query value (this test client decodes the header it reads).
    auto named = page("?gamerId=" + gamerId + "&appleUser=a%20b%26c%3Cx");
    EXPECT_EQ(named->get_header_value("Location"), "coilbreak://applelogin?appleUserId=a b&c<x");
    // The page repeats the link in its body with the user still encoded: space as %20, & as %26
    // and < as %3C. A bare & would begin another query value.
    EXPECT_NE(named->body.find("appleUserId=a%20b%26c%3Cx"), std::string::npos);
    EXPECT_EQ(named->body.find("<x"), std::string::npos) << "the user is escaped in the page";
    EXPECT_EQ(page("?gamerId=nobody")->get_header_value("Location"), "coilbreak://applelogin");
}

}  // namespace
}  // namespace cb::local
