// The watering event's manager over the real wallet, save service and calendar: watering with its
// milestones and full cycles, the pass XP it gives, the season change that restarts quests, pass and
// season counts but keeps the cycle and the water, the daily resets, packages with their limits and
// store orders, quests, and a record that is never written while none is loaded.
#include <gtest/gtest.h>

#include <functional>

#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "events/schedule/event_schedule_manager.h"
#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;
using Manager = VuzivazizEdodadeManager;

constexpr int64_t kNow = 1800000000;

class VuzivazizEdodadeTest : public PlayerTest {
protected:
    void RunSeason(int32_t season, int64_t now = kNow) {
        EventScheduleSO row;
        row.index = season;
        row.eventType = EEventType::VuzivazizEdodade;
        row.seasonNumber = season;
        row.startTimestamp = now - 100;
        row.endTimestamp = now + 14 * 86400;
        calendar->UseRowsForTest({row});
        clock->ApplyServerTime(engine::DateTime::FromUnixSeconds(now));
        calendar->OnTimeTicked(0);
    }
    // A new account, or one whose stored record is `document`.
    void Start(const std::string& document = "", const std::function<void()>& beforeEvent = {}) {
        root->CreateManager<ResourceManager>(100, false)->InitializeAsync().Forget();
        if (!document.empty()) {
            server->SetDocument("currency", R"({"gold":1500,"gem":40,"stamina":12})");
            server->SetDocument("player", R"({"level":3,"exp":4,"totalGamePlayCount":5})");
            server->SetDocument("progress", R"({"clearedStages":["2001"]})");
            server->SetDocument("vuzivazizedodade", document);
        }
        server->newAccount = document.empty();
        StartUp();
        calendar = engine::Ref<EventScheduleManager>(root->CreateManager<EventScheduleManager>(356, false));
        RunUntilDone(calendar->InitializeAsync());
        RunSeason(1);
        if (beforeEvent) beforeEvent();
        event = engine::Ref<Manager>(root->CreateManager<Manager>(359, false));
        RunUntilDone(event->InitializeAsync());
    }
    void Listen() {
        event->OnWateringProcessed.Connect(
            event.Get(), [this](const WREventWateringResult& result) { results.push_back(result); });
    }
    VuzivazizEdodadeSaveData& Record() { return *event->GetSaveData(); }
    int32_t Water() { return wallet->GetCurrency(C::WasteLandCurrency_Water); }

    engine::Ref<EventScheduleManager> calendar;
    engine::Ref<Manager> event;
    std::vector<WREventWateringResult> results;
};

TEST_F(VuzivazizEdodadeTest, ThePackedTablesLoad) {
    Start();
    EXPECT_TRUE(event->IsEventActive());
    EXPECT_EQ(event->GetAllQuests().size(), 10u);
    ASSERT_EQ(event->GetWaterPackages().size(), 6u);
    EXPECT_EQ(event->GetWaterPackages().front().id, 1001);
    EXPECT_EQ(event->GetPassMaxLevel(), 20);
    EXPECT_EQ(event->GetPassRequiredXPForLevel(1), 0) << "the first level stands at 0 XP";
    for (const VuzivazizEdodadeQuestDataSO& quest : event->GetAllQuests()) EXPECT_GE(quest.rewardAmount, 1);
}

// 23 + 5 crosses 25 once; 90 + 30 pours only the 10 the cycle holds, completes it and pays golden
// fruit; the cycle starts again only when the play-out ends, and water is refused meanwhile.
TEST_F(VuzivazizEdodadeTest, WateringPaysMilestonesOnceAndACycleAtItsEnd) {
    Start();
    Listen();
    EXPECT_EQ(event->GetMaxWaterUsableNow(), 0);
    EXPECT_FALSE(event->TryWater(1));
    EXPECT_TRUE(results.empty());

    Record().wateredCountInCycle = 23;
    wallet->SetCurrency(C::WasteLandCurrency_Water, 40);
    const int32_t gold = wallet->GetCurrency(C::Gold);
    ASSERT_TRUE(event->TryWater(5));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].reachedMilestones, (std::vector<int32_t>{25}));
    EXPECT_EQ(results[0].aggregatedRewards.GetOr(C::Gold, 0), 300);
    EXPECT_EQ(wallet->GetCurrency(C::Gold), gold + 300);
    EXPECT_TRUE(event->IsPlayingEvolution());
    EXPECT_FALSE(event->TryWater(1)) << "refused while the tree plays out";
    event->EndEvolutionAndApplyResetIfNeeded();
    EXPECT_EQ(event->WateredCountInCycle(), 28) << "a milestone does not end the cycle";
    ASSERT_TRUE(event->TryWater(2));
    EXPECT_TRUE(results[1].reachedMilestones.empty());
    EXPECT_FALSE(event->IsPlayingEvolution());

    Record().wateredCountInCycle = 90;
    ASSERT_TRUE(event->TryWater(30));
    EXPECT_EQ(results[2].addedWater, 10);
    EXPECT_TRUE(results[2].completedCycle);
    EXPECT_EQ(results[2].aggregatedRewards.GetOr(C::WasteLandCurrency_GoldFruit, 0), 5);
    EXPECT_EQ(Water(), 40 - 5 - 2 - 10);
    EXPECT_EQ(event->WateredCountInCycle(), 100);
    EXPECT_TRUE(Record().pendingCycleReset);
    event->EndEvolutionAndApplyResetIfNeeded();
    EXPECT_EQ(event->WateredCountInCycle(), 0);
    EXPECT_EQ(Record().milestoneClaimed, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(event->GetPassProgress().CurrentXP, 5 + 2 + 10) << "one pass XP per water poured";
}

