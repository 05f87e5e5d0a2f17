// The relic gacha: its price, the guaranteed Legendary item, the pity rewards, the rotation's boost
// and the probability lists.
#include <gtest/gtest.h>

#include <numeric>

#include "relics_fixture.h"
#include "shop/gacha/gacha_manager.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;
using G = ERelicGrade;

// Tests the relic gacha on a fixed server clock, mostly with small hand-made tables whose outcomes
// can be worked out in advance. Draws spend tickets or gems, fill the wallet and advance two
// separate counts, one for the guaranteed Legendary item and one for the pity rewards. Rotations
// change item weights according to the clock, which affects both the draws and the listed chances.
// Because draws are random, the tests check counts, totals and excluded items instead of exact
// sequences. The last two tests use the packed tables and the relic boxes.
constexpr int64_t kNow = 1'800'000'000;  // the clock the rotation tests set

class RelicGachaTest : public RelicsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartRelics());
        clock->ApplyServerTime(engine::DateTime::FromUnixSeconds(kNow));
    }
    // Rare and Legendary draws of one item each, an Epic grade with a boosted and a killed item.
    void UseSmallTables(std::optional<RelicGachaConfigDataData> config = std::nullopt,
                        std::vector<RelicRotateTableData> rotation = {}) {
        // The grade weights 60, 30 and 10 add up to 100, so they read directly as percentages. In
        // the item rows the last two numbers are amount and weight. The Epic item in row 2 has
        // weight 0 and can't be drawn without a rotation. The final list is the pity pool, which
        // pays 15 Mythic shards a claim.
        Gacha().SetTablesForTest(config, {{1, G::Rare, 60}, {2, G::Epic, 30}, {3, G::Legendary, 10}},
                                 {{1, G::Rare, C::RelicRare_piece1001, 3, 100},
                                  {2, G::Epic, C::RelicEpic_piece1001, 2, 0},
                                  {3, G::Epic, C::RelicEpic_piece1002, 2, 10},
                                  {4, G::Legendary, C::RelicLegend_piece1001, 2, 100}},
                                 std::move(rotation), {{1, G::Mythic, C::RelicMythic_piece1001, 15, 100}});
    }
    // A rotation finds its item by itemIndex, the first number of an item row. The currency stays
    // the same in every rotation made here, even for index 3, whose row pays a different one.
    static RelicRotateTableData Rotation(int32_t itemIndex, int32_t add, int64_t start, int64_t end) {
        return {1, 0, C::RelicEpic_piece1001, itemIndex, add, start, end};
    }
};

TEST_F(RelicGachaTest, TicketsPayWhenTheyCoverTheDrawsAndGemsOtherwise) {
    UseSmallTables();
    const int32_t price = Gacha().TicketGemPrice();
    EXPECT_EQ(price, RelicGachaService::DEFAULT_TICKET_GEM_PRICE);
    // Nine tickets don't cover ten draws, and the price is then all in gems instead of nine
    // tickets plus one draw in gems.
    wallet->SetCurrency(C::Relic_Gacha_ticket, 9);
    EXPECT_EQ(Gacha().CalculateGachaCost(10), std::pair(C::Gem, 10 * price));
    wallet->SetCurrency(C::Relic_Gacha_ticket, 10);
    EXPECT_EQ(Gacha().CalculateGachaCost(10), std::pair(C::Relic_Gacha_ticket, 10));
    wallet->SetCurrency(C::Relic_Gacha_ticket, 0);
    wallet->SetCurrency(C::Gem, price - 1);
    EXPECT_FALSE(Gacha().CanRelicGacha(1));
    // A refused draw returns no result and leaves both the gems and the pity count as they were.
    EXPECT_FALSE(Gacha().DrawRelics(1));
    EXPECT_EQ(wallet->GetCurrency(C::Gem), price - 1);
    EXPECT_EQ(Gacha().GetCurrentPityCount(), 0);
}

