// What a forged client sends and the server must not take: numbers that no table allows, numbers
// wider than their column, texts past their limit, and stored numbers whose sum passes 64 bits,
// which must not break anyone's board. Each table below names the endpoint and the member.
#include <limits>

#include "core/data/wire_forms.h"
#include "localserver/local_client.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

// Sends requests that are ordinary except for one value and expects an error envelope, then shows
// that ordinary requests still pass. Send picks the wire form from the path, Refused reads the
// error flag, Data expects success and unwraps the reply, and With changes one member of a base
// body. Two tests go around these helpers: one writes extreme numbers straight into the database
// to see the boards add them up, the other calls the server with raw text for every path it lists.
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
// A fixed date, which the tests shift by hours, so that endpoints bound to a season answer alike
// on whatever day the tests run.
const engine::DateTime kFriday = engine::DateTime::Make(2026, 12, 25);

class ForgedValuesTest : public testing::LocalClientTest {
protected:
    // With the form chosen here, the case tables need to give only a path and a body.
    engine::Json Send(const std::string& path, const engine::Json& body, const std::string& token) {
        return WireFormOf(path) == WireForm::Plain ? Plain(path, body, token) : Ciphered(path, body, token);
    }
    engine::Json Send(const std::string& path, const engine::Json& body) { return Send(path, body, token_); }
    bool Refused(const std::string& path, const engine::Json& body) {
        return Send(path, body)["hasError"].AsBool();
    }
    // A failed expectation here does not stop the test: the reply's data is returned either way,
    // and the message shows the first 300 characters of the envelope.
    engine::Json Data(const std::string& path, const engine::Json& body = engine::Json::MakeObject()) {
        engine::Json envelope = Send(path, body);
        EXPECT_FALSE(envelope["hasError"].AsBool()) << path << " " << envelope.Dump().substr(0, 300);
        return envelope["data"];
    }
    // The base is parsed afresh on each call, so no case sees another's change. The key is
    // overwritten if the base has it and added if not.
    static engine::Json With(const char* base, std::string_view key, engine::Json value) {
        engine::Json body = engine::Json::Parse(base);
        body[key] = std::move(value);
        return body;
    }
};

// An ordinary result of each kind, as the game sends it.
constexpr const char* kStageClear =
    R"({"stage_id":2001,"profile_border":1,"profile_icon":2,"equip_weapon":2003,"equip_body":0,"atk":700,)"
    R"("applied_pass_type":0,"user_level":0,"units_info":[{"unit_type":1,"unit_level":3}]})";
// Its score of 301234 is accepted, which places the refused 2,000,000 of the test below above the
// bound and this one under it.
constexpr const char* kHordeRun =
    R"({"profile_border":1,"profile_icon":2,"applied_pass_type":0,"equip_weapon":2003,"equip_body":0,)"
    R"("atk":700,"score":301234})";
constexpr const char* kArkClear =
    R"({"stage_id":6005,"profile_border":1,"profile_icon":2,"applied_pass_type":0,"atk":300,"card_count":12})";
// The tower and the punch send their equipment ids as text, where the bodies above send numbers.
constexpr const char* kClimb =
    R"({"profile_border":1,"profile_icon":2,"applied_pass_type":0,"atk":700,"equip_weapon":"2003",)"
    R"("equip_body":"0","cleared_race_types":1,"stage":10003})";
constexpr const char* kPunch =
    R"({"profile_border":1,"profile_icon":2,"applied_pass_type":0,"equip_weapon":"2003","equip_body":"0",)"
    R"("atk":700,"damage":1000000})";

