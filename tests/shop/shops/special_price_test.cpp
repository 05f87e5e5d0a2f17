// The special-price shop's week over tables the tests hand it: the running season's schedule
// within the player's level is chosen and kept for the season, the free items are on sale one day
// each from the schedule's start, and a paid item's limit holds for the whole season.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "engine/device/outside_world.h"
#include "player/player_fixture.h"
#include "shop/purchase/iap_manager.h"
#include "shop/special_price/special_price_shop_manager.h"
#include "support/desktop_store.h"

namespace cb::testing {
namespace {

using engine::DateTime;
using T = ESpecialPriceTheme;

// Feeds the special-price shop small hand-made tables, then moves the server clock and the
// player's level to see what is on sale, granted and counted. Times are Unix seconds reckoned from
// one start in whole days, so a window's edges can be hit to the second. Start fills the tables
// before the manager initializes. Free items are then claimed through a task, paid ones arrive as
// completed orders by product id or go through the store service, and dispatched draw events earn
// progress points. Season, choice of schedule and purchase counts all follow from the clock and
// level at the moment of asking.
constexpr int64_t kDay = 86400;
constexpr int64_t kStart = 1'800'000'000;  // a schedule's first moment

// The end is the first moment outside the window: two days from kStart are on sale up to kStart +
// 2 * kDay - 1. A season that starts at another's end therefore neither overlaps it nor leaves a
// gap.
SpecialPriceShopScheduleDataData Schedule(int32_t id, int32_t season, int32_t level, int64_t start,
                                          int64_t days, T theme = T::Minion) {
    return {id, season, theme, start, start + days * kDay, level};
}

// Each item gives 10 gems, so a balance shows how many grants went through. Only a paid item gets
// a product id, built from its item id, and orders in the tests name it by that text.
SpecialPriceShopDataData Item(int32_t id, bool free, int32_t limit) {
    SpecialPriceShopDataData item;
    item.itemID = id;
    item.isFree = free;
    item.dailyLimit = limit;
    item.itemName = "item";
    item.rewardTypes = {ECurrencyType::Gem};
    item.rewardAmounts = {10};
    if (!free) item.productID = "cb_special_test_" + std::to_string(id);
    return item;
}

class SpecialPriceTest : public PlayerTest {
protected:
    SpecialPriceTest() {
        StartNewAccount();
        RunUntilDone(clock->WaitForSyncAsync());
        // One hour into the first day of a schedule that starts at kStart, and after the sync, so
        // that this time is the one in force.
        At(kStart + 3600);
    }
    void At(int64_t unixSeconds) { clock->ApplyServerTime(DateTime::FromUnixSeconds(unixSeconds)); }
    void Level(int32_t level) { profile->CurrentLevel = level; }
    // A test's items go to the Minion theme only. Key and Relic get one paid item each, 900 and
    // 901, so a schedule with one of those themes sells something other than the items passed in.
    // The tables must be set before InitializeAsync runs.
    engine::Ref<SpecialPriceShopManager> Start(std::vector<SpecialPriceShopScheduleDataData> schedules,
                                               std::vector<SpecialPriceShopDataData> items,
                                               std::vector<SpecialPriceShopRewardDataData> rewards = {}) {
        engine::Ref<SpecialPriceShopManager> shop(root->CreateManager<SpecialPriceShopManager>(340, false));
        shop->SetTables(std::move(schedules),
                        {{T::Minion, std::move(items)},
                         {T::Key, {Item(900, false, 1)}},
                         {T::Relic, {Item(901, false, 1)}}},
                        std::move(rewards));
        RunUntilDone(shop->InitializeAsync());
        return shop;
    }
    // Keeps the order of the list, so comparing ids also checks the order in which items are
    // offered.
    static std::vector<int32_t> Ids(const std::vector<SpecialPriceShopDataData>& items) {
        std::vector<int32_t> ids;
        for (const auto& item : items) ids.push_back(item.itemID);
        return ids;
    }
};

TEST_F(SpecialPriceTest, TheHighestScheduleWithinReachIsChosenAndKeptForTheSeason) {
    // Level 15 reaches the schedule for level 10 but not the one for level 20.
    Level(15);
    auto shop = Start({Schedule(31, 3, 10, kStart, 7, T::Minion), Schedule(32, 3, 20, kStart, 7, T::Key)},
                      {Item(501, true, 1), Item(601, false, 3)});
    // Starts on a theme that neither schedule has, so a call that returned true without writing
    // the theme would be noticed.
    T theme = T::Relic;
    ASSERT_TRUE(shop->TryGetCurrentTheme(theme));
    EXPECT_EQ(theme, T::Minion);
    // Schedule 32 is now within reach and would win a fresh choice. The earlier choice is kept, so
    // the items do not change under a player who levels up during the season.
    Level(20);
    ASSERT_TRUE(shop->TryGetCurrentTheme(theme));
    EXPECT_EQ(theme, T::Minion) << "the season's choice stays";
    EXPECT_EQ(shop->GetCurrentSeason(), 3);
}

TEST_F(SpecialPriceTest, BelowEveryScheduleTheLowestIsChosenButNothingIsOnSaleUntilItsLevel) {
    Level(5);
    auto shop = Start({Schedule(41, 3, 10, kStart, 7), Schedule(42, 3, 20, kStart, 7, T::Key)},
                      {Item(501, true, 1), Item(601, false, 3)});
    // The level 10 schedule is already chosen at level 5 but stays closed: no items, a season of
    // -1 and an inactive shop, just as if none were running.
    EXPECT_TRUE(shop->GetActiveItems().empty());
    EXPECT_EQ(shop->GetCurrentSeason(), -1);
    EXPECT_FALSE(shop->IsShopActive());
    // Reaching the schedule's level opens it with no restart or reload. The list has the first
    // day's free item and then the paid one, both of the Minion theme.
    Level(10);
    EXPECT_EQ(Ids(shop->GetActiveItems()), (std::vector<int32_t>{501, 601}));
}

TEST_F(SpecialPriceTest, OnlyTheLatestOfOverlappingSeasonsCountsAndEqualLevelsGoToTheHigherId) {
    Level(30);
    // Season 3 began a day earlier and is still running, so two seasons overlap. Within season 4
    // both schedules ask for level 1, and only the id separates them.
    auto shop = Start({Schedule(30, 3, 1, kStart - kDay, 7, T::Key), Schedule(40, 4, 1, kStart, 7),
                       Schedule(41, 4, 1, kStart, 7, T::Key)},
                      {Item(601, false, 3)});
    EXPECT_EQ(shop->GetCurrentSeason(), 4);
    T theme = T::Relic;
    ASSERT_TRUE(shop->TryGetCurrentTheme(theme));
    // Schedule 30 has the Key theme as well, so this result alone would not rule it out; the
    // season check above does. Together they leave only schedule 41.
    EXPECT_EQ(theme, T::Key);
}

TEST_F(SpecialPriceTest, EachFreeItemIsOnSaleOnItsOwnDayFromTheSchedulesStart) {
    Level(30);
    auto shop =
        Start({Schedule(51, 5, 1, kStart, 2)}, {Item(501, true, 1), Item(502, true, 1), Item(503, true, 1)});
    At(kStart);
    EXPECT_EQ(Ids(shop->GetActiveItems()), (std::vector<int32_t>{501}));
    // 86399 seconds after the start is still the first day; one second more makes a full day and
    // changes 501 for 502. Days are counted from the schedule's start, not from midnight.
    At(kStart + kDay - 1);
    EXPECT_EQ(Ids(shop->GetActiveItems()), (std::vector<int32_t>{501}));
    At(kStart + kDay);
    EXPECT_EQ(Ids(shop->GetActiveItems()), (std::vector<int32_t>{502}));
    At(kStart + 2 * kDay - 1);
    EXPECT_EQ(Ids(shop->GetActiveItems()), (std::vector<int32_t>{502}));
    // 503 would have its turn on the third day, but the window is two days long and ends at this
    // very moment.
    At(kStart + 2 * kDay);
    EXPECT_TRUE(shop->GetActiveItems().empty()) << "503 never comes";
}

TEST_F(SpecialPriceTest, AClaimedFreeItemIsNotClaimedAgain) {
    Level(30);
    auto shop = Start({Schedule(61, 6, 1, kStart, 7)}, {Item(501, true, 1)});
    // Emptied so that the balance reads as the sum of the grants: 10 after the first claim and
    // still 10 after the refused second.
    wallet->SetCurrency(ECurrencyType::Gem, 0);
    ASSERT_TRUE(shop->CanPurchaseItem(501));
    auto first = shop->PurchaseFreeItem(501);
    RunUntilDone(first);
    EXPECT_TRUE(first.Result());
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), 10);
    EXPECT_FALSE(shop->CanPurchaseItem(501));
    auto second = shop->PurchaseFreeItem(501);
    RunUntilDone(second);
    EXPECT_FALSE(second.Result());
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), 10);
    EXPECT_EQ(shop->GetRemainingPurchaseCount(501), 0);
}

