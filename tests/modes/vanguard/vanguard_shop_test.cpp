// The duel shop's ledger (cycle keys, counts, advert stock and its refill clock) and the season
// modules' effects, on plain records.
#include <gtest/gtest.h>

#include "engine/app/reset_registry.h"
#include "engine/tasks/task.h"
#include "engine/values/time_span.h"
#include "events/event_shop/event_shop_data.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_module_service.h"
#include "modes/vanguard/vanguard_save_data.h"
#include "modes/vanguard/vanguard_shop.h"
#include "player/currency/currency_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using Ledger = VanguardShopLedger;
// The ledger's times are plain tick counts, so hours are scaled by this before they are added to
// one.
constexpr int64_t kHour = engine::TimeSpan::kTicksPerHour;

// An ISO week belongs to the year that holds its Thursday. 31 December 2026 is a Thursday, so
// Friday 1 January 2027 is still in 2026W53, and Sunday 3 January 2021 closes 2020W53. A key made
// from the calendar year would split such a week in two and hand out its limit twice. Weeks,
// months and days are padded to two digits, as in 2026W08.
TEST(VanguardShopLedger, CycleKeysFollowTheCalendarAndTheIsoWeek) {
    struct Case {
        EShopCycleType cycle;
        engine::DateTime when;
        const char* key;
    };
    const Case cases[] = {
        {EShopCycleType::Weekly, engine::DateTime::Make(2026, 12, 31), "2026W53"},
        {EShopCycleType::Weekly, engine::DateTime::Make(2027, 1, 1), "2026W53"},
        {EShopCycleType::Weekly, engine::DateTime::Make(2021, 1, 3), "2020W53"},
        {EShopCycleType::Weekly, engine::DateTime::Make(2026, 2, 19), "2026W08"},
        {EShopCycleType::Daily, engine::DateTime::Make(2026, 2, 9), "20260209"},
        {EShopCycleType::Monthly, engine::DateTime::Make(2026, 2, 9), "202602"},
    };
    for (const Case& c : cases) EXPECT_EQ(Ledger::PeriodKey(c.cycle, c.when, "VG-2026W07"), c.key);
    // A seasonal key is the season's id itself. The date plays no part, so a default one will do.
    EXPECT_EQ(Ledger::PeriodKey(EShopCycleType::Seasonal, {}, "VG-2026W07"), "VG-2026W07");
    EXPECT_EQ(Ledger::PeriodKey(EShopCycleType::Seasonal, {}, ""), "season");
}

// No reset runs when a cycle ends. The entry keeps the key it was last counted under, and a read
// with another key gives 0 without changing it. The next Increment then rewrites the same entry
// with the new key and count 1, so the list holds one entry for item 7 and not one per day.
TEST(VanguardShopLedger, AnEarlierCycleCountsNothingAndTheNextPurchaseStartsAtOne) {
    Ledger::Entries entries;
    for (int i = 0; i < 3; ++i) Ledger::Increment(entries, 7, "20260208");
    EXPECT_EQ(Ledger::PurchaseCount(entries, 7, "20260208"), 3);
    EXPECT_EQ(Ledger::PurchaseCount(entries, 7, "20260209"), 0);
    Ledger::Increment(entries, 7, "20260209");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].count, 1);
    EXPECT_EQ(entries[0].periodKey, "20260209");
    // The ledger tells rows apart by id alone, so exchange rows are shifted by 1000000 to share
    // the list with shop rows of the same number.
    Ledger::Increment(entries, 7 + 1000000, "20260209");  // the exchange row of item 7 stands apart
    EXPECT_EQ(Ledger::PurchaseCount(entries, 7, "20260209"), 1);

    // For a row that is not an advert the limit compares the cycle's count with maxCount: one
    // purchase against 1 is the limit.
    VanguardShopDataSO paid{.index = 7, .maxCount = 1};
    EXPECT_TRUE(Ledger::IsLimitReached(entries, paid, "20260209"));
    paid.maxCount = 0;
    EXPECT_FALSE(Ledger::IsLimitReached(entries, paid, "20260209")) << "no limit";
}

