// The currency shops over their packed tables, the real wallet and save service, and a server clock
// that the tests move: prices and their rounding, limits per day, week or month and their resets,
// grants that the wallet refuses, the selection-box pick, the daily shop's refresh hour, the free
// rewards and the gem packs' first-purchase bonus.
#include <gtest/gtest.h>

#include "core/assets/resource_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "player/player_fixture.h"
#include "shop/daily/daily_shop_manager.h"
#include "shop/free_reward/free_reward_manager.h"
#include "shop/gem/gem_shop_manager.h"
#include "shop/gold/gold_shop_manager.h"
#include "shop/material/material_shop_manager.h"
#include "shop/shop_manager.h"
#include "shop/time_limited/time_limited_shop_manager.h"
#include "support/scratch_folder.h"

namespace cb::testing {
namespace {

using engine::DateTime;

// Runs the currency shops against a real wallet, save service and on-device store, with a server
// clock that moves only when a test moves it. The constructor opens the store in a scratch folder,
// starts a new account, waits for the clock to sync and then sets a fixed Saturday noon, 1000 gems
// and 100000 gold. Start creates a manager and runs its initialization to the end, and Await runs
// a task until its result can be read. Tests compare balances before and after a purchase, then
// move time through SetClock, which keeps `now` equal to the server time so that later steps and
// expected reset times can be reckoned from it.
class ShopTest : public PlayerTest {
protected:
    ShopTest() {
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
        EXPECT_TRUE(device_) << error;
        StartNewAccount();
        RunUntilDone(clock->WaitForSyncAsync());
        // Applied after the sync has been waited for, so this is the last time the clock is given.
        // The weekday matters to the weekly reset test, which needs one more day of the same week
        // before Monday.
        SetClock(DateTime::Make(2026, 3, 14, 12, 0, 0, engine::DateTimeKind::Utc));  // a Saturday
        wallet->SetCurrency(ECurrencyType::Gem, 1000);
        wallet->SetCurrency(ECurrencyType::Gold, 100000);
    }
    // Takes its argument by value, so a call can build the new time from `now` itself, as in
    // SetClock(now.AddDays(1)); steps therefore add up from one call to the next.
    void SetClock(DateTime when) {
        now = when;
        clock->ApplyServerTime(now);
    }
    template <class T>
    engine::Ref<T> Start(int priority) {
        engine::Ref<T> manager(root->CreateManager<T>(priority, false));
        RunUntilDone(manager->InitializeAsync());
        return manager;
    }
    template <class T>
    T Await(engine::Task<T> task) {
        RunUntilDone(task);
        return task.Result();
    }
    int32_t Gems() const { return wallet->GetCurrency(ECurrencyType::Gem); }
    int32_t Gold() const { return wallet->GetCurrency(ECurrencyType::Gold); }