TEST_F(SpecialPriceTest, APaidOrderIsGrantedEvenAfterItsWindowButCountedOnlyWithin) {
    Level(30);
    auto shop = Start({Schedule(71, 7, 1, kStart, 7)}, {Item(601, false, 3), Item(602, false, 3)});
    wallet->SetCurrency(ECurrencyType::Gem, 0);
    // The completed order is handed in directly. Its grant is looked for after two frames, and the
    // purchase is counted under the item together with season 7.
    shop->OnPurchaseCompleted("cb_special_test_601", "t1");
    Frames(2);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), 10);
    EXPECT_EQ(shop->GetPurchaseCount(601, 7), 1);
    shop->OnPurchaseCompleted("cb_special_test_900", "t2");  // another theme's bundle, not on sale
    At(kStart + 8 * kDay);                                   // and this one's window has ended
    shop->OnPurchaseCompleted("cb_special_test_602", "t3");
    shop->OnPurchaseCompleted("cb_no_such_bundle", "t4");
    Frames(2);
    // Three grants of 10: one for 601, then 900 and 602. The order for a product that no table
    // knows gives nothing. Counts for 900 and 602 stay 0, so a late or off-sale order does not use
    // up a limit.
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), 30) << "the player paid for both";
    EXPECT_EQ(shop->GetPurchaseCount(602, 7), 0);
    EXPECT_EQ(shop->GetPurchaseCount(900, 7), 0);
    // Product ids come from the tables of all three themes, not just the one on sale.
    EXPECT_EQ(shop->GetAllProductIds(),
              (std::vector<std::string>{"cb_special_test_601", "cb_special_test_602", "cb_special_test_900",
                                        "cb_special_test_901"}));
}

