// The exchange shop over rows set by the test, a context the test steers and the real wallet, box
// table and advert service: the tabs and their order, the purchase test, and a purchase's price,
// grant, count and the refusals that leave everything as it was.
#include <gtest/gtest.h>

#include <map>

#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/device/outside_world.h"
#include "engine/device/rewarded_ads.h"
#include "events/event_shop/event_shop_manager.h"
#include "events/schedule/event_schedule_manager.h"
#include "player/player_fixture.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "shop/shop_manager.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;
using E = EEventType;

// A tab whose availability, counts and mark the test sets.
struct SteeredContext : IEventShopContext {
    bool available = true;
    bool isNew = false;
    // Keyed by itemID. Reading an id that is not there inserts it with 0, so an item never bought
    // counts as 0 without any setup.
    std::map<int32_t, int32_t> counts;
    bool IsAvailable() override { return available; }
    EventShopTabPresentation GetPresentation() override {
        return {"Steered", "", C::LuckyRollReward, "", {}};
    }
    int32_t GetPurchasedCount(const EventShopDataSO& item) override { return counts[item.itemID]; }
    void IncrementPurchasedCount(const EventShopDataSO& item) override { ++counts[item.itemID]; }
    // Neither reset touches the counts, so they change only through a purchase or the test itself.
    void OnDailyReset() override {}
    void OnSeasonChanged(int32_t) override {}
    bool IsTabNew() override { return isNew; }
    void MarkTabSeen() override { isNew = false; }
};

// A limit of 0 means no limit. The row comes back as a pointer to const; tests that need another
// field cast that away, which is well defined because the object itself is made non-const here.
EventShopRow Row(int32_t id, E type, C reward, int32_t amount, C cost, int32_t price, int32_t limit = 0) {
    auto row = std::make_shared<EventShopDataSO>();
    row->itemID = id;
    row->eventType = type;
    row->rewardCurrencyType = reward;
    row->rewardAmount = amount;
    row->costType = cost;
    row->costAmount = price;
    row->purchaseLimit = limit;
    row->shopCycleType = EShopCycleType::Seasonal;
    row->isActive = true;
    return row;
}

class EventShopTest : public PlayerTest {
protected:
    EventShopTest() {
        StartNewAccount();
        calendar = engine::Ref<EventScheduleManager>(root->CreateManager<EventScheduleManager>(356, false));
        RunUntilDone(calendar->InitializeAsync());
        shop = engine::Ref<EventShopManager>(root->CreateManager<EventShopManager>(360, false));
        RunUntilDone(shop->InitializeAsync());
        // The steered contexts go in after InitializeAsync has finished, so nothing it sets up can
        // replace them. The advert test initialises the shop a second time and therefore puts its
        // context in again.
        shop->UseContextForTest(E::LuckyRoll, luckyRoll);
        shop->UseContextForTest(E::LuckyCapsule, capsule);
        // No test needs to steer this one. It stays available, so in the tab test only the
        // inactive row can be what hides Ark.
        shop->UseContextForTest(E::Ark, std::make_shared<SteeredContext>());
    }
    // Runs frames until the purchase is over, so it suits purchases that need nothing from the
    // test midway. The advert test calls PurchaseAsync itself because it has to act while the
    // advert plays.
    bool Buy(const EventShopRow& row, std::optional<C> skin = std::nullopt) {
        engine::Task<bool> buying = shop->PurchaseAsync(row, skin);
        RunUntilDone(buying);
        return buying.Result();
    }

    engine::Ref<EventScheduleManager> calendar;
    engine::Ref<EventShopManager> shop;
    std::shared_ptr<SteeredContext> luckyRoll = std::make_shared<SteeredContext>();
    std::shared_ptr<SteeredContext> capsule = std::make_shared<SteeredContext>();
};

