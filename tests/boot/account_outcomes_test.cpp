/*
 * Pins down how server replies about account links and coupons are reduced to a single outcome,
 * and how the wait for an Apple sign-in ends. The reply tests feed hand-built replies to static
 * readers, with std::nullopt as a reply that holds no response at all. The sign-in test drives one
 * wait object through three rounds, each opened by Begin, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include "boot/account/account_outcomes.h"
#include "boot/account/apple_sign_in_wait.h"
#include "core/events/event_payloads.h"

namespace cb {
namespace {

template <class T>
ServerReply<T> Reply(bool hasError, std::optional<T> data, std::string message = {}) {
    ServerResponse<T> r;
    r.hasError = hasError;
    r.data = std::move(data);
    r.message = std::move(message);
    return r;
}

// The error flag decides before the data does: both middle replies carry no data, yet the flagged
// one is Failed and the other NoProgress.
TEST(AccountOutcomes, AFailedLookupIsNotAnAccountWithoutProgress) {
    EXPECT_EQ(AccountOutcomes::ReadLookup(std::nullopt), LinkLookup::Failed);
    EXPECT_EQ(AccountOutcomes::ReadLookup(Reply<PlatformAccountData>(true, std::nullopt)),
              LinkLookup::Failed);
    EXPECT_EQ(AccountOutcomes::ReadLookup(Reply<PlatformAccountData>(false, std::nullopt)),
              LinkLookup::NoProgress);
    EXPECT_EQ(
        AccountOutcomes::ReadLookup(Reply<PlatformAccountData>(false, PlatformAccountData{.hasData = false})),
        LinkLookup::NoProgress);
    EXPECT_EQ(
        AccountOutcomes::ReadLookup(Reply<PlatformAccountData>(false, PlatformAccountData{.hasData = true})),
        LinkLookup::HasProgress);
}

TEST(CouponOutcome, EachReplyEndsInItemsOrAReadableText) {
    CouponResponse items;
    items.changedItems.push_back(RewardItem{.item_id = "Gem", .item_count = 50});
    struct Case {
        ServerReply<CouponResponse> reply;
        bool granted;
        std::string key;
        std::string message;
    };
    // A message that is a known key comes back as textKey, while free text comes back as message
    // with an empty key. Success alone grants nothing: the last row has it set but lists no items,
    // so it ends in coupon_use_failed.
    std::vector<Case> cases{
        {std::nullopt, false, "coupon_use_failed", ""},
        {Reply<CouponResponse>(true, std::nullopt, "coupon_invalid"), false, "coupon_invalid", ""},
        {Reply<CouponResponse>(true, std::nullopt, "Already used today"), false, "", "Already used today"},
        {Reply<CouponResponse>(true, std::nullopt), false, "coupon_use_failed", ""},
        {Reply<CouponResponse>(false, std::nullopt), false, "coupon_use_failed", ""},
        {Reply<CouponResponse>(false, items), true, "", ""},
        {Reply<CouponResponse>(false, CouponResponse{.success = false}), false, "coupon_invalid", ""},
        {Reply<CouponResponse>(false, CouponResponse{.success = true}), false, "coupon_use_failed", ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        CouponOutcome out = CouponOutcome::Read(cases[i].reply);
        EXPECT_EQ(out.granted, cases[i].granted) << i;
        EXPECT_EQ(out.textKey, cases[i].key) << i;
        EXPECT_EQ(out.message, cases[i].message) << i;
    }
}

TEST(AppleSignInWait, OnlyALinkDuringASignInCountsAndTheWaitGivesUpAfterSixHundredPolls) {
    AppleSignInWait wait;
    AppleLoginEventData link;
    link.AppleUserId = "apple-7";
    link.IsSuccess = true;
    EXPECT_FALSE(wait.OnDeepLink(link));
    EXPECT_TRUE(wait.UserId().empty());

    wait.Begin();
    EXPECT_FALSE(wait.Poll());
    EXPECT_TRUE(wait.OnDeepLink(link));
    EXPECT_TRUE(wait.Poll());
    EXPECT_EQ(wait.UserId(), "apple-7");
    EXPECT_FALSE(wait.OnDeepLink(link));  // the same link again, after the answer

    wait.Begin();
    // Counts only the polls that return false, so giving up on the 600th call leaves 599 here.
    int polls = 0;
    while (!wait.Poll()) ++polls;
    EXPECT_GE(polls, 599);
    EXPECT_LE(polls, 601);
    // Poll returns true for an answer and for giving up alike; the empty id tells them apart, and
    // shows that apple-7 from the previous round is gone.
    EXPECT_TRUE(wait.UserId().empty());

    wait.Begin();
    // The link still carries apple-7, so this checks that a failed sign-in does not hand over its
    // id.
    link.IsSuccess = false;
    wait.OnDeepLink(link);
    EXPECT_TRUE(wait.UserId().empty());
}

}  // namespace
}  // namespace cb
