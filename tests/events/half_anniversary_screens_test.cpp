// What the HalfAnniversary screens compute from the manager's state: the track's kill counts in
// millions, the countdown in whole hours, the progress animation's trigger, the mileage gauge's
// fill between the tiers' marks, and the order and labels of the flip odds.
#include <gtest/gtest.h>

#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/half_anniversary/half_anniversary_mileage_popup.h"
#include "events/half_anniversary/half_anniversary_probability.h"
#include "events/half_anniversary/half_anniversary_ui.h"
#include "player/player_fixture.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/item_display_component.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;

TEST(HalfAnniversaryScreens, KillCountsReadInMillions) {
    // Counts are divided by 1,000,000 and a fraction appears only when there is one: 1,500,000
    // gives 1.5M but 2,000,000 gives 2M. Zero stands alone without the letter, and smaller counts
    // keep a leading 0.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},          {1500000, "1.5M"},   {2000000, "2M"},
        {10000000, "10M"}, {250000000, "250M"}, {100000, "0.1M"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(HalfAnniversaryKillRewardComponent::FormatMillion(count), text);
}

TEST(HalfAnniversaryScreens, TheCountdownCountsWholeHours) {
    // Days are folded into the hours: 3 × 24 + 2 = 74. A time already past reads as zero and never
    // shows a minus sign.
    EXPECT_EQ(HalfAnniversaryUI::FormatCountdown(engine::TimeSpan::FromParts(3, 2, 5, 9, 0)), "74:05:09");
    EXPECT_EQ(HalfAnniversaryUI::FormatCountdown(engine::TimeSpan::FromSeconds(-30)), "00:00:00");
    EXPECT_EQ(HalfAnniversaryUI::FormatCountdown(engine::TimeSpan::Zero()), "00:00:00");
}

// Half of an odd goal rounds down.
TEST(HalfAnniversaryScreens, TheProgressTriggerFollowsHalfTheGoalAndTheGoal) {
    // For the goal 1,000,001 half is 500,000, so 499,999 is still "1" and 500,000 already "2". At
    // 1,000,000 the goal is one short and the answer stays "2"; from the goal onwards it is "3",
    // however far past.
    const std::pair<int64_t, const char*> cases[] = {
        {499999, "1"}, {500000, "2"}, {1000000, "2"}, {1000001, "3"}, {2000000, "3"}};
    for (const auto& [total, trigger] : cases)
        EXPECT_STREQ(HalfAnniversaryUI::ProgressTriggerFor(total, 1000001), trigger) << total;
}

// Tiers at 100, 300 and 600 whose marks sit at 0.2, 0.5 and 0.9 of the gauge.
TEST(HalfAnniversaryScreens, TheGaugeRunsBetweenTheMarks) {
    const std::vector<std::pair<int32_t, std::optional<float>>> tiers = {
        {100, 0.2f}, {300, 0.5f}, {600, 0.9f}};
    // A balance of 50 is halfway to the first tier, so half of 0.2. At 200 it is halfway from 100
    // to 300, giving 0.2 + 0.3 × 0.5 = 0.35. Past the last tier the fill stops at that tier's
    // mark, 0.9.
    const std::pair<int32_t, float> cases[] = {{0, 0}, {50, 0.1f}, {200, 0.35f}, {300, 0.5f}, {1000, 0.9f}};
    for (const auto& [balance, fill] : cases)
        EXPECT_NEAR(HalfAnniversaryMileagePopupUI::FillFor(balance, tiers), fill, 1e-5f) << balance;
    // A tier without a mark is passed over, and the stretch runs from 100 to 600: (350 - 100) /
    // 500 = 0.5 of the way from 0.2 to 0.9.
    const std::vector<std::pair<int32_t, std::optional<float>>> noMiddleMark = {
        {100, 0.2f}, {300, std::nullopt}, {600, 0.9f}};
    EXPECT_NEAR(HalfAnniversaryMileagePopupUI::FillFor(350, noMiddleMark), 0.2f + 0.7f * 0.5f, 1e-5f)
        << "from the last mark, by the last mark's need";
    // The ratio is taken at the node's middle: 290 + 20 / 2 = 300, which is 200 into a gauge that
    // starts at 100 and is 1000 long.
    EXPECT_FLOAT_EQ(HalfAnniversaryMileagePopupUI::GetNodeFillRatio({0, 100, 40, 1000}, {0, 290, 40, 20}),
                    0.2f);
}

class HalfAnniversaryOddsTest : public PlayerTest {
protected:
    HalfAnniversaryOddsTest() {
        StartNewAccount();
        event = engine::Ref<HalfAnniversaryManager>(root->CreateManager<HalfAnniversaryManager>(330, false));
        RunUntilDone(event->InitializeAsync());
        HalfAnniversaryTables tables;
        // The weights add up to 500, against which the odds are reckoned. The three skin rows
        // carry no currency of their own, since which skins they give depends on the group the
        // player selects.
        tables.flipTable = {{1, true, C::None, 1, 10, true},  {2, true, C::None, 1, 50, false},
                            {3, true, C::None, 1, 30, false}, {4, false, C::Gold, 1500, 300, false},
                            {5, false, C::Gem, 7, 0, false},  {6, false, C::RandomKit, 1, 110, false}};
        tables.flipGroups = {{7, 1, C::marine_mythic_event_a, C::dragoon_mythic_a, C::weapon_mythic_event_a,
                              ESkinRarity::Mythic, 0}};
        tables.flipCosts = {{1, ESkinRarity::Mythic, 100, 20}};
        event->UseTablesForTest(tables);
        GlobalKillCountEventFindResponse reply;
        reply.active = true;
        reply.eventId = "ha_1";
        // Far enough ahead that the event does not run out while the test works with it.
        reply.eventExpiredTime = "2099-01-01T00:00:00Z";
        event->ApplyFindReplyForTest(reply);
    }
    // Builds a new data source at each call, so the labels follow the manager's state at that
    // moment.
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (const auto& row : HalfAnniversaryFlipProbabilityDataSource(event.Get()).GetProbabilityItems())
            labels.push_back(row.label);
        return labels;
    }

    engine::Ref<HalfAnniversaryManager> event;
};