// The store service can go away with a purchase unanswered (the game closing while the store's
// sheet is up): the purchase's wait ends with it, instead of holding its own answer and waiting, with
// everything it holds, for good.
TEST_F(SpecialPriceTest, APurchaseThatTheStoreServiceDropsUnansweredEndsItsWait) {
    engine::DesktopStoreClient* store = UseDesktopStore();
    // The product needs a price in the store client before the service initializes, so that the
    // purchase below can get as far as the store.
    store->AddPrices({{"cb_special_test_601", {1.99, "USD", "Bundle"}}});
    engine::Ref<IAPManager> iap(root->CreateManager<IAPManager>(364, false));
    Level(30);
    auto shop = Start({Schedule(71, 7, 1, kStart, 7)}, {Item(601, false, 3)});
    RunUntilDone(iap->InitializeAsync());
    Frames(3);
    engine::Task<bool> purchase = shop->PurchaseItemAsync(601);
    Frames(60);
    // Proves that the request has reached the store and is waiting there; without this check, a
    // purchase that had ended early would make the rest of the test meaningless.
    ASSERT_EQ(store->AwaitingProduct(), "cb_special_test_601");
    EXPECT_FALSE(purchase.IsDone());
    // Takes the service down while the order is open. The test asks only that the purchase's task
    // ends, not what it answers.
    iap->Cleanup();
    Frames(2);
    EXPECT_TRUE(purchase.IsDone());
    engine::OutsideWorld::Reset();
}