// The season starts at 00:00 and now is 09:00, with a refill every 4 hours. The token's clock
// starts with the season, so 9 / 4 gives 2 whole refills at once. The other advert has no refill
// due yet and its next boundary is 12:00, which leaves 3 hours.
TEST(VanguardShopLedger, DuelTokensGatherSinceTheSeasonAndOtherAdvertsFromNow) {
    const int64_t seasonStart = engine::DateTime::Make(2026, 2, 10).Ticks();
    const int64_t now = seasonStart + 9 * kHour;
    const VanguardShopDataSO tokens{.index = 2,
                                    .productType = ECurrencyType::VanguardDuelToken,
                                    .maxCount = 3,
                                    .isAd = true,
                                    .adCoolTime = 4};
    VanguardShopDataSO stones = tokens;
    stones.index = 1;
    stones.productType = ECurrencyType::VanguardStandardDS;
    Ledger::Entries entries;
    // The token is last read before the second entry is added, so the test doesn't rely on a
    // reference into the list outliving the list's growth.
    VanguardShopPurchaseEntry& token = Ledger::GetOrCreateAdEntry(entries, tokens, now, "k", seasonStart);
    EXPECT_TRUE(Ledger::TryRecharge(token, tokens, now));
    EXPECT_EQ(token.currentStock, 2);
    VanguardShopPurchaseEntry& stone = Ledger::GetOrCreateAdEntry(entries, stones, now, "k", seasonStart);
    EXPECT_FALSE(Ledger::TryRecharge(stone, stones, now));
    EXPECT_EQ(Ledger::Stock(entries, stones), 0);
    EXPECT_EQ(Ledger::RemainingTicks(entries, stones, now), 3 * kHour) << "to the next four-hour boundary";
    // An advert row is limited by its stock and not by a purchase count: nothing has been bought
    // here, yet a stock of 0 already blocks it.
    EXPECT_TRUE(Ledger::IsLimitReached(entries, stones, "k"));
}

// After 30 hours and 5 ticks, 7 whole intervals of 4 hours have passed, but the stock stops at
// maxCount, 3. The clock still moves on by all 7, to 28 hours. Were it left at the third refill,
// at 12 hours, the surplus intervals would pay out again right after the next use.
TEST(VanguardShopLedger, RefillsStopAtTheStockAndAUseFromFullStartsAWholeInterval) {
    const VanguardShopDataSO row{.index = 2, .maxCount = 3, .isAd = true, .adCoolTime = 4};
    const int64_t start = engine::DateTime::Make(2026, 2, 10).Ticks();
    VanguardShopPurchaseEntry entry{.productId = 2, .lastChargeTime = start, .stockInitialized = true};
    const int64_t late = start + 30 * kHour + 5;
    EXPECT_TRUE(Ledger::TryRecharge(entry, row, late));
    EXPECT_EQ(entry.currentStock, 3);
    EXPECT_EQ(entry.lastChargeTime, start + 28 * kHour) << "full: the clock rests on the boundary";

    // A full stock has no refill running, so the use that takes it from 3 to 2 starts one at the
    // moment of use. Resting on the 28-hour mark would bring the next refill after less than two
    // hours.
    Ledger::Consume(entry, row, late);
    EXPECT_EQ(entry.currentStock, 2);
    EXPECT_EQ(entry.lastChargeTime, late) << "a use from full waits a whole interval from now";
    const int64_t later = late + kHour;
    Ledger::Consume(entry, row, later);
    EXPECT_EQ(entry.lastChargeTime, start + 28 * kHour) << "from a partial stock the boundary stays";
    // Using an empty stock leaves it at 0 and never makes it negative.
    entry.currentStock = 0;
    Ledger::Consume(entry, row, later);
    EXPECT_EQ(entry.currentStock, 0);
}

VanguardModuleDataSO Module(int32_t id, EModuleType type, std::vector<float> values) {
    return {.moduleId = id, .moduleType = type, .effectValues = std::move(values)};
}

TEST(VanguardModules, EachKindReadsItsNumbersFromTheActiveModules) {
    VanguardSaveData save;
    save.activeModules = {"3", "x", "3", "4", "5", "6", "7"};
    VanguardModuleService modules;
    modules.Initialize(&save, nullptr,
                       {Module(3, EModuleType::VanguardRoundStartCardSelection, {1.9f}),
                        Module(4, EModuleType::VanguardPatrolMaxTimeCap, {12}),
                        Module(5, EModuleType::VanguardPatrolMaxTimeCap, {10}),
                        Module(6, EModuleType::VanguardTimedCatchupCardSelection, {}),
                        Module(7, EModuleType::VanguardTimedCatchupCardSelection, {30, 90})});
    EXPECT_EQ(modules.GetRoundStartCardCount(), 3) << "1.9 twice, truncated";
    int32_t hours = 0;
    EXPECT_TRUE(modules.TryGetPatrolMaxHoursCap(hours));
    EXPECT_EQ(hours, 12);
    ASSERT_TRUE(modules.GetCatchupCardTimes());
    EXPECT_EQ(*modules.GetCatchupCardTimes(), (std::vector<float>{30, 90}))
        << "the empty list is passed over";
    EXPECT_EQ(modules.GetChipGachaRefreshCount(), 0);
    // Seven saved ids less the unreadable one make six, so the repeated module is listed twice
    // here too.
    EXPECT_EQ(modules.GetAllActiveModules().size(), 6u);

    save.activeModules = {"5"};
    // The id is swapped in place, so the list keeps its length. The service must still notice,
    // which it would not if it kept an earlier result and compared just the number of ids. Module
    // 5 had a cap and module 6 has none, hence the false below.
    save.activeModules.front() = "6";
    EXPECT_FALSE(modules.TryGetPatrolMaxHoursCap(hours));
    EXPECT_EQ(VanguardModuleArtMap::GetArkIconId(2), 18);
    EXPECT_EQ(VanguardModuleArtMap::GetArkIconId(7), 7);
}