// Without a group the skin rows say what they stand for (the lighter other skin is the unit's); the
// row of weight 0 is left out; amounts of 2 or more follow the name.
TEST_F(HalfAnniversaryOddsTest, TheTargetLeadsAndTheRestRunFromRarest) {
    // The expected names go through the same lookup as the labels, so the test does not depend on
    // the text of one language.
    const std::string gold = UIText::Get(ItemDisplayComponent::LoadCurrencyData(C::Gold)->currencyName);
    const std::string kit = UIText::Get(ItemDisplayComponent::LoadCurrencyData(C::RandomKit)->currencyName);
    // After the target come weights 30, 50, 110 and 300, lightest first. Row 3, at 30, is
    // therefore the unit's skin and row 2, at 50, the weapon's. The kit's amount of 1 adds nothing
    // to its name.
    EXPECT_EQ(Labels(),
              (std::vector<std::string>{
                  UIText::Get("HalfAnniversary_ProbHeroSkin"), UIText::Get("HalfAnniversary_ProbUnitSkin"),
                  UIText::Get("HalfAnniversary_ProbWeaponSkin"), kit, gold + " x1,500"}));
    const auto rows = HalfAnniversaryFlipProbabilityDataSource(event.Get()).GetProbabilityItems();
    // Probabilities are in percent, not fractions of 1.
    EXPECT_NEAR(rows[0].probability, 2.0f, 1e-4f) << "10 of 500";
    ASSERT_TRUE(event->SelectSkinGroup(7));
    wallet->SetCurrency(C::AnniversaryCurrency, 1000);
    auto flip = event->TryFlip(0);
    ASSERT_TRUE(flip);
    // The draw is random, and the checks below hold only while the target is still unopened; a
    // draw of the target skips them instead of failing.
    if (flip->wasTarget) GTEST_SKIP() << "the target came first";
    const auto after = HalfAnniversaryFlipProbabilityDataSource(event.Get()).GetProbabilityItems();
    EXPECT_EQ(after.back().probability, 0) << "the opened row goes last at 0 %";
    // With group 7 selected, the target's row bears the name of that group's own skin in place of
    // the general label.
    EXPECT_EQ(after.front().label,
              UIText::Get(ItemDisplayComponent::LoadCurrencyData(C::marine_mythic_event_a)->currencyName));
}

}  // namespace
}  // namespace cb::testing
