// What the donation popup shows as earned, and its countdown to the server's midnight.
#include <gtest/gtest.h>

#include "modes/guild/ui/guild_contribution_panel.h"

namespace cb {
namespace {

TEST(GuildContributionPanelTest, ADonationShowsCoinsThenContributionEachAboveZeroAndHeldTo32Bits) {
    struct Case {
        int64_t currency, contribution;
        std::vector<std::pair<ECurrencyType, int32_t>> shown;
    };
    const Case cases[] = {
        {50, 20, {{ECurrencyType::ClanCurrency, 50}, {ECurrencyType::ClanContribution, 20}}},
        {0, 5, {{ECurrencyType::ClanContribution, 5}}},
        {0, 0, {}},
        {-3, 0, {}},
        {5'000'000'000, 1, {{ECurrencyType::ClanCurrency, 2147483647}, {ECurrencyType::ClanContribution, 1}}},
    };
    for (const Case& c : cases) {
        GuildDonateResponse reply;
        reply.currencyGained = c.currency;
        reply.contributionGained = c.contribution;
        EXPECT_EQ(GuildContributionPanel::DonationRewards(reply), c.shown)
            << c.currency << " " << c.contribution;
    }
}

TEST(GuildContributionPanelTest, TheCountdownRunsToTheNextMidnightOfTheServerDay) {
    const engine::DateTime midnight = engine::DateTime::FromUnixSeconds(1'798'761'600);  // a UTC midnight
    EXPECT_EQ(GuildContributionPanel::FormatTimeToReset(midnight), "24:00:00");
    EXPECT_EQ(GuildContributionPanel::FormatTimeToReset(midnight.AddSeconds(9 * 3600 + 0 * 60 + 21)),
              "14:59:39");
    EXPECT_EQ(GuildContributionPanel::FormatTimeToReset(midnight.AddSeconds(86'399)), "00:00:01");
}

}  // namespace
}  // namespace cb
