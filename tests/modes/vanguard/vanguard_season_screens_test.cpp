// The season's intro and settlement as the screens work them out: the best band's preview, the
// countdown's target, the band a rank falls in, the milestones a final tier earned and the sums
// the claim grants.
#include <gtest/gtest.h>

#include "engine/values/time_span.h"
#include "modes/vanguard/screens/vanguard_battle_pass_panel.h"
#include "modes/vanguard/screens/vanguard_intro_panel.h"
#include "modes/vanguard/screens/vanguard_result_panel.h"
#include "modes/vanguard/screens/vanguard_shop_item.h"
#include "modes/vanguard/screens/vanguard_tier_milestone_ui.h"
#include "modes/vanguard/vanguard_card_info.h"
#include "server/services/vanguard_records.h"

namespace cb::testing {
namespace {

// The rank given is the first rank the band covers, not the only one: the band lookup below puts
// rank 3 in a row made with 2. Just the first two currency pairs can be set here, so a test that
// needs the third or fourth writes those fields on the row itself.
VanguardRankingRewardDataSO Band(int32_t rank, ECurrencyType a, int32_t countA,
                                 ECurrencyType b = ECurrencyType::None, int32_t countB = 0,
                                 int32_t frame = 0) {
    VanguardRankingRewardDataSO row;
    row.rank = rank;
    row.currency1Type = a;
    row.rank1Count = countA;
    row.currency2Type = b;
    row.rank2Count = countB;
    row.rewardFrameId = frame;
    return row;
}

// The band is chosen by its rank and not by its place in the list, which is why the rank 4 row
// stands first. Two rows share rank 1 and the earlier one wins, so the 99 Gold of the later row
// must not show. Its two Gem pairs become one entry, 300 + 200 = 500, and the Gold pair with count
// 0 gives none, which leaves two entries.
TEST(VanguardIntro, TheBestBandIsPreviewedWithRepeatsSummedAndEmptyPairsLeftOut) {
    std::vector<VanguardRankingRewardDataSO> rows = {
        Band(4, ECurrencyType::Gold, 10), Band(1, ECurrencyType::Gem, 300, ECurrencyType::Gem, 200),
        Band(1, ECurrencyType::Gold, 99)};
    rows[1].currency3Type = ECurrencyType::Gold;
    rows[1].rank3Count = 0;  // no count: left out
    rows[1].currency4Type = ECurrencyType::VanguardChaosCoin;
    rows[1].rank4Count = 5;
    const auto preview = VanguardIntroPanel::BuildTopRankPreview(rows);
    ASSERT_EQ(preview.size(), 2u) << "the first of the rows sharing the top rank";
    EXPECT_EQ(preview[0], std::make_pair(ECurrencyType::Gem, 500));
    EXPECT_EQ(preview[1], std::make_pair(ECurrencyType::VanguardChaosCoin, 5));
    EXPECT_TRUE(VanguardIntroPanel::BuildTopRankPreview({}).empty());
}

// One reply is changed step by step, so each block builds on the fields the blocks before it left.
// The target and its caption are checked side by side because they must agree on which of the two
// dates is counted to: the day 5 start goes with the "starts in" key, the day 7 end with the
// "ends" key.
TEST(VanguardIntro, TheCountdownRunsToTheStartOfAClosedSeasonElseToItsEndAndSaysWhich) {
    VanguardEnterResponse reply;
    reply.startDate = "2027-01-05T00:00:00Z";
    reply.endDate = "2027-01-07T00:00:00Z";
    reply.isOpen = false;
    EXPECT_EQ(VanguardIntroPanel::CountdownTarget(&reply)->Day(), 5);
    EXPECT_EQ(VanguardIntroPanel::CountdownCaptionKey(&reply), "vanguard_intro_starts_in");
    reply.isOpen = true;
    EXPECT_EQ(VanguardIntroPanel::CountdownTarget(&reply)->Day(), 7);
    EXPECT_EQ(VanguardIntroPanel::CountdownCaptionKey(&reply), "vanguard_season_ends");
    // The season is closed again, so the start would be wanted. As it can't be parsed, the target
    // moves to day 7, and the caption has to follow it rather than still announce a start.
    reply.isOpen = false;
    reply.startDate = "not a date";
    EXPECT_EQ(VanguardIntroPanel::CountdownTarget(&reply)->Day(), 7)
        << "an unreadable start falls to the end";
    EXPECT_EQ(VanguardIntroPanel::CountdownCaptionKey(&reply), "vanguard_season_ends");
    // Now neither date can be read, since the start is still the unreadable text from above. The
    // target comes back empty, as it does for a null reply, so a caller must test it before
    // reading a date from it.
    reply.endDate.clear();
    EXPECT_FALSE(VanguardIntroPanel::CountdownTarget(&reply));
    EXPECT_FALSE(VanguardIntroPanel::CountdownTarget(nullptr));
    EXPECT_EQ(VanguardIntroPanel::CountdownCaptionKey(&reply), "") << "a clock at zero says nothing";
    EXPECT_EQ(VanguardIntroPanel::CountdownCaptionKey(nullptr), "");
}

// A band runs from its own rank to one below the next row's rank, and the last band has no upper
// end. With rows at 2, 4 and 11, rank 10 is still in band 4 and rank 9000 in band 11. Rank 1 lies
// before the first row and gets nothing, while zero and negative ranks stand for a player without
// a rank and get the last row.
TEST(VanguardSettlement, ARankFindsItsBandAndNoRankTakesTheLast) {
    const std::vector<VanguardRankingRewardDataSO> rows = {
        Band(2, ECurrencyType::Gem, 2), Band(4, ECurrencyType::Gem, 4), Band(11, ECurrencyType::Gem, 11)};
    struct Case {
        int32_t rank;
        std::optional<int32_t> band;
    };
    for (const Case& c : {Case{1, std::nullopt}, Case{2, 2}, Case{3, 2}, Case{4, 4}, Case{10, 4},
                          Case{11, 11}, Case{9000, 11}, Case{0, 11}, Case{-3, 11}}) {
        const auto row = VanguardResultPanel::GetRewardDataForRank(rows, c.rank);
        // Both sides are optionals, so a rank that finds no band is compared in the same line as
        // one that does.
        EXPECT_EQ(row ? std::optional<int32_t>(row->rank) : std::nullopt, c.band) << "rank " << c.rank;
    }
    EXPECT_FALSE(VanguardResultPanel::GetRewardDataForRank({}, 1));
}

// The rows are out of ladder order on purpose, as the result must come out from the lowest tier
// up. For a final tier of Gold3 the Silver2 row pays 10 and the Gold3 row 30. Silver1 drops out
// for its zero count, None and the value 250 because they are no ladder tiers, and Gold2 because
// it lies above the final tier.
TEST(VanguardSettlement, MilestonesPayEachLadderTierUpToTheFinalOne) {
    auto milestone = [](EVanguardTier tier, int32_t count) {
        VanguardTierMilestoneDataSO row;
        row.tier = tier;
        row.currency1Type = ECurrencyType::Gem;
        row.reward1Count = count;
        return row;
    };
    const std::vector<VanguardTierMilestoneDataSO> rows = {milestone(EVanguardTier::Gold3, 30),
                                                           milestone(EVanguardTier::Silver2, 10),
                                                           milestone(EVanguardTier::Silver1, 0),
                                                           milestone(EVanguardTier::None, 99),
                                                           milestone(static_cast<EVanguardTier>(250), 99),
                                                           milestone(EVanguardTier::Gold2, 40)};
    const auto gold3 = VanguardResultPanel::BuildMilestoneRewards(EVanguardTier::Gold3, rows);
    ASSERT_EQ(gold3.size(), 2u);
    EXPECT_EQ(gold3[0].second, 10);
    EXPECT_EQ(gold3[1].second, 30);
    EXPECT_TRUE(VanguardResultPanel::BuildMilestoneRewards(EVanguardTier::None, rows).empty());

    VanguardSettlementDto settlement;
    // A tier number the enum doesn't know becomes None instead of being cast through, and the
    // check above shows that None earns no milestone.
    settlement.tier = 777;  // no tier: none of the milestones
    settlement.rank = 0;
    const auto data = VanguardResultPanel::BuildFromSettlement(&settlement);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->finalTier, EVanguardTier::None);
    EXPECT_FALSE(data->hasPrevRankingInfo);
    EXPECT_FALSE(VanguardResultPanel::BuildFromSettlement(nullptr));
}

// Gem is gathered from both sources: 10 + 30 from the milestones and 300 from the band make 340.
// The band's second pair has count 0 and adds no entry, and its frame 1001 is not a currency, so
// it stays out of the sums. Without a band the milestones alone still give two entries, Gem and
// Gold.
TEST(VanguardSettlement, TheClaimSumsMilestonesAndTheBandByCurrency) {
    VanguardSeasonResultData data;
    data.milestoneRewards = {{ECurrencyType::Gem, 10}, {ECurrencyType::Gold, 500}, {ECurrencyType::Gem, 30}};
    const auto sums = VanguardResultPanel::SumRewards(
        data, Band(1, ECurrencyType::Gem, 300, ECurrencyType::VanguardChaosCoin, 0, 1001));
    ASSERT_EQ(sums.size(), 2u);
    EXPECT_EQ(sums[0], std::make_pair(ECurrencyType::Gem, 340));
    EXPECT_EQ(sums[1], std::make_pair(ECurrencyType::Gold, 500));
    EXPECT_EQ(VanguardResultPanel::SumRewards(data, std::nullopt).size(), 2u);
}

TEST(VanguardCardInfoSample, WithoutACardTableSixteenMadeUpCardsSplitFourAndTheRest) {
    VanguardCardInfoProviderStub sample;
    const auto on = sample.GetActivatedCards();
    const auto off = sample.GetDeactivatedCards();
    ASSERT_EQ(on.size(), 4u);
    ASSERT_EQ(off.size(), 12u);
    EXPECT_EQ(on[1]->targetUnit, EUnitType::Marine);
    // The last card of the sixteen has the rank 16 % 3 = 1, so the made-up ranks follow from the
    // card's number.
    EXPECT_EQ(off.back()->cardRank, 16 % 3);
    const auto functions = sample.GetFunctions();
    ASSERT_EQ(functions.size(), 2u);
    EXPECT_FALSE(functions[1].isActivated) << "the sample never owns the pass";
}

// The overall bar measures steps between levels, (level - 1) / (last - 1), so level 1 is empty,
// level 30 of 30 is full and level 16 gives 15/29. The level bar is points over the points needed,
// and a need of 0 gives a full bar rather than a division by zero.
TEST(VanguardShopScreens, ThePassBarsAndTheChargeClockReadAsTheTabsShowThem) {
    EXPECT_FLOAT_EQ(VanguardBattlePassPanel::OverallBarValue(1, 30), 0);
    EXPECT_FLOAT_EQ(VanguardBattlePassPanel::OverallBarValue(30, 30), 1);
    EXPECT_NEAR(VanguardBattlePassPanel::OverallBarValue(16, 30), 15.0f / 29.0f, 1e-6f);
    EXPECT_FLOAT_EQ(VanguardBattlePassPanel::LevelBarValue(3, 4), 0.75f);
    EXPECT_FLOAT_EQ(VanguardBattlePassPanel::LevelBarValue(5, 0), 1) << "the last level's bar is full";
    // The clock takes ticks, and 25 hours show as one hour because the text has no field for days.
    EXPECT_EQ(VanguardShopItem::FormatCountdown(engine::TimeSpan::FromHours(25).Ticks()), "01:00:00")
        << "whole days are dropped";
    EXPECT_EQ(VanguardShopItem::FormatCountdown(engine::TimeSpan::FromParts(0, 3, 59, 59).Ticks()),
              "03:59:59");
}

}  // namespace
}  // namespace cb::testing
