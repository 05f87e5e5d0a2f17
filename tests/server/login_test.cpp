/*
 * Checks which account the client ends up in after first launches, token logins, refusals, silent
 * servers and withdrawals. Several tests launch one manager, clean it up and launch a second,
 * which stands for the next start of the game: the stored login outlives the manager because the
 * fixture's device stays open. In between, a test changes the server's side, by revoking tokens,
 * stopping the server or arming a fault. What was asked or shown is read from shown_, and the
 * traffic from differences in the server's request count.
 */
#include <algorithm>

#include "engine/device/atomic_file.h"
#include "engine/device/crash_reporter.h"
#include "engine/device/outside_world.h"
#include "localserver/local_accounts.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_faults.h"
#include "server/auth_token_helper.h"
#include "server_fixture.h"

namespace cb::testing {
namespace {

class LoginTest : public ServerTest {
protected:
    // Signs in, links a platform login and leaves it stored as the device's login: the player now
    // plays that account, and the device's guest is another one.
    std::string SwitchToLinkedAccount(const std::string& platformUser) {
        ServerManager* first = Launch();
        auto linked = Await(first->CreateAccountOrLoginAsync("AOS", platformUser, ""));
        EXPECT_TRUE(linked && !linked->hasError);
        // A failed login yields an empty id instead of a null dereference. The check above it has
        // to be an EXPECT, since a fatal ASSERT cannot be used in a function that returns a value.
        std::string linkedId = linked && linked->data ? linked->data->userData->gamerId : "";
        // Ends this manager but leaves the stored login in place, so the caller's next Launch
        // signs in to the linked account by token.
        first->Cleanup();
        return linkedId;
    }
};

TEST_F(LoginTest, AFirstLaunchMakesAGuestAndTheNextSignsInByTokenToTheSameAccount) {
    auto reports = std::make_unique<engine::DesktopCrashReporter>();
    // Taken before the pointer is moved away. The move hands over ownership without relocating the
    // object, so the reference still reaches it.
    engine::DesktopCrashReporter& crashReports = *reports;
    // Has to precede the launch, because the line looked for below is written during login.
    engine::OutsideWorld::SetCrashReports(std::move(reports));
    ServerManager* first = Launch();
    ASSERT_TRUE(first->IsLoggedIn());
    EXPECT_TRUE(first->IsNewAccount());
    std::string gamerId = first->CurrentGamerId();
    EXPECT_FALSE(gamerId.empty());
    EXPECT_EQ(AuthTokenHelper::GetGamerID(), gamerId);
    std::vector<std::string> reported = crashReports.Lines();
    EXPECT_NE(std::ranges::find(reported, "user " + gamerId), reported.end())
        << "crash reports name the account";

    // All three documents are needed for the second launch to count the account as set up. Each
    // gets the same content, which lets the checks below read gold from the first document
    // whichever key it has.
    for (std::string key : {"currency", "player", "progress"}) {
        auto saved = Await(first->SilentSaveGameDataAsync(key, R"({"gold": 1234, "turretKit": 7})"));
        ASSERT_TRUE(saved && !saved->hasError) << key;
    }
    first->Cleanup();

    // The counter keeps running for as long as the server does, so the cost of the second launch
    // is measured as a difference.
    int requestsBefore = server_->RequestCount();
    ServerManager* second = Launch();
    ASSERT_TRUE(second->IsLoggedIn());
    EXPECT_EQ(second->CurrentGamerId(), gamerId);
    EXPECT_FALSE(second->IsNewAccount()) << "all three set-up documents are stored";
    EXPECT_EQ(server_->RequestCount() - requestsBefore, 2) << "token login and connection information only";

    auto all = Await(second->LoadAllGameDataAsync());
    ASSERT_TRUE(all && all->data);
    ASSERT_EQ(all->data->size(), 3u);
    EXPECT_EQ((*all->data)[0].data["gold"].AsInt(), 1234) << "documents come back as objects";

    // The wallet reads back whatever the case of its keys.
    auto wallet = Await(second->LoadSingleGameDataAsync());
    // The field was saved as turretKit and is read here as turretkit, so a reader that matched
    // case would miss the 7.
    ASSERT_TRUE(wallet && wallet->data);
    EXPECT_EQ(wallet->data->data.gold, 1234);
    EXPECT_EQ(wallet->data->data.turretkit, 7);
}

TEST_F(LoginTest, TheTokenIsStoredEncipheredInAnOwnerOnlyFile) {
    Launch();
    std::string token = AuthTokenHelper::GetAccessToken();
    ASSERT_FALSE(token.empty());
    // The check reads the file from disk, so pending settings must be written first.
    device_->Settings().Flush();
    // A missing file becomes empty text. The token search would then pass for the wrong reason,
    // but the search for the name "AccessToken" would fail, so the two checks only work together.
    const std::string text = engine::ReadWholeFile(device_->Settings().File()).value_or("");
    EXPECT_EQ(text.find(token), std::string::npos);
    EXPECT_NE(text.find("AccessToken"), std::string::npos);
    // The mask keeps the group and other bits and ignores the owner's. Mode 0600 leaves nothing,
    // while 0644 would leave 0044 and fail.
    auto permissions = std::filesystem::status(device_->Settings().File()).permissions();
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(LoginTest, AServerThatDoesNotAnswerKeepsTheStoredLogin) {
    ServerManager* first = Launch();
    std::string gamerId = first->CurrentGamerId();
    first->Cleanup();
    StopServer();
    // The script must outlast the prompts, because an empty one answers "retry" and the server
    // stays down for the rest of this test.
    answers_ = std::deque<bool>(40, false);  // the player leaves every time-out popup
    ServerManager* second = Launch();
    EXPECT_FALSE(second->IsLoggedIn());
    EXPECT_EQ(AuthTokenHelper::GetGamerID(), gamerId);
    EXPECT_TRUE(AuthTokenHelper::HasAccessToken()) << "only a refusal forgets the stored login";
}

TEST_F(LoginTest, ATokenLoginWithoutAnswerNeverFallsBackToTheGuest) {
    std::string linkedId = SwitchToLinkedAccount("google-user-2");

    // The server is down for the token login and back before the player's answer: leaving the
    // time-out popup ends the token login without a reply while the guest login would succeed.
    StopServer();
    // Runs a few frames after the prompt appears. It clears itself so that a later prompt does not
    // restart the server again; this is possible from inside the call because the dialog runs its
    // own copy of the function.
    ScriptedDialogs::beforeAnswer = [this] {
        RestartServer();
        ScriptedDialogs::beforeAnswer = nullptr;
    };
    answers_ = {false};
    ServerManager* second = Launch();
    EXPECT_EQ(AuthTokenHelper::GetGamerID(), linkedId) << "the guest's login must not replace it";
    EXPECT_EQ(second->CurrentGamerId(), linkedId);
}

TEST_F(LoginTest, TheRetryingLoginKeepsTheStoredLoginWhenTheServerDoesNotAnswer) {
    ServerManager* manager = Launch();
    std::string gamerId = manager->CurrentGamerId();
    StopServer();
    answers_ = std::deque<bool>(10, false);  // the player leaves every time-out popup
    auto reply = Await(manager->LoginWithTokenRetryAndFallbackAsync("GUEST", "another-device"));
    EXPECT_FALSE(reply);
    EXPECT_TRUE(AuthTokenHelper::HasAccessToken()) << "only refusals count against the stored login";
    EXPECT_EQ(AuthTokenHelper::GetGamerID(), gamerId);
}

TEST_F(LoginTest, ARefusedTokenFallsBackToTheGuestInTheSameAttempt) {
    ServerManager* first = Launch();
    std::string gamerId = first->CurrentGamerId();
    first->Cleanup();
    // Changes only the server's side. The client still holds its old token and learns of the
    // refusal when it sends it.
    server_->Database().Transaction(
        [&] { local::LocalAccounts::RevokeTokens(server_->Database(), gamerId); });
    ServerManager* second = Launch();
    EXPECT_TRUE(second->IsLoggedIn());
    EXPECT_EQ(second->CurrentGamerId(), gamerId) << "the guest is the same device's account";
    EXPECT_TRUE(shown_.prompts.empty());
}

TEST_F(LoginTest, ARevokedTokenIsReplacedWithoutAnyPopupAndTheActionRunsOnce) {
    ServerManager* manager = Launch();
    std::string gamerId = manager->CurrentGamerId();
    server_->Database().Transaction(
        [&] { local::LocalAccounts::RevokeTokens(server_->Database(), gamerId); });
    auto saved = Await(manager->SaveGameDataAsync("player", R"({"level": 3})"));
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->hasError);
    EXPECT_TRUE(shown_.prompts.empty());
    // Reads back through the renewed login: only "player" was saved, so one document is expected.
    auto all = Await(manager->LoadAllGameDataAsync());
    ASSERT_TRUE(all && all->data);
    EXPECT_EQ(all->data->size(), 1u);
}

// The counterpart of the guest tests: here the guest login that follows a refused token succeeds
// but leads to a different account, so the pending save has to be dropped.
TEST_F(LoginTest, AReloginIntoAnotherAccountKeepsNothingAndStops) {
    std::string linkedId = SwitchToLinkedAccount("google-user-1");
    ServerManager* second = Launch();
    ASSERT_EQ(second->CurrentGamerId(), linkedId);

    server_->Database().Transaction(
        [&] { local::LocalAccounts::RevokeTokens(server_->Database(), linkedId); });
    int requestsBefore = server_->RequestCount();
    auto saved = Await(second->SilentSaveGameDataAsync("player", R"({"level": 9})"));
    EXPECT_FALSE(saved) << "the save must not reach the guest's account";
    EXPECT_EQ(shown_.stops, std::vector<std::string>{"expired"});
    EXPECT_FALSE(AuthTokenHelper::HasAccessToken());
    // The token is forgotten but the id stays, and it is still the linked account's, not the
    // guest's.
    EXPECT_EQ(AuthTokenHelper::GetGamerID(), linkedId);
    EXPECT_EQ(server_->RequestCount() - requestsBefore, 2)
        << "the refused save and the guest login, no resend";
}

TEST_F(LoginTest, AWithdrawalWhoseReplyIsCutEndsAsDoneAndTouchesNoOtherAccount) {
    // Prepares a new statement on each call, so every count reflects the table at that moment.
    // Step moves to the single result row before it is read.
    auto accounts = [this] {
        auto count = server_->Database().Prepare("SELECT COUNT(*) FROM accounts");
        count.Step();
        return count.Int(0);
    };
    // The device's own guest playing, then a linked account, beside which the guest stays.
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "a linked account" : "the device's guest");
        // The first round deleted the guest, so the launch inside this helper has to make a new
        // one before the platform login is linked.
        if (linked) SwitchToLinkedAccount("google-user-withdrawn");
        ServerManager* manager = Launch();
        std::string playing = manager->CurrentGamerId();
        // Counted after the launch, so accounts made while signing in do not blur the difference
        // of one.
        int64_t before = accounts();
        // Armed once login is over, and for the withdrawal path alone, so the launch is
        // unaffected.
        server_->Database().Transaction([&] {
            local::LocalFaults::Arm(server_->Database(), "/account/withdrawAccount", local::FaultKind::Cut,
                                    1);
        });
        auto withdrawn = Await(manager->WithdrawAccountAsync());
        ASSERT_TRUE(withdrawn);
        EXPECT_FALSE(withdrawn->hasError);
        // The popup records are not cleared between rounds, so an entry from the first would also
        // fail the second.
        EXPECT_TRUE(shown_.stops.empty()) << "no expired-login stop over the deletion";
        EXPECT_TRUE(shown_.prompts.empty());
        EXPECT_FALSE(manager->IsLoggedIn());
        EXPECT_FALSE(AuthTokenHelper::HasAccessToken());
        EXPECT_EQ(accounts(), before - 1) << "the account played is gone, and no guest was made or withdrawn";
        // The count alone would also fit the loss of the wrong account; finding no row for this id
        // shows that it was the one being played.
        auto gone = server_->Database().Prepare("SELECT 1 FROM accounts WHERE gamer_id = ?");
        gone.Bind(1, playing);
        EXPECT_FALSE(gone.Step());
        manager->Cleanup();
    }
}

}  // namespace
}  // namespace cb::testing
