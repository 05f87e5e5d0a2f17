// The grants' replies as the local server really sends them, read as the launch retry and the mail
// and coupon screens read them: which settle a request written down, and which keep it for the
// next launch.
#include "localserver/local_database.h"
#include "player/currency/pending_grants.h"
#include "server/services/game_data_records.h"
#include "server/services/mail_records.h"
#include "server_fixture.h"

namespace cb::testing {
namespace {

using GrantRepliesTest = ServerTest;

// What a reply settles, by its number of items; -1 when it settles nothing.
template <typename T>
int Settled(const ServerReply<T>& reply) {
    const auto items = PendingGrants::Settlement(reply);
    return items ? static_cast<int>(items->size()) : -1;
}

TEST_F(GrantRepliesTest, TheServersAnswersSettleAGrantAndNothingElseDoes) {
    ServerManager* manager = Launch();
    auto list = Await(manager->GetMailListAsync());
    ASSERT_TRUE(list && list->data && list->data->userMailData);
    const std::string welcome = list->data->userMailData->front().mail_uuid;

    EXPECT_EQ(Settled(Await(manager->ReceiveMailAsync(welcome, "m1"))), 2) << "the welcome mail";
    EXPECT_EQ(Settled(Await(manager->ReceiveMailAsync(welcome, "m1"))), 2) << "the same receipt again";
    EXPECT_EQ(Settled(Await(manager->ReceiveAllMailAsync({welcome}, "m2"))), 0) << "received before";
    EXPECT_EQ(Settled(Await(manager->ReceiveMailAsync("no id", "m3"))), 0) << "turned down";
    EXPECT_EQ(Settled(Await(manager->UseCouponAsync("NOPE", "c1"))), 0) << "an invalid coupon";
    EXPECT_EQ(Settled(Await(manager->UseCouponAsync("COILBREAK", "c2"))), 1) << "a good coupon";
    EXPECT_EQ(Settled(Await(manager->UseCouponAsync("COILBREAK", "c3"))), 0) << "a coupon used before";

    EXPECT_EQ(Settled(Await(manager->ReceiveMailAsync("", "m4"))), -1) << "refused before sending";
    ServerManager idle;  // never initialised
    EXPECT_EQ(Settled(Await(idle.UseCouponAsync("COILBREAK", "c4"))), -1) << "not sent";
    server_->Database().Execute("DROP TABLE coupon_uses");
    auto failed = Await(manager->UseCouponAsync("COILBREAK", "c5"));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code, 500);
    EXPECT_EQ(Settled(failed), -1) << "the server failing";
    StopServer();
    answers_.push_back(false);
    EXPECT_EQ(Settled(Await(manager->UseCouponAsync("COILBREAK", "c6"))), -1) << "no reply";
}

}  // namespace
}  // namespace cb::testing
