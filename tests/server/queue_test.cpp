/*
 * Follows requests from the server manager through the queue to the popups, covering retries,
 * stops, shared prompts and the loading time-out. Most tests launch first and then disturb the
 * server, so that login itself goes through undisturbed. Scripted answers and the beforeAnswer
 * hook have to be set before the call that raises the prompt; with no script, a prompt is answered
 * with "retry". Request counts are compared with a value taken just before the action, except
 * where a restart has begun a new count.
 */
#include "engine/tasks/completion_source.h"
#include "localserver/local_accounts.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"
#include "server/delayed_loading.h"
#include "server/wire_format.h"
#include "server_fixture.h"

namespace cb::testing {
namespace {

using QueueTest = ServerTest;

// Runs the revocation in a transaction and hands the id back. The server is passed in because a
// free function cannot reach the fixture's protected server_.
std::string Revoke(ServerTest& test, local::LocalServer& server, const std::string& gamerId) {
    server.Database().Transaction([&] { local::LocalAccounts::RevokeTokens(server.Database(), gamerId); });
    return gamerId;
}

TEST_F(QueueTest, WithTheServerDownAnActionTriesThreeTimesThenRetryAfterARestartRunsItOnce) {
    ServerManager* manager = Launch();
    StopServer();
    // The restart reuses the port and the database file, so the address the client holds stays
    // valid and the account is still there when the retry arrives.
    ScriptedDialogs::beforeAnswer = [this] { RestartServer(); };
    auto saved = Await(manager->SilentSaveGameDataAsync("player", R"({"level": 4})"));
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->hasError);
    // The failed attempts together raise a single prompt, not one each.
    EXPECT_EQ(shown_.prompts, std::vector<std::string>{"network_timeout_message"});
    // A restart builds a new server object with its own counter, so this total leaves out the
    // launch.
    EXPECT_EQ(server_->RequestCount(), 1) << "the restarted server saw the save once";
}

TEST_F(QueueTest, ABanStopsAtOnceWithOnePopupAndNoRelogin) {
    ServerManager* manager = Launch();
    // The ban is written straight to the database after login, so the client first hears of it in
    // the reply to its next request.
    server_->Database().Transaction([&] {
        server_->Database()
            .Prepare("UPDATE accounts SET banned = 1 WHERE gamer_id = ?")
            .Bind(1, manager->CurrentGamerId())
            .Run();
    });
    int before = server_->RequestCount();
    auto first = Await(manager->SilentSaveGameDataAsync("player", "{}"));
    auto second = Await(manager->LoadAllGameDataAsync());
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(server_->RequestCount() - before, 2) << "one attempt each: a stop is never retried";
    // Two requests were refused but one popup was shown: the second call ends without a reply and
    // without repeating the stop.
    EXPECT_EQ(shown_.stops, std::vector<std::string>{"banned"});
    EXPECT_TRUE(shown_.prompts.empty()) << "no time-out popup over the stop";
}

TEST_F(QueueTest, ExitOnTheTimeOutPopupEndsWithoutARelogin) {
    ServerManager* manager = Launch();
    StopServer();
    answers_ = {false};
    auto saved = Await(manager->LoadAllGameDataAsync());
    EXPECT_FALSE(saved);
    EXPECT_EQ(shown_.prompts.size(), 1u);
    // The scripted dialog only counts the quit, so the test goes on running and can inspect what
    // came before it.
    EXPECT_EQ(shown_.quits, 1);
}

TEST_F(QueueTest, FlowsThatNeedTheTimeOutPopupTogetherShareOne) {
    ServerManager* manager = Launch();
    StopServer();
    ScriptedDialogs::beforeAnswer = [this] { RestartServer(); };
    // Both calls are started before either is awaited. The frames that drive the first also drive
    // the second, so both meet the stopped server together; awaiting them one by one would let the
    // first restart it for the second.
    auto a = manager->SilentSaveGameDataParallelAsync("player", "{}");
    auto b = manager->SilentSaveGameDataParallelAsync("progress", "{}");
    auto ra = Await(std::move(a));
    auto rb = Await(std::move(b));
    EXPECT_TRUE(ra && !ra->hasError);
    EXPECT_TRUE(rb && !rb->hasError);
    EXPECT_EQ(shown_.prompts.size(), 1u);
}

TEST_F(QueueTest, ARefusedTokenEndsItsOwnRequestBesideAParallelOne) {
    ServerManager* manager = Launch();
    Revoke(*this, *server_, manager->CurrentGamerId());
    // Silent requests skip the re-login, so each shows what the queue alone does.
    ApiCall queued{server_->BaseUrl() + "/gameData/loadAll", engine::Json(), 3, false, true};
    // Differs from the queued call in its path and in the fourth argument, which sends it beside
    // the queue instead of through it.
    ApiCall parallel{server_->BaseUrl() + "/gameData/save", engine::Json(), 3, true, true};
    int before = server_->RequestCount();
    // Both start before the first Await, so the refusal of one arrives while the other is still
    // under way and could disturb it.
    auto a = RequestQueue::RequestApiInternalAsync(queued);
    auto b = RequestQueue::RequestApiInternalAsync(parallel);
    QueueResult ra = Await(std::move(a));
    QueueResult rb = Await(std::move(b));
    // Each request reports its own removal. No reply is delivered, and neither ends for a reason
    // that belongs to the other.
    EXPECT_EQ(ra.reason, NoReplyReason::EntryRemoved);
    EXPECT_EQ(rb.reason, NoReplyReason::EntryRemoved);
    EXPECT_EQ(server_->RequestCount() - before, 2) << "no attempts burnt unsent";
    // A refused entry must not stay behind in the queue.
    EXPECT_EQ(RequestQueue::PendingRequestCount(), 0);
    EXPECT_TRUE(shown_.prompts.empty());
}

TEST_F(QueueTest, AServerErrorReplyIsReturnedAfterOneAttempt) {
    ServerManager* manager = Launch();
    int before = server_->RequestCount();
    // The server answers this key with an error. That counts as a reply, so it comes back after
    // one request, unlike silence, which is tried again.
    auto refused = Await(manager->SilentSaveGameDataAsync("bad key!", "{}"));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->hasError);
    EXPECT_EQ(server_->RequestCount() - before, 1);
    // An error reply carries the server's time too, both as text and as a number.
    EXPECT_TRUE(refused->utcTimeString.ends_with("Z"));
    EXPECT_GT(refused->utcTime, 0);
}

