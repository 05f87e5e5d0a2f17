// The Ark intro's milestone total: one cell a currency in the order each first comes, the refining
// currency and the season token left out.
#include <gtest/gtest.h>

#include "modes/ark/ark_tables.h"
#include "modes/ark/ui/lobby/ark_intro_panel.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;

TEST(ArkIntroRules, MilestonesSumByCurrencyInFirstOrderWithoutRefiningAndToken) {
    const ArkStageRewardDataSO rows[] = {{1, 5, C::ArkGem, 10},    {2, 10, C::RefineCurrency, 50},
                                         {3, 20, C::ArkGold, 300}, {4, 30, C::ArkCurrency, 7},
                                         {5, 40, C::ArkGem, 15},   {6, 50, C::ArkEpicGachaKey, 1}};
    std::vector<const ArkStageRewardDataSO*> milestones;
    for (const ArkStageRewardDataSO& row : rows) milestones.push_back(&row);
    milestones.push_back(nullptr);
    const std::vector<std::pair<C, int32_t>> expected = {
        {C::ArkGem, 25}, {C::ArkGold, 300}, {C::ArkEpicGachaKey, 1}};
    EXPECT_EQ(ArkIntroPanel::SumMilestoneRewards(milestones), expected);
    EXPECT_TRUE(ArkIntroPanel::SumMilestoneRewards({}).empty());
}

}  // namespace
}  // namespace cb::testing