TEST_F(RelicGachaTest, TheTenthDrawEverMadeAddsOneLegendaryItemBeforeItsOwnDraw) {
    UseSmallTables();
    wallet->SetCurrency(C::Relic_Gacha_ticket, 10);
    const auto results = Gacha().DrawRelics(10);
    ASSERT_TRUE(results);
    // Draws one to nine fill indexes 0 to 8, the added Legendary item takes index 9, and the tenth
    // draw's own result follows at index 10.
    ASSERT_EQ(results->size(), 11u);
    const RelicGachaResult& guaranteed = (*results)[9];
    EXPECT_EQ(guaranteed.grade, G::Legendary);
    EXPECT_EQ(guaranteed.currencyType, C::RelicLegend_piece1001);
    // The added item gives one shard, not the 2 its table row gives when it is drawn normally.
    EXPECT_EQ(guaranteed.amount, 1);
    EXPECT_EQ(wallet->GetCurrency(C::Relic_Gacha_ticket), 0);
    EXPECT_EQ(Gacha().GetLegendaryGuaranteeRemaining(), 10);
    // Pity counts paid draws, not results, so the extra item doesn't make it 11.
    EXPECT_EQ(Gacha().GetCurrentPityCount(), 10);
    int32_t rare = 0;
    for (const auto& result : *results)
        if (result.currencyType == C::RelicRare_piece1001) rare += result.amount;
    // How many Rare items come up is random, so the wallet is compared with the sum over the
    // results.
    EXPECT_EQ(wallet->GetCurrency(C::RelicRare_piece1001), rare);
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::RelicGacha));
}

TEST_F(RelicGachaTest, AnIntervalOfZeroAddsTheLegendaryItemToEveryDraw) {
    // The last setting is the guarantee's interval. At 0 every draw brings an extra item, so three
    // draws give six results.
    UseSmallTables(RelicGachaConfigDataData{1, 100, 50, 0});
    wallet->SetCurrency(C::Relic_Gacha_ticket, 3);
    const auto results = Gacha().DrawRelics(3);
    ASSERT_TRUE(results);
    EXPECT_EQ(results->size(), 6u);
}

TEST_F(RelicGachaTest, PityClaimsSpendWholeMultiplesAndASettingOfZeroDisablesThem) {
    UseSmallTables();
    // With a reward every 50 draws, a count of 120 holds two whole steps. One claim pays both, 2 x
    // 15 = 30 shards, and leaves 20 towards the next.
    Gacha().AdoptLoadedDocument(std::make_shared<RelicGachaSaveData>(RelicGachaSaveData{120, 0, 120}));
    ASSERT_TRUE(Gacha().IsPityClaimable());
    const auto rewards = Gacha().ClaimPityRewards();
    ASSERT_TRUE(rewards);
    EXPECT_EQ(rewards->size(), 2u);
    EXPECT_TRUE((*rewards)[0].isPityReward);
    EXPECT_EQ(wallet->GetCurrency(C::RelicMythic_piece1001), 30);
    EXPECT_EQ(Gacha().GetCurrentPityCount(), 20);
    EXPECT_FALSE(Gacha().IsPityClaimable());

    // A pity setting of 0 turns the rewards off, so even a count of 500 can't be claimed.
    UseSmallTables(RelicGachaConfigDataData{1, 250, 0, 10});
    Gacha().SaveData()->pityCount = 500;
    EXPECT_FALSE(Gacha().IsPityClaimable());
    EXPECT_FALSE(Gacha().ClaimPityRewards());
}

TEST_F(RelicGachaTest, ARotationBoostsItsItemFromStartToEndBothIncluded) {
    // The end equals the current second and the rotation still runs, with 0 seconds left. One
    // second later the remaining time is -1, so callers must not read 0 as "none active".
    UseSmallTables(std::nullopt, {Rotation(2, 30, kNow - 100, kNow), Rotation(3, -10, kNow - 100, kNow)});
    EXPECT_EQ(Gacha().GetActiveRotateItems().size(), 2u);
    EXPECT_EQ(Gacha().GetActiveRotateRemainingSeconds(), 0);
    // Epic draws give only the boosted row: the other one's weight is boosted down to 0.
    wallet->SetCurrency(C::Relic_Gacha_ticket, 40);
    const auto results = Gacha().DrawRelics(40);
    ASSERT_TRUE(results);
    // The weights become 0 + 30 = 30 and 10 - 10 = 0, so no Epic draw can land on the second item,
    // however the random numbers fall.
    for (const auto& result : *results) EXPECT_NE(result.currencyType, C::RelicEpic_piece1002);
    auto source = Gacha().GetProbabilityDataSource();
    // Details are keyed by the grade's position in the list, counted from 0, so 1 is Epic. The
    // item with weight 0 isn't listed, and the one left takes the grade's whole 30 percent.
    const auto& epic = source->Details().at(1);
    ASSERT_EQ(epic.size(), 1u);
    EXPECT_TRUE(epic[0].isBoosted);
    EXPECT_NEAR(epic[0].probability, 30.0f, 0.01f);

    clock->ApplyServerTime(engine::DateTime::FromUnixSeconds(kNow + 1));
    EXPECT_TRUE(Gacha().GetActiveRotateItems().empty());
    EXPECT_EQ(Gacha().GetActiveRotateRemainingSeconds(), -1);
}

