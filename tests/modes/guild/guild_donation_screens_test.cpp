// What the donation and discount popups show as earned, what a purchase may take in them and in
// the guild shop, and their countdowns to the server's midnight.
#include <gtest/gtest.h>

#include "modes/guild/ui/guild_contribution_panel.h"
#include "modes/guild/ui/guild_discount_popup.h"
#include "modes/guild/ui/guild_shop_popup.h"

namespace cb {
namespace {

// The result is a list, so the order is checked too: coins first, then contribution. Zero and
// negative amounts get no entry, and each amount is judged by itself, so 0 and 5 still show the 5.
// An amount beyond 32 bits is capped and doesn't wrap: 5,000,000,000 becomes 2147483647.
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

// At midnight itself the full day ahead is shown, 24:00:00 and not zero. At 09:00:21 the time left
// is 86400 - 32421 = 53979 seconds, or 14:59:39, and the last second of the day shows 00:00:01.
TEST(GuildContributionPanelTest, TheCountdownRunsToTheNextMidnightOfTheServerDay) {
    const engine::DateTime midnight = engine::DateTime::FromUnixSeconds(1'798'761'600);  // a UTC midnight
    EXPECT_EQ(GuildContributionPanel::FormatTimeToReset(midnight), "24:00:00");
    EXPECT_EQ(GuildContributionPanel::FormatTimeToReset(midnight.AddSeconds(9 * 3600 + 0 * 60 + 21)),
              "14:59:39");
    EXPECT_EQ(GuildContributionPanel::FormatTimeToReset(midnight.AddSeconds(86'399)), "00:00:01");
}

// A price above the 32-bit maximum, or below zero, gives no value at all. Unlike the donation
// amounts it isn't capped, since a capped price would charge less than the shop asked.
TEST(GuildDiscountPopupTest, APriceTheWalletCannotHoldIsNotPaid) {
    EXPECT_EQ(GuildDiscountPopup::PayablePrice(427), 427);
    EXPECT_EQ(GuildDiscountPopup::PayablePrice(2147483647), 2147483647);
    EXPECT_EQ(GuildDiscountPopup::PayablePrice(2147483648), std::nullopt);
    EXPECT_EQ(GuildDiscountPopup::PayablePrice(-1), std::nullopt);
}

// Names and amounts are paired by position. "gold" and "Gold" match regardless of case and add up
// to 100 + 50 = 150, and "2" is read as the number of Gem and gives 5. The unknown name and None
// are skipped, the zero for Gem changes nothing, and the seventh amount has no name and is
// ignored.
TEST(GuildDiscountPopupTest, APurchasePaysNamedOrNumberedCurrenciesAndSkipsTheRest) {
    const std::map<ECurrencyType, int32_t> paid = GuildDiscountPopup::PurchaseRewards(
        {"gold", "2", "NoSuchThing", "None", "Gold", "Gem"}, {100, 5, 9, 9, 50, 0, 7});
    EXPECT_EQ(paid, (std::map<ECurrencyType, int32_t>{{ECurrencyType::Gold, 150}, {ECurrencyType::Gem, 5}}));
}

// Only the hours part of the span is printed, so 24 hours show as 00:00:00, unlike the
// contribution panel, which shows 24:00:00 for a full day. A span already past is held at zero.
TEST(GuildDiscountPopupTest, TheCountdownShowsTheHoursPartOfTheSpan) {
    EXPECT_EQ(GuildDiscountPopup::FormatRemaining(engine::TimeSpan::FromSeconds(10)), "00:00:10");
    EXPECT_EQ(GuildDiscountPopup::FormatRemaining(engine::TimeSpan::FromHours(24)), "00:00:00");
    EXPECT_EQ(GuildDiscountPopup::FormatRemaining(engine::TimeSpan::FromSeconds(-5)), "00:00:00");
}

// The first failed check decides the message. Sold out wins even when the player can pay. A cost
// of 2147483648 is refused although affordable is true, because it doesn't fit 32 bits. When the
// wallet falls short, the key depends on the currency: guild currency has a message of its own and
// the others share the general one.
TEST(GuildShopPopupTest, APurchaseIsCheckedForStockPriceAndWalletInThatOrder) {
    struct Case {
        bool soldOut;
        int64_t cost;
        ECurrencyType costType;
        bool affordable;
        std::string refusal;
    };
    const Case cases[] = {
        {true, 100, ECurrencyType::ClanCurrency, true, GuildShopPopup::SoldOutKey},
        {false, 2147483648, ECurrencyType::Gem, true, GuildShopPopup::InsufficientCostKey},
        {false, 100, ECurrencyType::ClanCurrency, true, ""},
        {false, 100, ECurrencyType::ClanCurrency, false, GuildShopPopup::InsufficientGuildCurrencyKey},
        {false, 100, ECurrencyType::Gold, false, GuildShopPopup::InsufficientCostKey},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuildShopPopup::ValidationFailureKey(c.soldOut, c.cost, c.costType, c.affordable),
                  c.refusal)
            << c.cost << " " << c.affordable;
}

}  // namespace
}  // namespace cb