// Running events first, each group by type; a row that is inactive or of a type without a context
// makes no tab, nor does an unavailable context.
TEST_F(EventShopTest, TabsAreTheAvailableContextsWithActiveRowsRunningOnesFirst) {
    EventShopRow inactive = Row(3, E::Ark, C::Gold, 1, C::ArkCurrency, 1);
    std::const_pointer_cast<EventShopDataSO>(inactive)->isActive = false;
    shop->UseRowsForTest({Row(1, E::LuckyCapsule, C::Gold, 1, C::LuckyCapsuleReward, 1),
                          Row(2, E::LuckyRoll, C::Gold, 1, C::LuckyRollReward, 1), inactive,
                          Row(4, E::Zozavuzu, C::Gold, 1, C::Gem, 1)});
    // The LuckyCapsule row stands first in the table, yet LuckyRoll leads: with neither running,
    // the order is that of the types and not of the rows.
    EXPECT_EQ(shop->GetAvailableTabs(), (std::vector<E>{E::LuckyRoll, E::LuckyCapsule}));
    EXPECT_TRUE(shop->GetItemsForTab(E::Zozavuzu).empty());
    EventScheduleSO capsuleWeek;
    capsuleWeek.index = 9;
    capsuleWeek.eventType = E::LuckyCapsule;
    capsuleWeek.startTimestamp = 0;
    // The window reaches from 0 to the largest 64-bit value, so the clock set below falls inside
    // it.
    capsuleWeek.endTimestamp = INT64_MAX;
    calendar->UseRowsForTest({capsuleWeek});
    clock->ApplyServerTime(engine::DateTime::FromUnixSeconds(1800000000));
    calendar->OnTimeTicked(0);
    shop->RefreshAvailableTabs();
    // The same two tabs change places, because LuckyCapsule now runs and running events come
    // before the others.
    EXPECT_EQ(shop->GetAvailableTabs(), (std::vector<E>{E::LuckyCapsule, E::LuckyRoll}));
    luckyRoll->available = false;
    capsule->isNew = true;
    shop->RefreshAvailableTabs();
    EXPECT_EQ(shop->GetAvailableTabs(), std::vector<E>{E::LuckyCapsule});
    // One marked tab is enough: the capsule's mark alone makes this true.
    EXPECT_TRUE(shop->HasNewEventShopTabs());
    EventShopTabPresentation none;
    // A type without a context answers false, and the presentation passed in still names no
    // exclusive currency.
    EXPECT_FALSE(shop->TryGetTabPresentation(E::Zozavuzu, none));
    EXPECT_FALSE(none.HasExclusiveCurrency());
}

TEST_F(EventShopTest, ALimitReachedOrAShortPriceRefusesAndFreeOrZeroPricedPasses) {
    wallet->SetCurrency(C::LuckyRollReward, 10);
    struct Case {
        const char* what;
        int32_t price, limit, bought;
        bool free, ad, allowed;
    };
    // Judged against a balance of 10: a price of 10 passes and 11 does not. A free row is still
    // held to its limit, 3 of 3 bought, while an advert row priced 99 passes because its price is
    // not asked. A limit of -1 with 9 bought passes just as 0 does, so only a positive limit
    // counts.
    const Case cases[] = {
        {"affordable", 10, 0, 0, false, false, true},    {"short", 11, 0, 0, false, false, false},
        {"limit reached", 1, 3, 3, false, false, false}, {"free but sold out", 0, 3, 3, true, false, false},
        {"advert, short", 99, 0, 0, false, true, true},  {"no price", 0, 0, 0, false, false, true},
        {"no limit", 1, -1, 9, false, false, true},
    };
    int32_t id = 100;
    for (const Case& c : cases) {
        // Each case takes a new id, so the count set for one cannot reach the next. Nothing is
        // bought in the loop, and the balance stays at 10 throughout.
        EventShopRow row = Row(++id, E::LuckyRoll, C::Gold, 1, C::LuckyRollReward, c.price, c.limit);
        auto& mutableRow = *std::const_pointer_cast<EventShopDataSO>(row);
        mutableRow.isFree = c.free;
        mutableRow.isAd = c.ad;
        luckyRoll->counts[id] = c.bought;
        EXPECT_EQ(shop->CanPurchase(row.get()), c.allowed) << c.what;
    }
    EXPECT_FALSE(shop->CanPurchase(nullptr));
}

TEST_F(EventShopTest, APurchasePaysGrantsAndCounts) {
    wallet->SetCurrency(C::LuckyRollReward, 100);
    EventShopRow gems = Row(1, E::LuckyRoll, C::Gem, 50, C::LuckyRollReward, 30, 3);
    // Taken beforehand because a new account may already own gems; the test then checks only the
    // rise.
    const int32_t gemsBefore = wallet->GetCurrency(C::Gem);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Buy(gems));
    EXPECT_FALSE(Buy(gems)) << "the fourth passes the limit";
    // Three purchases at 30 take 100 down to 10 and bring 3 × 50 = 150 gems. The refused fourth
    // changes neither balance nor the count.
    EXPECT_EQ(wallet->GetCurrency(C::LuckyRollReward), 10);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gemsBefore + 150);
    EXPECT_EQ(luckyRoll->counts[1], 3);
    // Nothing to grant: the purchase still counts.
    EXPECT_TRUE(Buy(Row(2, E::LuckyRoll, C::Gold, 0, C::LuckyRollReward, 1)));
    EXPECT_EQ(luckyRoll->counts[2], 1);
}