TEST_F(VuzivazizEdodadeTest, OneWateringCrossesEveryMilestoneInOrder) {
    Start();
    Listen();
    Record().wateredCountInCycle = 20;
    wallet->SetCurrency(C::WasteLandCurrency_Water, 60);
    ASSERT_TRUE(event->TryWater(60));
    EXPECT_EQ(results[0].reachedMilestones, (std::vector<int32_t>{25, 50, 75}));
    EXPECT_FALSE(results[0].completedCycle);
    EXPECT_EQ(Record().milestoneClaimed, (std::vector<bool>{true, true, true}));
    EXPECT_GT(results[0].aggregatedRewards.GetOr(C::Gold, 0), 0);
    EXPECT_GE(results[0].aggregatedRewards.size(), 2u) << "the kits arrive as what they turned into";
}

// A cycle left full by a closed app, or a stored flag list of the wrong length, is mended at load.
TEST_F(VuzivazizEdodadeTest, ALoadedFullCycleStartsAgain) {
    Start(R"({"seasonNumber": 1, "wateredCountInCycle": 100, "milestoneClaimed": [true, true, true, true],
              "pendingCycleReset": true})");
    EXPECT_EQ(event->WateredCountInCycle(), 0);
    EXPECT_EQ(Record().milestoneClaimed, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(Record().pendingCycleReset);
}

// A new season zeroes the quest counters, claims, login day, pass and season counts; the cycle, its
// milestones, the daily counts and the water stay. Preparing the same season again changes nothing.
TEST_F(VuzivazizEdodadeTest, ANewSeasonRestartsQuestsAndPassButKeepsTheCycle) {
    Start();
    VuzivazizEdodadeSaveData& record = Record();
    record.wrConditionProgressList = {{static_cast<int32_t>(EDailyQuestCondition::KillEnemies), 300}};
    record.wrClaimedQuestIds = {6};
    record.wrPassCurrentXP = 200;
    record.wrPassPremiumUnlocked = true;
    record.wrPackageSeasonPurchases = {{1003, 2, 1}};
    record.wrPackageDailyPurchases = {{1001, 1, engine::DateTime::FromUnixSeconds(kNow).Date().ToBinary()}};
    record.wateredCountInCycle = 40;
    record.milestoneClaimed = {true, false, false};
    wallet->SetCurrency(C::WasteLandCurrency_Water, 17);

    RunSeason(2);
    event->PrepareQuestsForSeason(2);
    EXPECT_EQ(record.seasonNumber, 2);
    EXPECT_EQ(record.wrConditionProgressList[0].current, 0);
    EXPECT_TRUE(record.wrClaimedQuestIds.empty());
    EXPECT_EQ(record.wrPassCurrentXP, 0);
    EXPECT_FALSE(record.wrPassPremiumUnlocked);
    EXPECT_TRUE(record.wrPackageSeasonPurchases.empty());
    EXPECT_GT(record.lastSeasonResetTimestamp, 0);
    EXPECT_EQ(record.wrPackageDailyPurchases.size(), 1u);
    EXPECT_EQ(record.wateredCountInCycle, 40);
    EXPECT_EQ(record.milestoneClaimed, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Water(), 17);
    EXPECT_TRUE(event->IsEventActive());

    record.wrClaimedQuestIds = {1};
    event->PrepareQuestsForSeason(2);
    EXPECT_EQ(record.wrClaimedQuestIds, (std::vector<int32_t>{1}));
}