// The first add writes the id to both the owned and the active list and saves once. The second
// finds it owned, and id 9 has no row, so neither changes the lists or calls the save.
TEST(VanguardModules, AModuleIsOwnedOnceAndSavedOnlyWhenNew) {
    VanguardSaveData save;
    int saves = 0;
    VanguardModuleService modules;
    modules.Initialize(&save,
                       [&saves]() -> engine::Task<> {
                           // The save hands back a finished task, so the adds have nothing to wait
                           // for. That matters because Forget drops their tasks and the checks
                           // below follow at once.
                           ++saves;
                           return engine::Task<>::Completed();
                       },
                       {Module(1, EModuleType::VanguardChipGachaRefresh, {1})});
    modules.AddModuleAsync(1).Forget();
    modules.AddModuleAsync(1).Forget();
    modules.AddModuleAsync(9).Forget();  // no row
    EXPECT_EQ(save.ownedModules, (std::vector<std::string>{"1"}));
    EXPECT_EQ(save.activeModules, (std::vector<std::string>{"1"}));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(modules.GetChipGachaRefreshCount(), 1);
}

// The exchange on a started duel manager and a real wallet.
class VanguardExchange : public PlayerTest {
protected:
    // The account has to exist before the manager is created on its root, and the initialisation
    // is run to its end before any purchase. The wallet gets exactly 100 coins so that the tests
    // can compare the balance with a fixed number.
    VanguardExchange() {
        StartNewAccount();
        vanguard = engine::Ref<VanguardManager>(root->CreateManager<VanguardManager>(342, false));
        auto init = vanguard->InitializeAsync();
        RunUntilDone(init);
        wallet->SetCurrency(ECurrencyType::VanguardChaosCoin, 100);
    }
    // This body runs before the manager reference and the base fixture are torn down, and it keeps
    // registered state from reaching the next test.
    ~VanguardExchange() override { engine::ResetRegistry::ResetAll(); }
    // The result is read only after the task has been run to its end. The row is copied into
    // shared ownership, so the caller's row may be a local one.
    bool Buy(const EventShopDataSO& row) {
        auto task = vanguard->PurchaseExchangeItemAsync(std::make_shared<EventShopDataSO>(row));
        RunUntilDone(task);
        return task.Result();
    }
    // Each row grants 5 Gems and may be bought once a week, so a second purchase in one test meets
    // the limit.
    static EventShopDataSO Row(int32_t id, EProductType kind, int32_t cost) {
        EventShopDataSO row;
        row.itemID = id;
        row.productType = kind;
        row.rewardCurrencyType = ECurrencyType::Gem;
        row.rewardAmount = 5;
        row.costType = ECurrencyType::VanguardChaosCoin;
        row.costAmount = cost;
        row.purchaseLimit = 1;
        row.shopCycleType = EShopCycleType::Weekly;
        return row;
    }
    engine::Ref<VanguardManager> vanguard;
};

// The wallet holds 100 coins and the box costs 10, so the refusal comes from the row's kind and
// not from a lack of money. The balance and the count are both checked, as a refusal after payment
// would leave 90, and a counted one would use up the weekly limit for nothing.
TEST_F(VanguardExchange, ASelectionBoxIsRefusedBeforeItIsPaidAndAFreeRowIsStillCounted) {
    const EventShopDataSO box = Row(12090, EProductType::SelectionBox, 10);
    EXPECT_FALSE(Buy(box));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::VanguardChaosCoin), 100) << "nothing paid for a box";
    EXPECT_EQ(vanguard->GetExchangePurchasedCount(box), 0);

    // A cost of 0 takes no coins but passes through the same ledger, so the 5 Gems arrive once and
    // the count goes to 1. If free rows went uncounted they could be claimed without end.
    const EventShopDataSO free = Row(12091, EProductType::Currency, 0);
    const int32_t gems = wallet->GetCurrency(ECurrencyType::Gem);
    EXPECT_TRUE(Buy(free));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), gems + 5);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::VanguardChaosCoin), 100);
    EXPECT_EQ(vanguard->GetExchangePurchasedCount(free), 1);
    EXPECT_FALSE(Buy(free)) << "its weekly limit of one is reached";
}

}  // namespace
}  // namespace cb::testing