    DateTime now;
    // Declared before device_ because members are destroyed in reverse order: the device that was
    // opened on this folder goes first, the folder after it.
    ScratchFolder folder_{"shops", ScratchFolder::Made::Later};
    std::unique_ptr<engine::Device> device_;
};

TEST(GoldShopPrice, TheDiscountIsReckonedInSinglePrecisionWithHalvesToEven) {
    // Halves go to the even neighbour: 5 at 50% is 2.5 and gives 2, 15 at 50% is 7.5 and gives 8,
    // 150 at 25% is 112.5 and gives 112. A rate of zero or below leaves the cost as it is, so a
    // negative rate never raises a price.
    struct Case {
        int32_t cost, rate, price;
    } cases[] = {{1000, 15, 850}, {5, 50, 2}, {15, 50, 8}, {150, 25, 112}, {150, 0, 150}, {150, -5, 150}};
    for (const Case& c : cases) {
        GoldShopDataSO row;
        row.costAmount = c.cost;
        row.discountRate = c.rate;
        EXPECT_EQ(GoldShopManager::GetActualCost(&row), c.price) << c.cost << " at " << c.rate;
    }
    EXPECT_EQ(GoldShopManager::GetActualCost(nullptr), 0);
}

TEST_F(ShopTest, GoldRowsSellOnlyTheWayTheyOfferWithinTheirDayAndComeBackAtMidnight) {
    auto gold = Start<GoldShopManager>(328);
    ASSERT_EQ(gold->GetAllItems().size(), 5u) << "the inactive row is not listed";
    // Zero means nothing left to buy. It must stay distinct from -1, which stands for a row
    // without a limit, as row 4 shows below.
    EXPECT_EQ(gold->GetRemainingPurchaseCount(6), 0);
    // Passes as soon as one of the two ways is refused, and does not tell which one it was.
    EXPECT_FALSE(gold->CanPurchaseItem(1, EPurchaseType::Purchase) &&
                 gold->CanPurchaseItem(1, EPurchaseType::Ad));
    EXPECT_FALSE(gold->CanPurchaseItem(2, EPurchaseType::Free));
    EXPECT_FALSE(gold->CanPurchaseItem(5, EPurchaseType::IAP));

    const int32_t gold0 = Gold();
    EXPECT_TRUE(Await(gold->PurchaseItemAsync(1, EPurchaseType::Free)));
    EXPECT_EQ(Gold(), gold0 + 1000);
    EXPECT_FALSE(Await(gold->PurchaseItemAsync(1, EPurchaseType::Free))) << "a limit of one";

    const int32_t gems0 = Gems();
    EXPECT_TRUE(Await(gold->PurchaseItemAsync(5, EPurchaseType::Purchase)));
    EXPECT_EQ(Gems(), gems0 - 112);
    // A row without a limit reads -1 both before and after four purchases, so the count is a
    // marker here and is not reduced by buying.
    EXPECT_EQ(gold->GetRemainingPurchaseCount(4), -1);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Await(gold->PurchaseItemAsync(4, EPurchaseType::Purchase)));
    EXPECT_EQ(gold->GetRemainingPurchaseCount(4), -1);

    // One second past midnight on 15 March. No reset is asked for explicitly: the new day has to
    // show in the next question to the manager.
    SetClock(now.Date().AddDays(1).AddSeconds(1));
    EXPECT_TRUE(gold->CanPurchaseItem(1, EPurchaseType::Free));
    // The recorded reset is midnight itself, not the 00:00:01 at which the new day was noticed, so
    // a late check does not shift the following day.
    EXPECT_EQ(gold->LastResetTime(), now.Date());
}

TEST_F(ShopTest, AMaterialQuantityMustFitTheDaysRemainderAndTheWallet) {
    auto material = Start<MaterialShopManager>(328);
    ASSERT_EQ(material->GetAllItems(false).size(), 7u);
    // Passing true adds the row that is still waiting for its content. It can be listed this way,
    // yet the next check finds nothing of it left to buy.
    EXPECT_EQ(material->GetAllItems(true).size(), 8u);
    EXPECT_EQ(material->GetRemainingPurchaseCount(8), 0) << "the bunker row waits for its content";

    EXPECT_EQ(material->GetRemainingPurchaseCount(5), 2);
    // Three against a remainder of two is refused whole, not cut down to two. The later full
    // purchase of two proves that neither this attempt nor the quantity of 0 used up any of the
    // limit.
    EXPECT_FALSE(Await(material->PurchaseItemAsync(5, 3)));
    EXPECT_FALSE(Await(material->PurchaseItemAsync(5, 0)));
    const int32_t gems0 = Gems();
    EXPECT_TRUE(Await(material->PurchaseItemAsync(5, 2)));
    // The price is multiplied by the quantity: 240 gems for two, 120 each.
    EXPECT_EQ(Gems(), gems0 - 240);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::EquipmentPromotionStone), 2);
    EXPECT_EQ(material->GetRemainingPurchaseCount(5), 0);

    wallet->SetCurrency(ECurrencyType::Gem, 10);
    EXPECT_FALSE(material->CanPurchaseItem(4)) << "40 gems, 10 owned";
}