TEST_F(VuzivazizEdodadeTest, TheEventIsInactiveInAnotherSeasonOrLockedStage) {
    Start();
    EXPECT_TRUE(event->IsEventActive());
    RunSeason(2);
    EXPECT_FALSE(event->IsEventActive()) << "the calendar moved on, the manager not yet";
    event->PrepareQuestsForSeason(2);
    EXPECT_TRUE(event->IsEventActive());
    EventScheduleSO locked = *calendar->GetActiveEventByType(EEventType::VuzivazizEdodade);
    locked.unlockStage = 3;
    calendar->UseRowsForTest({locked});
    calendar->OnTimeTicked(0);
    EXPECT_FALSE(event->IsEventActive()) << "stage 2003 not cleared";
}

// Suspended quests answer their defaults; the end of another season's schedule keeps them.
TEST_F(VuzivazizEdodadeTest, QuestsStopWithTheirSeason) {
    Start();
    EventScheduleSO other;
    other.eventType = EEventType::VuzivazizEdodade;
    other.seasonNumber = 4;
    EventManager::Dispatch(GameEventType::EventScheduleEnded, EventScheduleEndedEventData(&other));
    EXPECT_FALSE(event->GetAllQuests().empty());
    event->SuspendQuestsForSeasonEnd();
    EXPECT_TRUE(event->GetAllQuests().empty());
    EXPECT_FALSE(event->CanClaimQuest(1));
    EXPECT_FALSE(event->ClaimQuest(1));
    EXPECT_FALSE(event->GetQuestProgressById(1));
    event->PrepareQuestsForSeason(1);
    EXPECT_FALSE(event->GetAllQuests().empty());
}

// The login of the first day is counted and pays water once; a kill chain shares one counter.
TEST_F(VuzivazizEdodadeTest, QuestsCountAndPayWater) {
    Start();
    ASSERT_TRUE(event->CanClaimQuest(1)) << "the day's login";
    ASSERT_TRUE(event->ClaimQuest(1));
    EXPECT_EQ(Water(), 10);
    EXPECT_FALSE(event->ClaimQuest(1));
    event->QuestController()->IncrementQuestProgressCapped(EDailyQuestCondition::KillEnemies, 600);
    EXPECT_EQ(event->GetQuestProgressById(6)->current, 500) << "capped at the chain's largest";
    EXPECT_TRUE(event->CanClaimQuest(6));
    EXPECT_TRUE(event->CanClaimQuest(7));
    const auto ordered = event->GetOrderedQuestList();
    EXPECT_EQ(ordered[0].condition, EDailyQuestCondition::LoginDaily);
    EXPECT_EQ(ordered[1].condition, EDailyQuestCondition::WatchAds);
}

// Counts per day or season against limits; -1 is unlimited, 0 always sold out; a paid order of no
// row grants nothing and says so, and one of a sold-out row is still delivered.
TEST_F(VuzivazizEdodadeTest, PackagesKeepTheirLimits) {
    Start();
    ASSERT_TRUE(event->ClaimWaterPackageFree(1001));
    EXPECT_EQ(Water(), 5);
    EXPECT_TRUE(event->IsWaterPackageSoldOut(1001));
    EXPECT_FALSE(event->ClaimWaterPackageFree(1001));
    EXPECT_EQ(event->GetWaterPackageRemainingCount(1004), TicketPackageShop::kUnlimited);
    EXPECT_TRUE(event->IsWaterPackageSoldOut(1006));
    EXPECT_EQ(event->GetWaterPackageRemainingCount(1006), 0);

    wallet->SetCurrency(C::Gem, 300 * 6);
    for (int i = 0; i < 5; ++i) {
        auto bought = event->PurchaseWaterPackageWithCurrencyAsync(1003);
        RunUntilDone(bought);
        ASSERT_TRUE(bought.Result()) << i;
    }
    auto refused = event->PurchaseWaterPackageWithCurrencyAsync(1003);
    RunUntilDone(refused);
    EXPECT_FALSE(refused.Result());
    EXPECT_EQ(wallet->GetCurrency(C::Gem), 300) << "nothing spent on a refusal";

    EXPECT_FALSE(event->OnWaterPackageIAPPurchased("no_such_product"));
    const int32_t water = Water();
    Record().wrPackageSeasonPurchases.push_back({1005, 2, 1});
    EXPECT_TRUE(event->OnWaterPackageIAPPurchased("cb_wasteland_water_100"));
    EXPECT_EQ(Water(), water + 100);

    clock->ApplyServerTime(engine::DateTime::FromUnixSeconds(kNow + 86400));
    EXPECT_FALSE(event->IsWaterPackageSoldOut(1001)) << "a new server day";
}