TEST_F(SpecialPriceTest, OnlyTheThemesDrawsEarnPointsAndANewSeasonStartsTheTrackAgain) {
    Level(30);
    // Season 9 starts on the second that season 8 ends. Steps 1 and 2 belong to the Key theme with
    // the same threshold of 10; step 3 belongs to Relic and needs a single point, so ten points
    // would cover it if the theme did not count.
    auto shop =
        Start({Schedule(81, 8, 1, kStart, 7, T::Key), Schedule(91, 9, 1, kStart + 7 * kDay, 7, T::Key)}, {},
              {{1, T::Key, 10, ECurrencyType::Gold, 100},
               {2, T::Key, 10, ECurrencyType::Gold, 50},
               {3, T::Relic, 1, ECurrencyType::Gold, 7}});
    EXPECT_FALSE(shop->HasShownUnlockPopup());
    RunUntilDone(shop->MarkUnlockPopupShownAsync());
    EXPECT_TRUE(shop->HasShownUnlockPopup());
    // None of these three draws counts for the Key theme: the first two have the wrong box, the
    // third is another event. The Epic draw of 10 further down gives 10 points, one for each draw.
    EventManager::Dispatch(GameEventType::GachaDrawn, GachaDrawEventData{EGachaType::Rare, 10});
    EventManager::Dispatch(GameEventType::GachaDrawn, GachaDrawEventData{EGachaType::Relic, 10});
    EventManager::Dispatch(GameEventType::MinionGachaDrawn, GachaDrawEventData{EGachaType::Rare, 10});
    EXPECT_EQ(shop->GetProgressPoints(), 0);
    EXPECT_FALSE(shop->HasClaimableProgress());
    EventManager::Dispatch(GameEventType::GachaDrawn, GachaDrawEventData{EGachaType::Epic, 10});
    EXPECT_EQ(shop->GetProgressPoints(), 10);
    ASSERT_EQ(shop->GetProgressRewards().size(), 2u);
    EXPECT_FALSE(shop->CanClaimProgressReward(3)) << "another theme's step";
    wallet->SetCurrency(ECurrencyType::Gold, 0);
    auto claim = shop->ClaimProgressRewardAsync(1);
    RunUntilDone(claim);
    ASSERT_TRUE(claim.Result());
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gold), 100);
    auto again = shop->ClaimProgressRewardAsync(1);
    RunUntilDone(again);
    EXPECT_FALSE(again.Result());
    // Claiming step 1 neither spends the points nor marks the threshold as used; claims are kept
    // per step id.
    EXPECT_TRUE(shop->CanClaimProgressReward(2)) << "an equal threshold is its own step";

    // Moving the clock is enough: points, claimed steps and the popup mark all read as fresh once
    // season 9 runs, with no reset call.
    At(kStart + 7 * kDay);
    EXPECT_EQ(shop->GetProgressPoints(), 0);
    EXPECT_FALSE(shop->IsProgressRewardClaimed(1));
    EXPECT_FALSE(shop->HasShownUnlockPopup()) << "a new season greets the player again";
}

TEST_F(SpecialPriceTest, TableTextsReadAsBareArraysOrWrappedAndRewardTypesByNameOrNumber) {
    // The same row as a bare array and inside an object under "datas"; both must give one entry,
    // with the theme read from its number, 1 for Key.
    const auto bare = SpecialPriceShopManager::ParseWrappedDatas<SpecialPriceShopScheduleWrapper>(
        R"([{"scheduleID":7,"season":2,"theme":1,"startTimestamp":10,"endTimestamp":20,"requiredLevel":5}])");
    const auto wrapped = SpecialPriceShopManager::ParseWrappedDatas<SpecialPriceShopScheduleWrapper>(
        R"({"datas":[{"scheduleID":7,"season":2,"theme":1,"startTimestamp":10,"endTimestamp":20,"requiredLevel":5}]})");
    ASSERT_EQ(bare.datas.size(), 1u);
    ASSERT_EQ(wrapped.datas.size(), 1u);
    EXPECT_EQ(bare.datas[0].scheduleID, wrapped.datas[0].scheduleID);
    EXPECT_EQ(bare.datas[0].theme, T::Key);
    EXPECT_EQ(wrapped.datas[0].requiredLevel, 5);
    // A name that is no currency becomes None in its own place and is not dropped. The result
    // keeps the length of the input, so reward types still line up with the separate list of
    // amounts.
    EXPECT_EQ(SpecialPriceShopManager::ParseRewardTypes({"Gold", "2", "Gems"}),
              (std::vector<ECurrencyType>{ECurrencyType::Gold, static_cast<ECurrencyType>(2),
                                          ECurrencyType::None}));
}

}  // namespace
}  // namespace cb::testing