TEST_F(ShopTest, TimeLimitedItemsListFreeAdPricedAndSoldOutLastAndComeBackByTheirCycle) {
    auto shop = Start<TimeLimitedShopManager>(328);
    // Asks the shop again on each call, so the same lambda shows the order before and after a
    // purchase.
    auto order = [&](EShopCycleType cycle) {
        std::vector<int32_t> ids;
        for (const auto& item : shop->GetActiveShopItems(cycle)) ids.push_back(item.itemID);
        return ids;
    };
    EXPECT_EQ(order(EShopCycleType::Weekly), (std::vector<int32_t>{201, 202, 203, 204, 205, 206}));
    EXPECT_EQ(TimeLimitedShopManager::CalculateDiscountedCost(*shop->GetShopItemData(104)), 81);
    EXPECT_EQ(TimeLimitedShopManager::CalculateDiscountedCost(*shop->GetShopItemData(103)), 700);

    bool closed = false;
    EXPECT_TRUE(shop->PurchaseItem(201, [&] { closed = true; }));
    EXPECT_FALSE(shop->PurchaseItem(202, {})) << "an advert item is not bought";
    // Only 201 has moved: bought out, it drops from the front to the very end, behind the priced
    // items, and the others keep their order.
    EXPECT_EQ(order(EShopCycleType::Weekly), (std::vector<int32_t>{202, 203, 204, 205, 206, 201}));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(shop->PurchaseItem(206, {})) << "a limit of 0 is none";
    EXPECT_FALSE(shop->IsItemSoldOut(401, EShopCycleType::Seasonal));

    // Saturday to Sunday: a new day, the same week.
    SetClock(now.AddDays(1));
    shop->CheckResetsImmediate();
    EXPECT_TRUE(shop->IsItemSoldOut(201, EShopCycleType::Weekly));
    // `now` is Sunday noon at this point, so its date plus one day is Monday 00:00 exactly. The
    // first moment of Monday already belongs to the new week.
    SetClock(now.Date().AddDays(1));  // Monday 00:00
    shop->CheckResetsImmediate();
    EXPECT_FALSE(shop->IsItemSoldOut(201, EShopCycleType::Weekly));
    EXPECT_EQ(shop->LastWeeklyResetTime, now.Date());
}

// The pick lives on the device, where anyone can edit it: only an entry of the item's own box counts.
TEST_F(ShopTest, ASelectionBoxGrantsOnlyAPickFromItsOwnBox) {
    // The selection boxes and their entries are held by ShopManager, as the next test shows, so it
    // runs here too although no line below calls it.
    Start<ShopManager>(329);
    auto shop = Start<TimeLimitedShopManager>(328);
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    ASSERT_TRUE(store);
    // The key comes from the shop's own function, so the test writes the pick exactly where the
    // purchase of item 105 looks for it.
    const std::string key = TimeLimitedShopManager::SelectionPrefKey(105);
    const int32_t gems0 = Gems();

    // Three refusals follow: no pick at all, a real currency that the box does not offer, and a
    // text that names no currency. The gem balance is compared after all three, so none of them
    // may charge first and refuse later.
    store->DeleteKey(key);
    EXPECT_FALSE(shop->PurchaseItem(105, {}));
    store->SetString(key, "Gem");
    EXPECT_FALSE(shop->PurchaseItem(105, {})) << "gems are not in the box";
    store->SetString(key, "no such thing");
    EXPECT_FALSE(shop->PurchaseItem(105, {}));
    EXPECT_FALSE(store->HasKey(key)) << "an unreadable pick is dropped";
    EXPECT_EQ(Gems(), gems0);

    store->SetString(key, "marine_legendary_b");
    EXPECT_TRUE(shop->PurchaseItem(105, {}));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::marine_legendary_b), 1);
    EXPECT_EQ(Gems(), gems0 - 300);
    store->DeleteKey(key);
}

