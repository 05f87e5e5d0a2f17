// The duel mode's analytics events as they are built: names, destinations and the values each
// derives, and the currency flow summed per currency and reason until a flush.
#include <gtest/gtest.h>

#include "modes/vanguard/vanguard_analytics.h"
#include "player/currency/currency_type.h"
#include "server/services/vanguard_records.h"
#include "server/services/vanguard_tier.h"

namespace cb::testing {
namespace {

// Each test drives the static VanguardAnalytics calls and reads what they build from `sent`, which
// the constructor registers as the collector. Events land there in the order they are built, so
// tests address them by index, and Param looks up one value by key. Currency changes are the
// exception: they appear only after FlushCurrencyFlow.
class VanguardAnalyticsTest : public ::testing::Test {
protected:
    std::vector<AnalyticsEventParams> sent;
    VanguardAnalyticsTest() { VanguardAnalytics::CollectForTesting(&sent); }
    ~VanguardAnalyticsTest() override {
        // Sums live in static state, so flushing while the collector is still attached keeps
        // leftovers out of the next test's first flush.
        VanguardAnalytics::FlushCurrencyFlow();
        // `sent` is destroyed right after this body, so its pointer has to be withdrawn here.
        VanguardAnalytics::CollectForTesting(nullptr);
    }

    static const AnalyticsValue& Param(const AnalyticsEventParams& event, const std::string& key) {
        const AnalyticsValue* found = event.Parameters ? event.Parameters->Find(key) : nullptr;
        // Static because the function returns a reference. A missing key yields a string, so
        // asking it for a number throws and fails the test instead of passing as 0.
        static const AnalyticsValue none = std::string("<missing>");
        return found ? *found : none;
    }
};

TEST_F(VanguardAnalyticsTest, CurrencyChangesAreSummedPerReasonAndSentInTheOrderFirstMet) {
    VanguardAnalytics::AccumulateCurrencyFlow(ECurrencyType::Gem, 100, "shop", 1100);
    VanguardAnalytics::AccumulateCurrencyFlow(ECurrencyType::Gem, -30, "chest", 1070);
    VanguardAnalytics::AccumulateCurrencyFlow(ECurrencyType::Gem, 50, "shop", 1120);
    VanguardAnalytics::FlushCurrencyFlow();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].EventName, "vanguard_currency_flow");
    EXPECT_EQ(std::get<std::string>(Param(sent[0], "reason")), "shop");
    // The two shop changes, 100 and 50, form one event; shop was met before chest, so it comes
    // first.
    EXPECT_EQ(std::get<int64_t>(Param(sent[0], "delta")), 150);
    EXPECT_EQ(std::get<int64_t>(Param(sent[1], "delta")), -30);
    // The chest change itself left 1070, but the later shop change moved the gems to 1120, and
    // both reasons report that.
    EXPECT_EQ(std::get<int64_t>(Param(sent[1], "balance_after")), 1120) << "the currency's last balance";
    EXPECT_TRUE(sent[0].SendToServer);
    EXPECT_FALSE(sent[0].SendToAttribution || sent[0].SendToAnalytics);
    VanguardAnalytics::FlushCurrencyFlow();
    EXPECT_EQ(sent.size(), 2u) << "a second flush has nothing to send";
}

TEST_F(VanguardAnalyticsTest, TierGroupsDuelSlotsAndASettlementWithoutItsBreakdown) {
    EXPECT_EQ(VanguardAnalytics::ToTierGroup(0), "unknown");
    EXPECT_EQ(VanguardAnalytics::ToTierGroup(601), "ultimate");
    EXPECT_EQ(VanguardAnalytics::ToTierGroup(302), "gold");
    // Equal tiers give SAME with offset 0; raising only the last tier to 303 gives UPPER.
    VanguardAnalytics::DuelSelect("d1", 302, 302, 40);
    VanguardAnalytics::DuelSelect("d1", 302, 303, 40);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(std::get<std::string>(Param(sent[0], "chosen_slot")), "SAME");
    EXPECT_EQ(std::get<int32_t>(Param(sent[0], "division_offset")), 0);
    EXPECT_EQ(std::get<std::string>(Param(sent[1], "chosen_slot")), "UPPER");
    EXPECT_FALSE(sent[0].SendToAnalytics) << "the duel events never reach the analytics service";

    VanguardBattleResultResponse reply;
    reply.newTier = 302;
    // Only newTier is filled in, so the missing breakdown must read as neutral: base 0, multiplier
    // 1.
    VanguardAnalytics::ScoreSettle("b1", "Match", 301, &reply);
    EXPECT_EQ(std::get<int32_t>(Param(sent.back(), "base")), 0);
    EXPECT_EQ(std::get<int32_t>(Param(sent.back(), "dual_multiplier")), 1);
    EXPECT_EQ(std::get<std::string>(Param(sent.back(), "tier_changed")), "NONE");
    VanguardAnalytics::ScoreSettle("b1", "Match", 301, nullptr);
    VanguardAnalytics::MatchResult("s", 301, 100, nullptr);
    EXPECT_EQ(sent.size(), 3u) << "no reply, no event";
}

}  // namespace
}  // namespace cb::testing