TEST_F(QueueTest, ClientRefusalsSendNothing) {
    ServerManager* manager = Launch();
    int before = server_->RequestCount();
    // These refusals are ordinary replies with a message, made by the client itself, so the
    // unchanged request count below is the real check.
    EXPECT_EQ(Await(manager->SaveGameDataAsync("", "{}"))->message, "Save key is empty");
    EXPECT_EQ(Await(manager->UseCouponAsync(""))->message, "Coupon number is required");
    EXPECT_EQ(Await(manager->LoginAccountByTokenAsync(""))->message, "Token is empty");
    EXPECT_EQ(server_->RequestCount(), before);
}

TEST_F(QueueTest, ACouponThatGrantsNothingIsInvalidAndAGoodOneGivesOnce) {
    ServerManager* manager = Launch();
    auto unknown = Await(manager->UseCouponAsync("NOPE"));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->message, "coupon_invalid");
    auto good = Await(manager->UseCouponAsync("COILBREAK"));
    ASSERT_TRUE(good && good->data);
    ASSERT_EQ(good->data->changedItems.size(), 1u);
    EXPECT_EQ(good->data->changedItems[0].item_id, "Gold");
    // The same player uses the same code again, and the reply must now be an error instead of a
    // second grant.
    auto again = Await(manager->UseCouponAsync("COILBREAK"));
    EXPECT_TRUE(again && again->hasError);
}

// The call behind the waiting popup, finished by hand.
struct SlowCall {
    // Counts how often the call was started, which tells a retry that waits for the running call
    // from one that sends it again.
    int calls = 0;
    engine::CompletionSource<ServerReply<>> reply;
    engine::Task<ServerReply<>> Start() {
        ++calls;
        return reply.GetTask();
    }
};

TEST_F(QueueTest, RetryAfterTheLoadingTimeOutWaitsForTheCallInFlight) {
    SlowCall slow;
    // The last two arguments are the popup's delay of 5 s and the time-out of 1 s, so the time-out
    // is reached well before the delay.
    auto wrapped = DelayedLoading::ExecuteWithDelayedLoadingAsync<ServerReply<>>(
        [&slow] { return slow.Start(); }, "loading", 5, 1);
    // At 60 frames a second this is 1.5 s. The prompt is due at about 1 s and answered three
    // frames later, so a second time-out, due after about 2 s, cannot add another prompt yet.
    Frames(90);  // past the 1 s time-out: the popup asks, the player retries
    EXPECT_EQ(shown_.prompts.size(), 1u);
    ServerResponse<> done;
    done.message = "first";
    // Finishes the first and only call. The wrapper must pass on this reply although the player
    // has been through a prompt meanwhile.
    slow.reply.TrySetResult(ServerReply<>(done));
    auto result = Await(std::move(wrapped));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->message, "first");
    EXPECT_EQ(slow.calls, 1) << "a retry must not send the request a second time";
    // Whatever number of times the loading display was shown, it was hidden equally often, so none
    // is left on screen.
    EXPECT_EQ(shown_.loadingShown, shown_.loadingHidden);
}

TEST_F(QueueTest, AFailingConnectionCheckAsksWithTheTimeOutPopup) {
    // Copied by value, because the next line registers another endpoint under the same path.
    local::Endpoint original = *local::LocalEndpoints::Find("/server/connInfo");
    local::LocalEndpoints::Register({"/server/connInfo", local::Access::Account, [](local::EndpointContext&) {
                                         return local::EndpointResult::Refuse("busy");
                                     }});
    // One "exit" answer; with an empty script the prompt would be answered with "retry" while the
    // endpoint still refuses.
    answers_ = {false};
    ServerManager* manager = Launch();
    // The endpoint table is not part of the fixture, so the original goes back before any check,
    // or later tests would launch against the refusing one.
    local::LocalEndpoints::Register(original);
    EXPECT_FALSE(manager->IsLoggedIn());
    EXPECT_EQ(shown_.prompts, std::vector<std::string>{"network_timeout_message"});
}

}  // namespace
}  // namespace cb::testing
