// The lucky dungeon's daily grant, gem purchases, ticket counts and special boxes, with the real
// wallet and save service on the server clock.
#include <gtest/gtest.h>

#include "engine/app/random.h"
#include "meta/equipment/equipment.h"
#include "modes/dungeons/lucky_dungeon_fixture.h"
#include "modes/lucky_dungeon/lucky_dungeon_manager.h"

namespace cb::testing {
namespace {

using Row = LuckyDungeonSpecialBoxGroupDataData;

// The grant adds to the balance: 1 held + 2 granted = 3, a second call on the same day gives 0,
// and the next day brings 3 + 2 = 5. The running total ends at 4 because it counts the two grants
// and not the ticket set by hand.
TEST_F(LuckyDungeonTest, TheDailyGrantAddsToWhatIsHeldOnceADay) {
    wallet->SetCurrency(C::LuckyDungeonEntrance, 1);
    EXPECT_TRUE(lucky->IsDailyGrantAvailable());
    EXPECT_EQ(lucky->CheckAndGrantPendingEntrances(), 2);
    EXPECT_EQ(wallet->GetCurrency(C::LuckyDungeonEntrance), 3);
    EXPECT_FALSE(lucky->IsDailyGrantAvailable());
    EXPECT_EQ(lucky->CheckAndGrantPendingEntrances(), 0);
    NextDay();
    EXPECT_EQ(lucky->CheckAndGrantPendingEntrances(), 2);
    EXPECT_EQ(wallet->GetCurrency(C::LuckyDungeonEntrance), 5);
    EXPECT_EQ(lucky->TotalGrantedEntrances(), 4);
}

// Three purchases take 100 + 200 + 200 = 500 of the 1000 gems. The fourth is refused by the daily
// limit, as 500 gems would still cover another 200.
TEST_F(LuckyDungeonTest, PurchasesCostOneHundredThenTwoHundredAndStopAtThreeADay) {
    wallet->SetCurrency(C::Gem, 1000);
    wallet->SetCurrency(C::LuckyDungeonEntrance, 0);
    for (int32_t price : {100, 200, 200}) {
        EXPECT_EQ(lucky->GetCurrentEntrancePrice(), price);
        EXPECT_TRUE(lucky->PurchaseEntranceWithGem());
    }
    EXPECT_FALSE(lucky->PurchaseEntranceWithGem());
    EXPECT_EQ(lucky->GetRemainingDailyPurchaseCount(), 0);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), 500);
    EXPECT_EQ(wallet->GetCurrency(C::LuckyDungeonEntrance), 3);
    NextDay();
    // A new day restores both the first price and the three purchases, while the lifetime count
    // checked at the end stays at 3.
    EXPECT_EQ(lucky->GetCurrentEntrancePrice(), 100);
    EXPECT_EQ(lucky->GetRemainingDailyPurchaseCount(), 3);
    // One gem short of the price of 100: the refusal must leave the gems as they were and must not
    // raise the purchase count.
    wallet->SetCurrency(C::Gem, 99);
    EXPECT_FALSE(lucky->PurchaseEntranceWithGem());
    EXPECT_EQ(wallet->GetCurrency(C::Gem), 99);
    EXPECT_EQ(lucky->TotalPurchaseCount(), 3);
}

// The expected counts fit whole division by three of the stage's place past 5000, with a floor of
// one: 5001 gives 0 and is raised to 1, 5005 gives 1, 5006 gives 2, and 5030 gives 10. A stage
// below 5000 is divided as it stands, so 4000 gives 1333.
TEST_F(LuckyDungeonTest, StagesCostATicketForEveryThreeStages) {
    for (auto [stage, tickets] :
         {std::pair{5001, 1}, {5005, 1}, {5006, 2}, {5009, 3}, {5030, 10}, {4000, 1333}})
        EXPECT_EQ(LuckyDungeonManager::GetRequiredEntranceCount(stage), tickets) << stage;
}

