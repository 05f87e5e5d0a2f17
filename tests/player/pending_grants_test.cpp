#include "player/currency/pending_grants.h"

#include <gtest/gtest.h>

#include "engine/records/record_json.h"
#include "server/services/game_data_records.h"
#include "server/services/mail_records.h"

namespace cb::testing {
namespace {

// A reply as the server client hands it on: none, or an envelope read from its text.
template <typename T>
ServerReply<T> ReplyOf(const char* envelope) {
    if (!envelope) return std::nullopt;
    return engine::FromJson<ServerResponse<T>>(engine::Json::Parse(envelope));
}

struct SettlementCase {
    const char* what;
    const char* envelope;  // none: the queue gave up
    bool answered;
    size_t items;  // when answered
};

// A grant asked again is forgotten only on the server's own answer to it: a reply that says nothing
// of what the server did, the client's own error or the server failing, keeps it for the next launch.
TEST(PendingGrantsTest, OnlyTheServersAnswerToTheRequestSettlesIt) {
    const SettlementCase cases[] = {
        {"the items granted", R"({"code":0,"hasError":false,"data":{"changedItems":[
            {"item_id":"Gold","item_count":2000,"_id":""},{"item_id":"Gem","item_count":10,"_id":""}]}})",
         true, 2},
        {"nothing left to receive", R"({"code":0,"hasError":false,"data":{"changedItems":[]}})", true, 0},
        {"an answer without data", R"({"code":0,"hasError":false})", true, 0},
        {"the request turned down", R"({"code":400,"hasError":true,"message":"mail_uuid is required"})", true,
         0},
        {"the id of another request",
         R"({"code":409,"hasError":true,"message":"request_id names another request"})", true, 0},
        {"an invalid coupon, the client's reading of the server's answer",
         R"({"code":0,"hasError":true,"message":"coupon_invalid","utcTime":1767139200})", true, 0},
        {"the server failing", R"({"code":500,"hasError":true,"message":"server error"})", false, 0},
        {"the client's own error", R"({"code":0,"hasError":true,"message":"Service not initialized"})", false,
         0},
        {"no reply", nullptr, false, 0},
    };
    for (const SettlementCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ServerReply<MailReceiveResponse> mail = ReplyOf<MailReceiveResponse>(c.envelope);
        const ServerReply<CouponResponse> coupon = ReplyOf<CouponResponse>(c.envelope);
        EXPECT_EQ(PendingGrants::Answered(mail), c.answered);
        EXPECT_EQ(PendingGrants::Answered(coupon), c.answered);
        const auto mailItems = PendingGrants::Settlement(mail);
        const auto couponItems = PendingGrants::Settlement(coupon);
        ASSERT_EQ(mailItems.has_value(), c.answered);
        ASSERT_EQ(couponItems.has_value(), c.answered);
        if (!c.answered) continue;
        EXPECT_EQ(mailItems->size(), c.items);
        EXPECT_EQ(couponItems->size(), c.items);
    }
    EXPECT_FALSE(PendingGrants::Answered(ErrorReply<MailReceiveResponse>(kServerNotInitialized)));
}

}  // namespace
}  // namespace cb::testing