// A reward the wallet refuses after the price was taken gives the price back, counts nothing and
// answers false.
TEST_F(EventShopTest, AGrantTheWalletRefusesGivesThePriceBack) {
    wallet->SetCurrency(C::LuckyRollReward, 40);
    // With 40 held, the price of 30 is affordable, so the refusal comes from the grant and not
    // from the purchase test. The balance goes from 40 to 10 and back to 40.
    EXPECT_FALSE(Buy(Row(1, E::LuckyRoll, C::ArkGold, 5, C::LuckyRollReward, 30)));
    EXPECT_EQ(wallet->GetCurrency(C::LuckyRollReward), 40);
    EXPECT_EQ(luckyRoll->counts[1], 0);
}

// Only an entry of the row's own box is granted, exactly one of it; any other choice is no choice.
TEST_F(EventShopTest, ASelectionBoxGrantsOneEntryOfItsOwnBox) {
    // Supplies the box table against which the player's choice is checked.
    root->CreateManager<ShopManager>(329, false);
    wallet->SetCurrency(C::LuckyRollReward, 1000);
    // The currency None and the amount 7 are not what a selection box hands out: the choice names
    // the currency, and one of it is granted.
    EventShopRow outfit = Row(1, E::LuckyRoll, C::None, 7, C::LuckyRollReward, 300);
    std::const_pointer_cast<EventShopDataSO>(outfit)->productType = EProductType::SelectionBox;
    std::const_pointer_cast<EventShopDataSO>(outfit)->rewardBoxId = 4;
    EXPECT_FALSE(Buy(outfit)) << "no choice";
    EXPECT_FALSE(Buy(outfit, C::Gem)) << "not an entry of the box";
    EXPECT_FALSE(Buy(outfit, C::turret_transcend_a)) << "an entry of another box";
    // All three refusals leave the balance whole. Being an entry of some box is not enough, as the
    // choice must belong to box 4, the one this row names.
    EXPECT_EQ(wallet->GetCurrency(C::LuckyRollReward), 1000);
    EXPECT_TRUE(Buy(outfit, C::marine_transcend_b));
    EXPECT_EQ(wallet->GetCurrency(C::LuckyRollReward), 700);
    EXPECT_EQ(luckyRoll->counts[1], 1);
}

struct Adverts : engine::Component {
    std::vector<std::string> watched;
    void OnWatched(const AdWatchedEventData& e) {
        watched.push_back(e.AdPlacement + (e.IsSuccessful ? " seen" : " failed"));
    }
};

// A second tap on a row while its advert plays starts no second purchase, asks for no second advert
// and buys the limit-1 row once.
TEST_F(EventShopTest, ASecondPurchaseOfARowUnderWayIsRefusedAtOnce) {
    auto* record = engine::Node::Create("adverts")->AddComponent<Adverts>();
    EventManager::Subscribe<AdWatchedEventData>(GameEventType::AdWatched, record, &Adverts::OnWatched);
    auto* adverts = root->CreateManager<RewardedAdManager>(365, false);
    adverts->InitializeAsync().Forget();
    // Steps through the advert's loading time at 60 frames a second, with 6 frames to spare.
    // Without the wait no advert would be ready for the first purchase.
    Frames(static_cast<int>(engine::DesktopRewardedAds::kLoadSeconds * 60) + 6);
    RunUntilDone(shop->InitializeAsync());  // finds the advert service
    shop->UseContextForTest(E::LuckyRoll, luckyRoll);
    // The cast is to a reference, so it throws std::bad_cast if the ads in use are not the desktop
    // ones, whose playback the test controls.
    auto& ads = dynamic_cast<engine::DesktopRewardedAds&>(engine::OutsideWorld::Ads());
    ASSERT_TRUE(ads.IsReady(adverts->adUnitId));
    EventShopRow ticket = Row(1, E::LuckyRoll, C::Gold, 100, C::LuckyRollReward, 0, 1);
    std::const_pointer_cast<EventShopDataSO>(ticket)->isAd = true;
    // Kept as a task and not run to its end: the call itself gets as far as showing the advert,
    // with no frame in between, and then waits there.
    engine::Task<bool> first = shop->PurchaseAsync(ticket);
    ASSERT_TRUE(ads.IsShowing());
    engine::Task<bool> second = shop->PurchaseAsync(ticket);
    // The second task is over without a frame having run. It is refused because the row is already
    // under way; the limit of 1 can refuse only once a purchase has been counted.
    ASSERT_TRUE(second.IsDone());
    EXPECT_FALSE(second.Result());
    ads.WatchToEnd();
    RunUntilDone(first);
    EXPECT_TRUE(first.Result());
    EXPECT_EQ(luckyRoll->counts[1], 1);
    // One entry means one advert was shown. The placement joins "EventShop", the event type's name
    // and the item id, here 1.
    EXPECT_EQ(record->watched, std::vector<std::string>{"EventShop_LuckyRoll_1 seen"});
}

}  // namespace
}  // namespace cb::testing
