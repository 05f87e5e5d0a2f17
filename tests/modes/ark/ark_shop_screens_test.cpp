// The Ark shop's and the season result's rules: the band a rank falls in, the milestones a stage
// reaches and the sums a claim grants; the pass's bars; the skip package's offer; and the texts of
// rates, countdowns and a failed purchase.
#include <gtest/gtest.h>

#include "modes/ark/ui/result/ark_result_panel.h"
#include "modes/ark/ui/shop/ark_battle_pass_panel.h"
#include "modes/ark/ui/shop/ark_gacha_rate_popup.h"
#include "modes/ark/ui/shop/ark_module_package.h"
#include "modes/ark/ui/shop/ark_shop_item.h"
#include "modes/ark/ui/shop/ark_shop_panel.h"
#include "modes/ark/ui/shop/ark_vvip_package_popup_ui.h"
#include "ui/framework/ui_text.h"

namespace cb::testing {
namespace {

using engine::TimeSpan;

// Checks rules that the Ark result and shop screens expose as static functions, so no screen,
// wallet or clock is built. Table rows are made by hand and passed in with a rank, stage or clear
// count, and the answer is compared directly. The cases sit on the edges: the first and last value
// of a band, zero and negative input, empty tables and the last level.
TEST(ArkSeasonResult, ARankFallsInTheBandUpToTheNextBandsFirstRankTheLastOpen) {
    std::vector<ArkRankingDataSO> bands(6);
    const int32_t firsts[] = {1, 2, 3, 4, 11, 51};
    std::vector<const ArkRankingDataSO*> rows;
    // The rows point into bands, which has its full size from the start; growing it in this loop
    // could leave earlier pointers dangling.
    for (size_t i = 0; i < bands.size(); ++i) {
        bands[i].rank = firsts[i];
        rows.push_back(&bands[i]);
    }
    // A band ends just before the next one's first rank: ranks 4 to 10 belong to the fourth band,
    // since the fifth starts at 11.
    EXPECT_EQ(ArkResultPanel::GetRewardDataForRank(rows, 5), &bands[3]);
    EXPECT_EQ(ArkResultPanel::GetRewardDataForRank(rows, 10), &bands[3]);
    EXPECT_EQ(ArkResultPanel::GetRewardDataForRank(rows, 60), &bands[5]);
    // The last band has no upper end, so even the largest int32 falls in it.
    EXPECT_EQ(ArkResultPanel::GetRewardDataForRank(rows, 2147483647), &bands[5]);
    EXPECT_EQ(ArkResultPanel::GetRewardDataForRank(rows, 0), nullptr) << "no rank, no band";
    EXPECT_EQ(ArkResultPanel::GetRewardDataForRank({}, 1), nullptr);
}

TEST(ArkSeasonResult, MilestonesReachedAndOneSumACurrencyAcrossRankAndMilestones) {
    ArkStageRewardDataSO five{1, 5, ECurrencyType::ArkGold, 100}, ten{2, 10, ECurrencyType::Gold, 50},
        twenty{3, 20, ECurrencyType::Gold, 70};
    const std::vector<const ArkStageRewardDataSO*> rows = {&five, &ten, &twenty};
    // Stage 12 has passed the milestones at 5 and 10 but not the one at 20.
    EXPECT_EQ(ArkResultPanel::CountReachedMilestones(rows, 12), 2) << "a gauge of 108";
    EXPECT_EQ(ArkResultPanel::CountReachedMilestones(rows, 0), 0);
    EXPECT_EQ(ArkResultPanel::CountReachedMilestones(rows, -3), 0);
    ArkRankingDataSO band;
    band.currency1Type = ECurrencyType::Gold;
    band.rank1Count = 30;
    band.currency2Type = ECurrencyType::Gem;
    band.rank2Count = 0;  // gives nothing
    // Gold adds up across both sources, 30 + 50 + 70 = 150. The gem slot with a count of 0 leaves
    // no entry at all, so the result holds a single currency.
    const auto sums = ArkResultPanel::CollectRewards(&band, {&ten, &twenty});
    EXPECT_EQ(sums, (ArkResultPanel::Rewards{{ECurrencyType::Gold, 150}}));
    EXPECT_EQ(ArkResultPanel::CollectRewards(nullptr, {&five}),
              (ArkResultPanel::Rewards{{ECurrencyType::ArkGold, 100}}))
        << "without a rank, the milestones alone";
}

// Builds pass rows from pairs of level and clear threshold; the other fields keep their defaults.
std::vector<ArkPassDataSO> PassRows(std::initializer_list<std::pair<int32_t, int32_t>> levels) {
    std::vector<ArkPassDataSO> rows;
    for (const auto& [level, xp] : levels) {
        ArkPassDataSO row;
        row.level = level;
        row.battlePassLevelXP = xp;
        rows.push_back(row);
    }
    return rows;
}

// The level bar once stood at 0 whatever the clears.
TEST(ArkPassPanel, TheLevelBarRunsFromThisLevelsClearsToTheNextsAndIsFullAtTheEnd) {
    const auto rows = PassRows({{1, 10}, {2, 20}, {3, 30}});
    // Level 2 runs from 20 to 30 clears, so 25 stands at (25 - 20) / (30 - 20) = 0.5.
    EXPECT_FLOAT_EQ(ArkBattlePassPanel::LevelBarValue(rows, 2, 25), 0.5f);
    // 4 clears lie below level 1's own 10, which would give a negative share; the bar stops at 0.
    EXPECT_FLOAT_EQ(ArkBattlePassPanel::LevelBarValue(rows, 1, 4), 0) << "below the first threshold";
    EXPECT_FLOAT_EQ(ArkBattlePassPanel::LevelBarValue(rows, 3, 30), 1) << "the last level";
    // Taken literally, two thresholds of 0 would leave a range of no width to divide by.
    EXPECT_FLOAT_EQ(ArkBattlePassPanel::LevelBarValue(PassRows({{1, 0}, {2, 0}}), 1, 1), 0)
        << "a threshold of 0 stands for the level number: from 1 to 2";
    // The share is (level - 1) / (levels - 1), here 1 / 2. With a single level the divisor would
    // be 0, so that case has its own answer.
    EXPECT_FLOAT_EQ(ArkBattlePassPanel::OverallBarValue(2, 3), 0.5f);
    EXPECT_FLOAT_EQ(ArkBattlePassPanel::OverallBarValue(1, 1), 0) << "one level moves no bar";
}

TEST(ArkShopPanelRules, TheSkipPackageIsOfferedAbove180AndLeadsToHalfTheBestAtLeast90) {
    struct Case {
        bool bought;
        int32_t best;
        bool offered;
        int32_t target;
    } cases[] = {
        {false, 180, false, 90}, {false, 181, true, 90}, {false, 300, true, 150}, {true, 300, false, 150}};
    // The target is worked out whether or not the offer stands: a bought package still reports 300
    // / 2 = 150. Halving drops the remainder, so 181 leads to 90.
    for (const Case& c : cases) {
        const auto offer = ArkShopPanel::DescribeSkipOffer(c.bought, c.best);
        EXPECT_EQ(offer.offered, c.offered) << c.best;
        EXPECT_EQ(offer.targetStage, c.target) << c.best;
    }
}

TEST(ArkShopTexts, RatesCountdownsAndAFailedPurchaseReadAsTheShopShowsThem) {
    // The rate is already a percentage, not a share of 1.
    EXPECT_EQ(ArkGachaRatePopup::FormatRate(25), "25.00%");
    EXPECT_EQ(ArkGachaRatePopup::FormatRate(0), "0.00%");
    // This countdown takes ticks, while FormatRemaining below takes a TimeSpan.
    EXPECT_EQ(ArkShopItem::FormatCountdown(TimeSpan::FromSeconds(7199).Ticks()), "01:59:59");
    EXPECT_EQ(ArkShopItem::FormatCountdown((TimeSpan::FromDays(1) + TimeSpan::FromMinutes(5)).Ticks()),
              "00:05:00")
        << "whole days are not shown";
    // Here hours run past 24 instead of dropping whole days: 309 seconds are 5:09, added to 30
    // hours.
    EXPECT_EQ(ArkModulePackage::FormatRemaining(TimeSpan::FromHours(30) + TimeSpan::FromSeconds(309)),
              "30:05:09");
    EXPECT_EQ(ArkModulePackage::FormatRemaining(TimeSpan::FromSeconds(3605)), "01:00:05");
    // A time already past reads as zero, without a minus sign.
    EXPECT_EQ(ArkModulePackage::FormatRemaining(TimeSpan::FromSeconds(-4)), "00:00:00");
    UIText::Get("iap_error_default");  // the game's texts are read on the first asking
    // A message that is a known text key shows its own text; other wording, such as a raw store
    // message, gives way to the default.
    EXPECT_EQ(ArkVvipPackagePopupUI::FailureText("iap_error_already_processing"),
              UIText::Get("iap_error_already_processing"));
    EXPECT_EQ(ArkVvipPackagePopupUI::FailureText("The store refused it"), UIText::Get("iap_error_default"))
        << "a message that is no key";
}

}  // namespace
}  // namespace cb::testing
