// The chip boxes' rates as the rates popup works them out from the configuration weights: every
// rarity's share on the normal tab, the guaranteed rarities' shares on the guaranteed tab, and
// nothing for rarities without weight.
#include <gtest/gtest.h>

#include <array>

#include "shop/gacha/gacha_config_data.h"
#include "shop/gacha/gacha_manager.h"
#include "shop/gacha/screens/gacha_probability_popup.h"

namespace cb::testing {
namespace {

using Rates = std::vector<std::pair<EChipRarityType, float>>;

// The weights run from common to special in the order of the rarities, so a test can write a whole
// row as seven numbers.
GachaConfigDataSO Row(std::array<int32_t, 7> w) {
    GachaConfigDataSO row;
    row.commonWeight = w[0], row.uncommonWeight = w[1], row.rareWeight = w[2], row.epicWeight = w[3];
    row.legendaryWeight = w[4], row.mythicWeight = w[5], row.specialWeight = w[6];
    return row;
}

// Reduces the popup's rows to pairs that can be compared directly, in the order in which the popup
// lists them.
Rates Shares(const GachaConfigDataSO& row, EChipRarityType lowest) {
    Rates out;
    for (const auto& rate : GachaProbabilityPopup::CalculateProbabilities(row, lowest))
        out.emplace_back(rate.rarityType, rate.probability);
    return out;
}

using R = EChipRarityType;

// A share is the weight divided by the sum of the weights from the lowest rarity up, in percent.
// The row adds up to 1000, so Common gets 500/1000 = 50. From Rare up the sum is 200, which gives
// 150/200 = 75; from Epic up it is 50, which gives 40/50 = 80. The special weight of 0 produces no
// row.
TEST(GachaRates, SharesFollowTheWeightsAtOrAboveTheLowestRarity) {
    const GachaConfigDataSO row = Row({500, 300, 150, 40, 9, 1, 0});
    struct Case {
        EChipRarityType lowest;
        Rates expected;
    } cases[] = {
        {R::Common,
         {{R::Common, 50},
          {R::Uncommon, 30},
          {R::Rare, 15},
          {R::Epic, 4},
          {R::Legendary, 0.9f},
          {R::Mythic, 0.1f}}},
        {GachaManager::GetGuaranteedRarity(EGachaType::Rare),
         {{R::Rare, 75}, {R::Epic, 20}, {R::Legendary, 4.5f}, {R::Mythic, 0.5f}}},
        {GachaManager::GetGuaranteedRarity(EGachaType::Epic),
         {{R::Epic, 80}, {R::Legendary, 18}, {R::Mythic, 2}}},
    };
    for (const Case& c : cases) {
        const Rates shares = Shares(row, c.lowest);
        // Must stop the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(shares.size(), c.expected.size()) << engine::EnumName(c.lowest);
        float total = 0;
        for (size_t i = 0; i < shares.size(); ++i) {
            EXPECT_EQ(shares[i].first, c.expected[i].first);
            EXPECT_NEAR(shares[i].second, c.expected[i].second, 1e-4f);
            total += shares[i].second;
        }
        EXPECT_NEAR(total, 100, 1e-3f);
    }
}

TEST(GachaRates, NoWeightAtOrAboveTheLowestRarityGivesNoRows) {
    // A sum of 0 must give an empty list and no division. In the second row all 1000 lie below
    // Rare, so the sum is 0 again. In the third the only weight is the special one, which appears
    // as Transcend and takes the full 100 however small it is.
    EXPECT_TRUE(Shares(Row({0, 0, 0, 0, 0, 0, 0}), R::Common).empty());
    EXPECT_TRUE(Shares(Row({700, 300, 0, 0, 0, 0, 0}), R::Rare).empty());
    EXPECT_EQ(Shares(Row({0, 0, 0, 0, 0, 0, 5}), R::Epic), (Rates{{R::Transcend, 100}}));
}

TEST(GachaRates, EachBoxGuaranteesItsOwnRarity) {
    EXPECT_EQ(GachaManager::GetGuaranteedRarity(EGachaType::Rare), R::Rare);
    EXPECT_EQ(GachaManager::GetGuaranteedRarity(EGachaType::Epic), R::Epic);
    // Relic has no rarity of its own to guarantee and shares Epic with the Epic box.
    EXPECT_EQ(GachaManager::GetGuaranteedRarity(EGachaType::Relic), R::Epic);
}

}  // namespace
}  // namespace cb::testing