TEST_F(LuckyDungeonTest, TheDrawSkipsEntriesWithoutWeight) {
    // Zero and negative weights are both left out, so Gem is the only possible draw. The draw is
    // repeated because one lucky result would prove little.
    UseGroup({{1, kBox, C::Gold, 10, 0}, {2, kBox, C::Gem, 5, 5}, {3, kBox, C::EXP, 7, -2}});
    C currency = C::None;
    int32_t amount = 0;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(lucky->Data()->TryDrawFromBox(kBox, currency, amount));
        EXPECT_EQ(currency, C::Gem);
    }
    UseGroup({{1, kBox, C::Gold, 10, 0}, {2, kBox, C::Gem, 5, -1}});
    EXPECT_FALSE(lucky->Data()->TryDrawFromBox(kBox, currency, amount));
    // The last successful draw left Gem in this variable, so None shows that a failed draw resets
    // its output.
    EXPECT_EQ(currency, C::None);
    // This box type has no row in the group at all, which fails just like a group whose weights
    // are all unusable.
    EXPECT_FALSE(lucky->Data()->TryDrawFromBox(C::lucky_special_7, currency, amount));
}

TEST_F(LuckyDungeonTest, TheDrawFollowsTheWeights) {
    UseGroup({{1, kBox, C::Gold, 10, 1}, {2, kBox, C::Gem, 5, 3}});
    // The seeded generator is handed in so that each run draws the same sequence.
    engine::Random random(7);
    int gold = 0;
    C currency = C::None;
    int32_t amount = 0;
    for (int i = 0; i < 4000; ++i) {
        ASSERT_TRUE(lucky->Data()->TryDrawFromBox(kBox, currency, amount, random));
        gold += currency == C::Gold;
    }
    // Gold has weight 1 of 4, so 4000 draws should give about 1000. The standard deviation is
    // about 27, which puts the margin of 120 beyond four of them.
    EXPECT_NEAR(gold, 1000, 120);
}

TEST_F(LuckyDungeonTest, AnOpenedBoxGrantsItsDrawAndRecordsIt) {
    ECurrencyType box = C::None;
    // A group of one row makes the draw certain, so the amounts below can be exact.
    UseGroup({{1, kBox, C::Gold, 250, 1}});
    EXPECT_TRUE(lucky->Data()->TryGetSpecialBoxForStage(5006, box));
    EXPECT_EQ(box, kBox);
    EXPECT_FALSE(lucky->Data()->TryGetSpecialBoxForStage(5001, box));
    EXPECT_TRUE(lucky->Data()->IsLuckySpecialBoxType(kBox));
    // The gold is compared with this starting balance, so the test doesn't depend on what a new
    // account holds.
    const int32_t before = wallet->GetCurrency(C::Gold);
    SpecialBoxRewardPayload payload;
    std::vector<std::shared_ptr<Equipment>> equipment;
    std::vector<std::shared_ptr<Chip>> chips;
    lucky->OpenSpecialBoxInto(kBox, equipment, chips, payload);
    // The same payload is passed twice on purpose: it must add up to 250 + 250 = 500 instead of
    // keeping only the last draw, and so match the wallet.
    lucky->OpenSpecialBoxInto(kBox, equipment, chips, payload);
    EXPECT_EQ(payload.boxType, kBox);
    EXPECT_EQ(wallet->GetCurrency(C::Gold), before + 500);
    ASSERT_NE(payload.currencies.Find(C::Gold), nullptr);
    EXPECT_EQ(*payload.currencies.Find(C::Gold), 500);
    EXPECT_TRUE(equipment.empty());
    EXPECT_TRUE(payload.chips.empty());
}

// UseGroup isn't called here, so the lookup runs on the tables the manager loaded during
// initialization. The box a stage names must also be known as a lucky box type.
TEST_F(LuckyDungeonTest, ThePackedTablesGiveBoxesWithGroups) {
    ECurrencyType box = C::None;
    ASSERT_TRUE(lucky->Data()->TryGetSpecialBoxForStage(5006, box));
    EXPECT_TRUE(lucky->Data()->IsLuckySpecialBoxType(box));
}

}  // namespace
}  // namespace cb::testing
