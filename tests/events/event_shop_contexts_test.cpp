// The exchange shop's event contexts over a record the test holds and the real clock, calendar and
// profile: daily counts that renew with the server day, season counts with the owner's season,
// the tab's availability and the shop's own unlock gate.
#include <gtest/gtest.h>

#include "events/event_shop/event_shop_contexts.h"
#include "events/schedule/event_schedule_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;
using E = EEventType;
constexpr int64_t kNow = 1800000000;
constexpr int64_t kDay = 86400;

// The LuckyCapsule pattern over a record of the test's own.
class HeldRecordContext : public EventRecordShopContext {
public:
    HeldRecordContext()
        : EventRecordShopContext({E::LuckyCapsule, C::LuckyCapsuleReward, "LuckyCapsule_title", ""}) {}
    std::vector<ShopPurchaseEntry> daily, season;
    bool tabNew = false;
    int64_t seasonNumber = 1;
    int saves = 0;

protected:
    std::optional<ShopRecordView> GetRecord() override {
        return ShopRecordView{&daily, &season, &tabNew, nullptr};
    }
    int64_t SeasonStamp() override { return seasonNumber; }
    void SaveRecord() override { ++saves; }
};

EventShopDataSO Item(int32_t id, EShopCycleType cycle) {
    EventShopDataSO row;
    row.itemID = id;
    row.eventType = E::LuckyCapsule;
    row.shopCycleType = cycle;
    return row;
}

class EventShopContextTest : public PlayerTest {
protected:
    EventShopContextTest() {
        server->newAccount = true;
        StartUp();
        calendar = engine::Ref<EventScheduleManager>(root->CreateManager<EventScheduleManager>(356, false));
        RunUntilDone(calendar->InitializeAsync());
        At(kNow);
    }
    void At(int64_t seconds) {
        clock->ApplyServerTime(engine::DateTime::FromUnixSeconds(seconds));
        calendar->OnTimeTicked(0);
    }
    engine::Ref<EventScheduleManager> calendar;
    HeldRecordContext context;
};

// Daily rows count per server day; weekly, monthly and seasonal rows per season, all alike. A stale
// count reads 0 without any reset, and its next purchase starts it again at 1.
TEST_F(EventShopContextTest, CountsRenewWithTheirDayOrSeason) {
    const EventShopDataSO daily = Item(1, EShopCycleType::Daily);
    const EventShopDataSO weekly = Item(2, EShopCycleType::Weekly);
    const EventShopDataSO seasonal = Item(3, EShopCycleType::Seasonal);
    for (const EventShopDataSO* row : {&daily, &weekly, &weekly, &seasonal})
        context.IncrementPurchasedCount(*row);
    EXPECT_EQ(context.GetPurchasedCount(daily), 1);
    EXPECT_EQ(context.GetPurchasedCount(weekly), 2);
    EXPECT_EQ(context.saves, 4);
    At(kNow + kDay);
    EXPECT_EQ(context.GetPurchasedCount(daily), 0) << "a new server day";
    EXPECT_EQ(context.GetPurchasedCount(weekly), 2) << "weekly rows count per season";
    context.IncrementPurchasedCount(daily);
    EXPECT_EQ(context.GetPurchasedCount(daily), 1);
    context.seasonNumber = 2;
    EXPECT_EQ(context.GetPurchasedCount(weekly), 0);
    EXPECT_EQ(context.GetPurchasedCount(seasonal), 0);
    context.IncrementPurchasedCount(seasonal);
    EXPECT_EQ(context.GetPurchasedCount(seasonal), 1);
    EXPECT_EQ(context.season.size(), 2u) << "one entry an item, restamped";
}

TEST_F(EventShopContextTest, AStoredNegativeCountReadsZeroAndRisesToOne) {
    context.season.push_back({7, -4, 1});
    const EventShopDataSO row = Item(7, EShopCycleType::Seasonal);
    EXPECT_EQ(context.GetPurchasedCount(row), 0);
    context.IncrementPurchasedCount(row);
    EXPECT_EQ(context.GetPurchasedCount(row), 1);
    // The CurtainCall record adds to what it holds as it stands.
    std::vector<ShopPurchaseEntry> curtain{{7, -4, 1}};
    shop_purchases::CountOne(curtain, 7, 1, shop_purchases::Raise::AsStored);
    EXPECT_EQ(curtain.front().count, -3);
}

TEST_F(EventShopContextTest, ANewSeasonEmptiesTheSeasonListAndMarksTheTab) {
    context.IncrementPurchasedCount(Item(1, EShopCycleType::Seasonal));
    context.IncrementPurchasedCount(Item(2, EShopCycleType::Daily));
    context.OnSeasonChanged(5);
    EXPECT_TRUE(context.season.empty());
    EXPECT_EQ(context.daily.size(), 1u);
    EXPECT_TRUE(context.IsTabNew());
    context.MarkTabSeen();
    EXPECT_FALSE(context.IsTabNew());
    const int saves = context.saves;
    context.MarkTabSeen();
    EXPECT_EQ(context.saves, saves) << "nothing to clear, nothing saved";
}

// Offered while its event runs, or afterwards while the player still holds its currency; behind a
// stage the player has not cleared, never.
TEST_F(EventShopContextTest, TheTabFollowsTheCalendarAndTheCurrencyHeld) {
    EXPECT_FALSE(context.IsAvailable()) << "no schedule, no currency";
    wallet->SetCurrency(C::LuckyCapsuleReward, 1);
    EXPECT_TRUE(context.IsAvailable());
    wallet->SetCurrency(C::LuckyCapsuleReward, 0);
    EventScheduleSO row;
    row.index = 1;
    row.eventType = E::LuckyCapsule;
    row.unlockStage = 4;
    row.startTimestamp = kNow - 10;
    row.endTimestamp = kNow + 100;
    calendar->UseRowsForTest({row});
    At(kNow);
    EXPECT_FALSE(context.IsAvailable()) << "stage 2004 not cleared";
    profile->AddStageClearRecord(2004, 100, false);
    EXPECT_TRUE(context.IsAvailable());
    ASSERT_TRUE(context.GetResetRemainingTime());
    EXPECT_EQ(context.GetResetRemainingTime()->TotalSeconds(), 100);
    EventScheduleSO open = row;
    open.unlockLevel = 0;
    open.unlockStage = 0;
    EXPECT_TRUE(context.MeetsUnlockConditions(&open)) << "no level and no stage asked";
    EXPECT_TRUE(context.MeetsUnlockConditions(nullptr));
}

}  // namespace
}  // namespace cb::testing