// Only the package list is renewed when only its date is stale; the manager saves it itself.
TEST_F(VuzivazizEdodadeTest, DailyResetsRenewEachListOnce) {
    const int64_t yesterday = engine::DateTime::FromUnixSeconds(kNow - 86400).Date().ToBinary();
    const int64_t today = engine::DateTime::FromUnixSeconds(kNow).Date().ToBinary();
    Start("{\"seasonNumber\": 1, \"wrPackageLastDailyResetDate\": " + std::to_string(yesterday) +
          ", \"wrShopLastDailyResetDate\": " + std::to_string(today) +
          R"(, "wrPackageDailyPurchases": [{"itemId": 1001, "count": 1, "stamp": 5}],
                               "wrShopDailyPurchases": [{"itemId": 7, "count": 1, "stamp": 5}]})");
    EXPECT_TRUE(Record().wrPackageDailyPurchases.empty());
    EXPECT_EQ(Record().wrShopDailyPurchases.size(), 1u);
    EXPECT_EQ(Record().wrPackageLastDailyResetDate, today);
}

// Old counts of water packages in the shop's lists are copied once, never over a package count.
TEST_F(VuzivazizEdodadeTest, LegacyShopCountsMoveToThePackages) {
    Start(R"({"seasonNumber": 1,
        "wrShopSeasonPurchases": [{"itemId": 1003, "count": 4, "stamp": 1}, {"itemId": 1004, "count": 2, "stamp": 1},
                                  {"itemId": 77, "count": 1, "stamp": 1}],
        "wrPackageSeasonPurchases": [{"itemId": 1004, "count": 9, "stamp": 1}]})");
    const auto& season = Record().wrPackageSeasonPurchases;
    ASSERT_EQ(season.size(), 2u);
    EXPECT_EQ(season[0].count, 9);
    EXPECT_EQ(season[1].itemId, 1003);
    EXPECT_EQ(event->GetWaterPackageRemainingCount(1003), 1);
}

// The pass fills with watering; premium cells open only after the unlock, which repeats as granted.
TEST_F(VuzivazizEdodadeTest, ThePassFillsWithWateringAndClaimsAll) {
    Start();
    wallet->SetCurrency(C::WasteLandCurrency_Water, 60);
    ASSERT_TRUE(event->TryWater(60));
    event->EndEvolutionAndApplyResetIfNeeded();
    EXPECT_EQ(event->GetPassProgress().CurrentLevel, 7) << "ten water a level";
    EXPECT_FALSE(event->CanClaimPassReward(1, true));
    EXPECT_TRUE(event->UnlockPassPremium(true));
    EXPECT_TRUE(event->UnlockPassPremium(true));
    Manager::Rewards rewards;
    ASSERT_TRUE(event->TryClaimAllPassRewards(rewards));
    EXPECT_GT(rewards.GetOr(C::Gem, 0), 0);
    EXPECT_FALSE(event->CanClaimPassReward(7, true));
    EXPECT_FALSE(event->TryClaimAllPassRewards(rewards));
}

// The full save takes the record only while one is loaded.
TEST_F(VuzivazizEdodadeTest, TheGatherLeavesOutARecordNotLoaded) {
    Start();
    auto gathered = saves->CollectAllGameDataAsync();
    RunUntilDone(gathered);
    EXPECT_TRUE(gathered.Result().Contains(ESaveDataType::VuzivazizEdodade));
    event->Cleanup();
    auto after = saves->CollectAllGameDataAsync();
    RunUntilDone(after);
    EXPECT_FALSE(after.Result().Contains(ESaveDataType::VuzivazizEdodade));
}

// A record that failed to load is never written over the stored one; the next season check loads
// it again.
TEST_F(VuzivazizEdodadeTest, AFailedLoadIsNotWrittenAndIsTriedAgain) {
    Start("", [this] {
        server->SetDocument("vuzivazizedodade", R"({"seasonNumber": 1, "wateredCountInCycle": 42})");
        saves->InvalidateLoadedDataForRetry();
        server->loadReply = FakeSaveServer::Reply::Error;
    });
    EXPECT_FALSE(event->IsSaveDataLoaded());
    EXPECT_EQ(event->WateredCountInCycle(), 0);
    const size_t batches = server->batches.size();
    event->PrepareQuestsForSeason(1);
    Seconds(1);
    for (size_t i = batches; i < server->batches.size(); ++i)
        for (const auto& [key, text] : server->Batch(i)) EXPECT_NE(key, "vuzivazizedodade");
    server->loadReply = FakeSaveServer::Reply::Ok;
    event->PrepareQuestsForSeason(1);
    Seconds(1);
    EXPECT_TRUE(event->IsSaveDataLoaded());
    EXPECT_EQ(event->WateredCountInCycle(), 42);
}

}  // namespace
}  // namespace cb::testing
