/*
 * Calls the stop handlers directly, or raises their conditions through flags in the local server's
 * database, and compares the popups the fixture collects in shown_ with an exact list. Comparing
 * whole lists checks order and number together, so a missing, repeated or extra popup fails the
 * test. Tests that go through the manager also check what the caller gets back: a falsy result, or
 * a login still pending. The WireFormat tests cover the steps around a request, from the rules
 * applied to a URL to the reading of the reply's code.
 */
#include "server/server_stops.h"

#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "server/server_manager.h"
#include "server/services/mail_records.h"
#include "server/services/ranking_records.h"
#include "server/wire_format.h"
#include "server_fixture.h"

namespace cb::testing {
namespace {

using StopsTest = ServerTest;

// Seven calls leave four entries, in the order in which each kind first appeared. The two update
// calls together give one "update", and the repeated expired and maintenance calls add nothing.
TEST_F(StopsTest, EachStopShowsItsOwnPopupOnce) {
    ServerStops::HandleUpdate(false, true);
    ServerStops::HandleUpdate(true, false);
    ServerStops::HandleSessionExpired();
    ServerStops::HandleSessionExpired();
    ServerStops::HandleBannedUser("");
    UserData maintenance;
    ServerStops::HandleMaintenance(&maintenance);
    ServerStops::HandleMaintenance(&maintenance);
    EXPECT_EQ(shown_.stops, (std::vector<std::string>{"update", "expired", "banned", "maintenance"}))
        << "an optional update must not hide a later expired login";
}

TEST_F(StopsTest, AMaintenanceFlagOnTheSessionCheckStopsTheCaller) {
    ServerManager* manager = Launch();
    // The flag goes in after Launch(), so the session check below is the first call this test
    // makes with maintenance switched on.
    server_->Database().Transaction(
        [&] { local::LocalControls::SetInt(server_->Database(), "maintenance", 1); });
    auto check = Await(manager->SessionCheckAsync());
    EXPECT_FALSE(check);
    EXPECT_EQ(shown_.stops, std::vector<std::string>{"maintenance"});
}

TEST_F(StopsTest, AnExpiredLoginStopsAtOnceWithItsOwnPopupAndNoRelogin) {
    ServerManager* manager = Launch();
    server_->Database().Transaction(
        [&] { local::LocalControls::SetInt(server_->Database(), local::LocalControls::kSessionExpired, 1); });
    // Counted after the launch, so the requests made while starting up stay out of the difference.
    int before = server_->RequestCount();
    EXPECT_FALSE(Await(manager->GetMailListAsync()));
    EXPECT_FALSE(Await(manager->GetStageRankingAsync()));
    // Two calls, two requests: a retry or a new login by either would raise the difference to
    // three or more. Both calls fail, yet the list below holds a single "expired".
    EXPECT_EQ(server_->RequestCount() - before, 2) << "one attempt each, and no re-login";
    EXPECT_EQ(shown_.stops, std::vector<std::string>{"expired"});
    EXPECT_TRUE(shown_.prompts.empty());
}

TEST_F(StopsTest, ARequiredUpdateHoldsTheLogin) {
    // Set before the manager exists, because the login that InitializeAsync starts has to meet the
    // flag on its way.
    server_->Database().Transaction(
        [&] { local::LocalControls::SetInt(server_->Database(), "requiredUpdate", 1); });
    engine::Node* node = engine::Node::Create("ServerManager");
    auto* manager = node->AddComponent<ServerManager>();
    auto init = manager->InitializeAsync();
    // The task is looked at after a fixed number of frames instead of awaited, since waiting for a
    // login that never completes would not end.
    Frames(300);
    EXPECT_FALSE(init.IsDone()) << "the update popup ends the game; the login never completes";
    EXPECT_EQ(shown_.stops, std::vector<std::string>{"update"});
}

TEST_F(StopsTest, TheInquiryMailNamesThePlayerAndTheMachine) {
    std::string body = ServerStops::InquiryMailBody("g-42");
    // The model and the system differ from machine to machine, so the test pins the labels and
    // line breaks around them and leaves their values open.
    EXPECT_TRUE(body.starts_with("gamerId : g-42\nVersion : 1.0.0\nDevice Model : "));
    EXPECT_NE(body.find("\n\nDevice OS : "), std::string::npos);
    EXPECT_TRUE(body.ends_with(std::string(40, '_') + "\n\ninquiry_mail_body_placeholder"));
}

// The envelope's code is read from outside: any number, whole or not, in range or not, leaves the
// reply a reply, and only the stop codes themselves (written whole or as a whole decimal) stop.
TEST_F(StopsTest, OnlyTheStopCodesStopAReplyWhateverNumberItsCodeIs) {
    struct Case {
        const char* body;
        AttemptOutcome outcome;
        std::vector<std::string> stops;
    };
    // 101.5 would become 101 if its fraction were cut off, and 1e300 and -9.3e18 lie outside the
    // 64-bit integer range, so the code has to be checked as a number before it is converted.
    // 101.0 is whole and counts as 101.
    for (const Case& c : std::initializer_list<Case>{
             {R"({"code":2.2})", AttemptOutcome::Reply, {}},
             {R"({"code":101.5})", AttemptOutcome::Reply, {}},
             {R"({"code":1e300})", AttemptOutcome::Reply, {}},
             {R"({"code":-9.3e18})", AttemptOutcome::Reply, {}},
             {R"({"code":0})", AttemptOutcome::Reply, {}},
             {R"({"code":101.0})", AttemptOutcome::Stopped, {"banned"}},
             {R"({"code":9997})", AttemptOutcome::Stopped, {"expired"}},
         }) {
        // Without the reset, the "banned" of the 101.0 case would still be in the list when the
        // 9997 case expects "expired" alone.
        shown_ = {};
        engine::HttpResponse response;
        // Each case has status 200, so the outcomes differ only through the code in the body.
        response.status = 200;
        response.body = c.body;
        AttemptResult read = WireFormat::ReadReply(response, "http://127.0.0.1/v1/gameData/load", true, "");
        EXPECT_EQ(read.outcome, c.outcome) << c.body;
        EXPECT_EQ(shown_.stops, c.stops) << c.body;
    }
}

// The two answers are independent, and the table holds all four combinations of them. Under
// punchKing, enter is plain while clear is not, so the folder alone does not decide. GAMEDATA/save
// loses the plain treatment that gameData/save gets, which shows that case matters.
TEST(WireFormat, PathRulesAreCaseSensitiveSubstringTests) {
    struct Case {
        const char* url;
        bool plain;
        bool authenticated;
    };
    for (Case c : std::initializer_list<Case>{
             {"https://h/v1/gameData/save", true, true},
             {"https://h/v1/gameData/getOtherGamerData", true, true},
             {"https://h/v1/account/createAccountOrLogin", false, false},
             {"https://h/v1/account/loginAccountByToken", false, false},
             {"https://h/v1/account/sessionCheck", false, true},
             {"https://h/v1/punchKing/enter", true, true},
             {"https://h/v1/punchKing/clear", false, true},
             {"https://h/v1/punchKing/resetLastSeasonData", false, true},
             {"https://h/v1/ark/getRank", true, true},
             {"https://h/v1/guild/chat/getChatList", true, true},
             {"https://h/v1/GAMEDATA/save", false, true},
         }) {
        EXPECT_EQ(WireFormat::ShouldSkipEncryption(c.url), c.plain) << c.url;
        EXPECT_EQ(WireFormat::RequiresAuthentication(c.url), c.authenticated) << c.url;
    }
}

}  // namespace
}  // namespace cb::testing