// The listed chances of a grade add up to the grade's share whether a rotation started or ended
// after the tables were read.
TEST_F(RelicGachaTest, TheListedChancesFollowTheRotationOfThisMoment) {
    // The rotation starts after the tables were set, so chances worked out at that point would
    // miss it. At kNow + 60 the Epic weights are 30 and 10, which split the grade's 30 percent
    // into 22.5 and 7.5.
    UseSmallTables(std::nullopt, {Rotation(2, 30, kNow + 50, kNow + 500)});
    clock->ApplyServerTime(engine::DateTime::FromUnixSeconds(kNow + 60));
    auto source = Gacha().GetProbabilityDataSource();
    const auto grades = source->GetProbabilityItems();
    ASSERT_EQ(grades.size(), 3u);
    for (const auto& [position, items] : source->Details()) {
        const float sum =
            std::accumulate(items.begin(), items.end(), 0.0f,
                            [](float total, const auto& slot) { return total + slot.probability; });
        EXPECT_NEAR(sum, grades[static_cast<size_t>(position)].probability, 0.01f) << position;
    }
}

// The relic probability popup lists the chip gacha's copy of the chances: the relic gacha's own.
TEST_F(RelicGachaTest, TheChipGachaHandsOutTheRelicGachasChances) {
    UseSmallTables();
    auto* chipGacha = root->CreateManager<GachaManager>(335, false);
    const std::vector<RelicGachaProbabilityEntry> listed = chipGacha->GetRelicGachaProbabilities();
    const std::vector<RelicGachaProbabilityEntry>& own = Gacha().ProbabilityCache();
    ASSERT_EQ(listed.size(), 3u);
    // Equal sizes are asserted before the loop because it indexes both lists. Comparing by index
    // also requires the same order.
    ASSERT_EQ(listed.size(), own.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].grade, own[i].grade);
        EXPECT_EQ(listed[i].amount, own[i].amount);
        EXPECT_FLOAT_EQ(listed[i].probability, own[i].probability);
    }
}

TEST_F(RelicGachaTest, ThePackedTablesCoverTheGradesTheDayAndTheGuarantee) {
    // UseSmallTables isn't called here, so the gacha works from the tables loaded by SetUp.
    EXPECT_FALSE(Gacha().ProbabilityCache().empty());
    clock->ApplyServerTime(engine::DateTime::FromUnixSeconds(1'798'000'000));  // late December 2026
    EXPECT_EQ(Gacha().GetActiveRotateItems().size(), 1u);
    auto source = Gacha().GetProbabilityDataSource();
    EXPECT_EQ(source->GetProbabilityItems().size(), 4u);
    EXPECT_EQ(source->Details().size(), 4u);
    wallet->SetCurrency(C::Relic_Gacha_ticket, 10);
    const auto results = Gacha().DrawRelics(10);
    ASSERT_TRUE(results);
    EXPECT_EQ(results->size(), 11u);
}

// A box that names a relic gives that relic's shards, as many as its unlock takes.
TEST_F(RelicGachaTest, ARelicBoxGivesTheUnlockShardsOfTheRelicItNames) {
    CurrencyManager::CurrencyMap granted;
    // Opening 40 boxes at once collects all their contents in granted, which spreads the random
    // picks over many boxes.
    ASSERT_TRUE(wallet->ModifyCurrency(C::Relicbox_Mythic_1, 40, granted, false, false));
    int32_t shards = 0, dust = 0;
    for (const auto& [currency, amount] : granted) {
        if (currency == C::RelicUpgradeCurrency)
            dust += amount;
        else {
            // Anything that isn't dust must be the shard currency of a known relic. The assert
            // stops the test before the next line would use a missing relic.
            ASSERT_TRUE(relics->GetRelicDataByPieceCurrency(currency)) << static_cast<int>(currency);
            EXPECT_EQ(relics->GetRelicDataByPieceCurrency(currency)->grade, G::Mythic);
            shards += amount;
        }
    }
    // Needed because the remainder check below would also pass with no shards at all. Dust has no
    // such check, since the boxes may give none.
    EXPECT_GT(shards, 0);
    EXPECT_EQ(shards % 30, 0);  // a Mythic relic unlocks with 30 shards
    EXPECT_EQ(dust % 20, 0);
}

}  // namespace
}  // namespace cb::testing