TEST_F(ForgedValuesTest, ResultsPastWhatTheTablesAllowAreRefusedAndOrdinaryOnesPass) {
    SetClock(kFriday.AddHours(10));  // an Ark season runs
    struct Case {
        const char* path;
        const char* base;
        std::string_view key;
        engine::Json value;
    };
    // Each case differs from an accepted body in one member, so a refusal can be put down to that
    // member.
    const Case refused[] = {
        {"/stage/clear", kStageClear, "stage_id", 2999},  // past the stage table's last
        {"/stage/clear", kStageClear, "atk", -5},
        {"/stage/clear", kStageClear, "atk", kMax64},
        {"/stage/clear", kStageClear, "user_level", kMax64},
        {"/stage/clear", kStageClear, "user_level", -1},
        {"/stage/clear", kStageClear, "units_info",
         engine::Json::Parse(R"([{"unit_type":99,"unit_level":3}])")},
        {"/stage/clear", kStageClear, "units_info",
         engine::Json::Parse(R"([{"unit_type":1,"unit_level":-4}])")},
        {"/infinityStage/clear", kHordeRun, "score", kMax64},
        {"/infinityStage/clear", kHordeRun, "score", 2'000'000},  // more than any horde stage holds
        {"/infinityStage/clear", kHordeRun, "atk", -1},
        {"/ark/clear", kArkClear, "stage_id", 6999},
        {"/ark/clear", kArkClear, "atk", 5'000'000'000},  // wider than the board's row
        {"/raceTower/clear", kClimb, "stage", 11000},
        {"/raceTower/clear", kClimb, "atk", kMax64},
        {"/punchKing/clear", kPunch, "damage", kMax64},
        {"/punchKing/clear", kPunch, "atk", -700},
    };
    for (const Case& one : refused)
        EXPECT_TRUE(Refused(one.path, With(one.base, one.key, one.value))) << one.path << " " << one.key;

    // The unchanged bodies must pass; otherwise the refusals above could come from a fault in the
    // base body or from a season that is not running.
    for (const auto& [path, body] : {std::pair{"/stage/clear", kStageClear},
                                     {"/infinityStage/clear", kHordeRun},
                                     {"/ark/clear", kArkClear},
                                     {"/raceTower/clear", kClimb},
                                     {"/punchKing/clear", kPunch}})
        EXPECT_FALSE(Refused(path, engine::Json::Parse(body))) << path;
}

TEST_F(ForgedValuesTest, AGuildMembersNumbersMustFitTheirFields) {
    // A level that read back as -1 and a combat power past any account's.
    EXPECT_TRUE(Refused("/guild/quickJoin", engine::Json::Parse(R"({"level":9223372036854775807})")));
    // The player has to be in a guild from here on, or the requests below would be refused for
    // that reason and not for their numbers. The join above was refused, so this one is the first.
    Data("/guild/quickJoin", engine::Json::Parse(R"({"level":12,"combat_power":5000})"));
    // 4294967297 is 2^32 + 1: cut to 32 bits it would pass for icon 1.
    for (const auto& [path, body] :
         {std::pair{"/guild/setMyCombatPower", R"({"combat_power":9223372036854775807})"},
          {"/guild/setMyCombatPower", R"({"combat_power":-1})"},
          {"/guild/raid/clear", R"({"damage":9223372036854775807,"atk":10})"},
          {"/guild/raid/clear", R"({"damage":10,"atk":10,"profile_icon":4294967297})"}})
        EXPECT_TRUE(Refused(path, engine::Json::Parse(body))) << path << " " << body;
    // A minion past the upgrade table's last level, beside one at it.
    const std::string lineUp =
        R"({"has_minion":true,"minion_combat_power":10,"minions_info":[{"minion_id":2101,)"
        R"("minion_rank":1,"minion_rarity":0,"minion_atk":10,"enhance_level":)";
    // The text is left open after enhance_level, so the level and the closing brackets are added
    // here: 41 is refused and 40, the last level, is taken.
    EXPECT_TRUE(Refused("/guild/rental/setMyMinionInfo", engine::Json::Parse(lineUp + "41}]}")));
    Data("/guild/rental/setMyMinionInfo", engine::Json::Parse(lineUp + "40}]}"));
    EXPECT_EQ(Data("/guild/getMyGuild")["guild"]["members"].size() > 0, true);
}

// Rows stored before the bounds (or by any path that missed them) still add up on every board.
TEST_F(ForgedValuesTest, SumsOfStoredNumbersPast64BitsHoldAtTheLimitAndEveryoneStillReads) {
    SetClock(kFriday.AddHours(30));
    const std::string forger = GuestToken("device-forger");
    // This leaves the forger's run as the only one in the store, which the updates without a WHERE
    // below rely on.
    ASSERT_FALSE(Send("/infinityStage/clear", engine::Json::Parse(kHordeRun), forger)["hasError"].AsBool());
    Data("/guild/quickJoin");
    ASSERT_FALSE(Send("/guild/quickJoin", engine::Json::MakeObject(), forger)["hasError"].AsBool());
    // Written straight to the tables, because the endpoints refuse such numbers.
    server_.Database().Transaction([&] {
        server_.Database().Prepare("UPDATE horde_runs SET score = ?").Bind(1, kMax64).Run();
        // Copies the run to the following day, so the forger has two days at the limit. Their
        // plain 64-bit sum would wrap to -2, and SQLite's SUM() raises an integer overflow error
        // on such rows.
        server_.Database()
            .Prepare(
                "INSERT INTO horde_runs (gamer_id, season, day, score, record, reached_at) SELECT gamer_id, "
                "season, day + 1, score, record, reached_at FROM horde_runs")
            .Run();
        // Both members get the largest combat power, so the guild's total passes 64 bits as well.
        server_.Database().Prepare("UPDATE guild_members SET combat_power = ?").Bind(1, kMax64).Run();
    });

    // The honest player shares the board with the forged rows, and his reads must succeed too.
    EXPECT_EQ(Data("/infinityRanking/getRank")["myRank"].AsInt(), 0) << "the player has no run";
    Data("/infinityRanking/enter");
    Data("/infinityStage/getRank");
    const engine::Json forged = Send("/infinityRanking/getRank", engine::Json::MakeObject(), forger)["data"];
    EXPECT_EQ(forged["myRank"].AsInt(), 1);
    EXPECT_EQ(forged["myScore"].AsInt(), kMax64) << "two days at the limit sum to the limit, not below zero";

    const engine::Json groups = Data("/guild/getGroupRanking");
    EXPECT_FALSE(groups.IsNull());
}

TEST_F(ForgedValuesTest, TextsPastTheirLimitAreRefusedWhereverTheyStand) {
    const std::string kilobytes(2000, 'x');
    const std::string skin(33, '7');
    struct Case {
        const char* path;
        engine::Json body;
    };
    // The long text stands in different places: as a member's value, inside a document given as
    // log data, inside an array, and as a member's name.
    Case refused[] = {
        {"/punchKing/clear", With(kPunch, "equip_weapon", skin)},
        {"/raceTower/clear", With(kClimb, "equip_body", skin)},
        {"/log/insert", With(R"({"logType":"tap"})", "data", std::string(9000, 'a'))},
        {"/log/insert", With(R"({"logType":"tap"})", "data",
                             engine::Json::Parse(R"({"a":")" + std::string(1000, 'a') + R"(","b":")" +
                                                 std::string(8000, 'b') + R"("})"))},
        {"/guild/searchGuild", With("{}", "keyword", kilobytes)},
        {"/guild/chat/sendChat", With("{}", "message", std::string(5000, 'm'))},
        {"/post/find", With("{}", "anything", engine::Json(engine::Json::Array{kilobytes}))},
        {"/post/find", With("{}", kilobytes, 1)},
        {"/account/updateNickName", With("{}", "nick_name", kilobytes)},
    };
    for (Case& one : refused) {
        const engine::Json reply = Send(one.path, one.body);
        EXPECT_TRUE(reply["hasError"].AsBool()) << one.path;
    }
    // Signing in is sent with an empty token, since this request is what hands one out.
    engine::Json login = With(R"({"platform_type":"GOOGLE"})", "platform_data", std::string(5000, 't'));
    EXPECT_TRUE(Send("/account/createAccountOrLogin", login, "")["hasError"].AsBool());

    // Long texts where they belong: a sign-in token, an event's data, a saved document.
    login["platform_data"] = std::string(1500, 't');
    EXPECT_FALSE(Send("/account/createAccountOrLogin", login, "")["hasError"].AsBool());
    // 3000 characters of log data pass where 9000 were refused above.
    Data("/log/insert", With(R"({"logType":"tap"})", "data", std::string(3000, 'a')));
    engine::Json document = engine::Json::MakeObject();
    document["text"] = std::string(100'000, 'd');
    // The document travels as text inside data, so this member takes 100,000 characters that
    // others would refuse.
    Data("/gameData/save", With(R"({"key":"notes"})", "data", document.Dump()));
}

// The bounds stand before every handler: no endpoint takes a long text in a member it does not name,
// or a number past double range, whoever calls.
TEST_F(ForgedValuesTest, EveryEndpointRefusesALongTextAndAnInfiniteNumberBeforeItsHandlerRuns) {
    // One byte past the limit, in a member with a made-up name: a check made per known member
    // would miss it.
    const std::string longText = R"({"unnamed_member":")" + std::string(kMaxTextBytes + 1, 'x') + R"("})";
    // The paths come from the server's own list, so an endpoint added there is covered without a
    // change here.
    for (const std::string& path : LocalEndpoints::Paths()) {
        // 1e400 is beyond the largest double, about 1.8e308. It sits inside an array, so the check
        // has to look below the top level.
        for (const std::string& body : {longText, std::string(R"({"unnamed_member":[1e400]})")}) {
            const std::string sent =
                WireFormOf(path) == WireForm::Plain ? body : SVCrypt::AESEncrypt256(body, kKey, 16);
            const LocalReply reply = server_.Answer("/v1" + path, "Bearer " + token_, sent);
            // The refusal is told in the envelope, as code 400; the HTTP status stays 200.
            ASSERT_EQ(reply.status, 200) << path;
            const std::string text = WireFormOf(path) == WireForm::Plain
                                         ? reply.text
                                         : SVCrypt::AESDecrypt256(reply.text, kKey, 16);
            const engine::Json envelope = engine::Json::Parse(text);
            EXPECT_TRUE(envelope["hasError"].AsBool()) << path << " " << body.substr(0, 30);
            EXPECT_EQ(envelope["code"].AsInt(), 400) << path;
        }
    }
}

TEST_F(ForgedValuesTest, ADocumentIsStoredExactlyAsAcceptedOrNotAtAll) {
    // The two ends of the signed 64-bit range. A double cannot hold 9223372036854775807 and would
    // give back 9223372036854775808, so the comparison of texts shows that integers stay integers.
    const std::string exact = R"({"big":9223372036854775807,"small":-9223372036854775808,"ratio":0.1})";
    Data("/gameData/save", With(R"({"key":"numbers"})", "data", exact));
    EXPECT_EQ(Data("/gameData/load", engine::Json::Parse(R"({"key":"numbers"})"))["data"].Dump(), exact);

    for (const char* past : {R"({"gold":1e400})", R"({"list":[1,-1e999]})"}) {
        EXPECT_TRUE(Refused("/gameData/save", With(R"({"key":"numbers"})", "data", past))) << past;
        // saveAll takes a list of objects, each with the document's key as its member name, so the
        // same bad text is tried by this way in as well.
        engine::Json all = engine::Json::MakeObject();
        all["allData"] = engine::Json(engine::Json::Array{With("{}", "numbers", past)});
        EXPECT_TRUE(Refused("/gameData/saveAll", all)) << past;
    }
    // After four refused saves the first document is still there, unchanged.
    EXPECT_EQ(Data("/gameData/load", engine::Json::Parse(R"({"key":"numbers"})"))["data"].Dump(), exact);
    // A request's own number past double range is refused before any family reads it; sent as text,
    // since a document would write it as null.
    const LocalReply reply = server_.Answer("/v1/punchKing/clear", "Bearer " + token_,
                                            SVCrypt::AESEncrypt256(R"({"damage":1e400})", kKey, 16));
    // The wording is checked because this body also lacks the other members of a punch result, and
    // a bare error would not tell which check refused it.
    EXPECT_NE(SVCrypt::AESDecrypt256(reply.text, kKey, 16).find("past double range"), std::string::npos);
}

}  // namespace
}  // namespace cb::local