TEST_F(ShopTest, SelectionEntriesAreListedByCurrencyAndAnEmptyGroupReadsEmpty) {
    auto shop = Start<ShopManager>(329);
    SelectionBoxDataSO box;
    ASSERT_TRUE(shop->TryGetSkinSelectionBox(1, box));
    std::vector<ECurrencyType> entries;
    for (const auto& entry : shop->GetSkinSelectionEntries(box.groupId))
        entries.push_back(entry.currencyType);
    EXPECT_EQ(entries, (std::vector<ECurrencyType>{ECurrencyType::marine_legendary_a,
                                                   ECurrencyType::marine_legendary_b,
                                                   ECurrencyType::marine_legendary_c}));
    // Box 3 exists but its group has no entries, so the lookup succeeds and the list is empty. An
    // unknown box such as 99 fails at the lookup instead; callers have to handle both.
    ASSERT_TRUE(shop->TryGetSkinSelectionBox(3, box));
    EXPECT_TRUE(shop->GetSkinSelectionEntries(box.groupId).empty());
    EXPECT_FALSE(shop->TryGetSkinSelectionBox(99, box));

    std::vector<EShopTabType> heard;
    // The listener is connected with this node as its owner, so the reference is held for the rest
    // of the test.
    engine::Ref<engine::Node> owner = engine::Node::Create("listener");
    shop->OnShopTabChanged.Connect(owner.Get(), [&](EShopTabType tab) { heard.push_back(tab); });
    shop->ChangeShopTab(EShopTabType::General);
    shop->ChangeShopTab(EShopTabType::TimeLimited);
    // Only one event is heard from two calls: choosing General, the tab already current, is no
    // change and is not announced.
    EXPECT_EQ(heard, std::vector<EShopTabType>{EShopTabType::TimeLimited});
}

// With the refresh at 05:00 UTC a purchase at 03:00 belongs to the day that ends at 05:00, and a
// restart after midnight but before 05:00 keeps it.
TEST_F(ShopTest, TheDailyShopsDayRunsFromRefreshHourToRefreshHour) {
    // Set before the manager starts, so that it initializes at 03:00, two hours ahead of the
    // refresh, and not at the fixture's noon.
    SetClock(DateTime::Make(2026, 3, 14, 3, 0, 0, engine::DateTimeKind::Utc));
    auto shop = Start<DailyShopManager>(330);
    ASSERT_EQ(shop->RefreshHourUTC(), 5);
    EXPECT_EQ(shop->TimeUntilReset(), engine::TimeSpan::FromHours(2));
    EXPECT_FALSE(shop->PurchaseItem(2, {})) << "an advert item waits for its advert";
    EXPECT_TRUE(shop->CanPurchaseItem(5)) << "every shipped row names a currency the wallet knows";
    // Works on a copy of the rows and hands it back through SetTables, changing the currency text
    // of row 5 alone. Since that row could be bought just before, the spelling is the only cause
    // of the refusal.
    std::vector<DailyShopDataSO> rows = shop->ActiveShopItems();
    for (DailyShopDataSO& row : rows)
        if (row.itemID == 5) row.costType = "gold";
    shop->SetTables(rows, {});
    EXPECT_FALSE(shop->CanPurchaseItem(5)) << "a currency spelt in lower case is no currency";

    // Yesterday's shop day began at 05:00 and is still running at 03:00.
    DailyShopSaveDataType saved;
    // The reset time is saved in the date's binary form. With 13 March 05:00 loaded, the running
    // shop day ends at 14 March 05:00.
    saved.lastDailyShopResetTime = DateTime::Make(2026, 3, 13, 5, 0, 0, engine::DateTimeKind::Utc).ToBinary();
    shop->LoadFromSaveData(saved);
    EXPECT_TRUE(shop->PurchaseItem(1, {}));
    EXPECT_FALSE(shop->CanPurchaseItem(1));
    SetClock(now.AddHours(1.5));  // 04:30
    shop->CheckDailyResetImmediate();
    EXPECT_FALSE(shop->CanPurchaseItem(1)) << "still the same shop day";
    // 04:30 plus 30 minutes is exactly 05:00, and the refresh moment itself already counts as the
    // new shop day.
    SetClock(now.AddMinutes(30));  // 05:00
    shop->CheckDailyResetImmediate();
    EXPECT_TRUE(shop->CanPurchaseItem(1));
    EXPECT_EQ(shop->LastResetTime().Ticks(), now.Ticks()) << "the moment that came, not a later one";
    EXPECT_TRUE(shop->PurchaseItem(1, {}));
    // 05:00 plus 20 hours crosses midnight but stays four hours short of the next refresh, so the
    // purchase made at 05:00 must still count.
    SetClock(now.AddHours(20));  // 01:00 the next day
    shop->CheckDailyResetImmediate();
    EXPECT_FALSE(shop->CanPurchaseItem(1)) << "midnight is no refresh";
}

TEST_F(ShopTest, AFreeRewardIsClaimedOncePerRuleAndTheFirstBenefitWaitsForAPurchase) {
    auto rewards = Start<FreeRewardManager>(299);
    // CanClaim does not look at the purchase prerequisite; only the claim itself does, and answers
    // with PrerequisiteNotMet. A true here is therefore no promise that the claim succeeds.
    EXPECT_TRUE(rewards->CanClaim(EFreeRewardId::FirstPurchaseBenefit));
    FreeRewardClaimResult first = Await(rewards->ClaimAsyncDetailed(EFreeRewardId::FirstPurchaseBenefit));
    EXPECT_EQ(first.errorCode, "PrerequisiteNotMet");
    EXPECT_TRUE(first.overlayActive);
    EXPECT_EQ(Await(rewards->ClaimAsyncDetailed(EFreeRewardId::None)).errorCode, "NotFound");

    const int32_t gems0 = Gems();
    EXPECT_TRUE(Await(rewards->ClaimAsync(EFreeRewardId::ShopDailyDailyFreeGem)));
    EXPECT_EQ(Gems(), gems0 + 20);
    EXPECT_EQ(Await(rewards->ClaimAsyncDetailed(EFreeRewardId::ShopDailyDailyFreeGem)).errorCode,
              "NotClaimable");
    // A claim is stamped with the server clock's time, and the enum and text forms of the id lead
    // to the same record. The refused first-purchase claim leaves no time behind.
    EXPECT_EQ(rewards->GetLastClaimedTime(EFreeRewardId::ShopDailyDailyFreeGem), now);
    EXPECT_EQ(rewards->GetLastClaimedTime(std::string_view("Shop_Daily_Free_Gem")), now);
    EXPECT_FALSE(rewards->GetLastClaimedTime(std::string_view("first_purchase_benefit")));
    EXPECT_TRUE(rewards->GetDefinition(std::string_view("SHOP_TIME_DAILY_FREE_GEM")));
    const std::vector<FreeRewardDefinition>* all = rewards->GetAllDefinitions();
    ASSERT_TRUE(all);
    FreeRewardSO catalog;
    catalog.rewards = *all;
    EXPECT_TRUE(catalog.GetById(std::string_view("welcome_back_gold")))
        << "the catalog matches older text ids";
    EXPECT_FALSE(catalog.GetById(std::string_view("Welcome_Back_Gold"))) << "exactly";
    EXPECT_FALSE(rewards->GetDefinition(std::string_view("welcome_back_gold")))
        << "the manager's text form only parses the text";

    auto record = saves->CachedRecord(ESaveDataType::Rewards).As<RewardsSaveDataType>();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->freeRewardStates.size(), 2u);
}

TEST_F(ShopTest, AGemPacksFirstPurchaseGivesItTwiceAndIsRemembered) {
    auto gems = Start<GemShopManager>(324);
    const int32_t gems0 = Gems();
    // Hands the completed order straight to the manager without a store. The grant is looked for
    // only after frames have run, so do not read the wallet right after the call.
    gems->OnPurchaseCompleted("cb_gem_500", "t1");
    Frames(2);
    EXPECT_EQ(Gems(), gems0 + 1000);
    EXPECT_TRUE(gems->HasClaimedFirstBonus(2));
    gems->OnPurchaseCompleted("cb_gem_500", "t2");
    gems->OnPurchaseCompleted("cb_no_such_pack", "t3");
    Frames(2);
    // The second order of the same pack adds the plain 500, and the unknown pack adds nothing:
    // 1000 + 500 = 1500.
    EXPECT_EQ(Gems(), gems0 + 1500);
    EXPECT_EQ(gems->GetMileageAmount(3), 50);
    auto record = saves->CachedRecord(ESaveDataType::Rewards).As<RewardsSaveDataType>();
    ASSERT_TRUE(record);
    // The item is listed once although the pack was bought twice. This saved list is what has to
    // survive, or the bonus could be given again.
    EXPECT_EQ(record->claimedGemFirstPurchaseItemIds, std::vector<int32_t>{2});
}

}  // namespace
}  // namespace cb::testing
