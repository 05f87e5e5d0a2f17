// The race tower's state over its packed tables, the real wallet and save service and a server clock
// that the tests move: the weekly opening, the day's counters and extra challenges, clear rewards,
// sweeps, the daily reset, the exchange shop's cycles, achievements and the rank buff's bonus.
#include <gtest/gtest.h>

#include "battle/damage/damage_calculation_manager.h"
#include "engine/app/frame_fixture.h"
#include "engine/device/device.h"
#include "engine/tasks/completion_source.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_utility.h"
#include "modes/race_tower/screens/race_tower_buff_popup.h"
#include "modes/race_tower/screens/race_tower_stage_info_popup.h"
#include "player/player_fixture.h"
#include "player/save/progress_records.h"
#include "support/scratch_folder.h"
#include "ui/framework/ui_text.h"

namespace cb::testing {
namespace {

using engine::DateTime;
// The same numbers as EUnitRaceType::Human and Machine. The counters take a race as a number and
// some queries take the enum, so both forms appear side by side below.
constexpr int32_t kHuman = 1, kMachine = 2;

TEST(RaceTowerWeeklyOpen, RacesParseByExactNameOrNumberAndTheFirstRowOfADayCounts) {
    RaceTowerWeeklyOpenService open;
    // Row 1 and row 4 share a day, to show which one counts. In row 2 only "Human" and "2" are
    // accepted, "2" as Machine, which leaves two races for day 3.
    ASSERT_TRUE(open.TryParseJson(R"({"datas":[
        {"id":1,"Day":1,"unitRaceTypeList":["Human","Alien"]},
        {"id":2,"Day":3,"unitRaceTypeList":["Human","human","Dwarf","2"]},
        {"id":3,"Day":6,"unitRaceTypeList":["Human"]},
        {"id":4,"Day":1,"unitRaceTypeList":["Nature"]}]})",
                                  "test"));
    EXPECT_TRUE(open.IsRaceOpenToday(EUnitRaceType::Human, 1));
    EXPECT_TRUE(open.IsRaceOpenToday(EUnitRaceType::Alien, 1));
    EXPECT_FALSE(open.IsRaceOpenToday(EUnitRaceType::Nature, 1)) << "only the first Monday row opens towers";
    EXPECT_TRUE(open.IsRaceOpenToday(EUnitRaceType::Machine, 3)) << "a race by its number";
    EXPECT_EQ(open.GetOpenRacesForDay(3).size(), 2u) << "the lower-case and unknown names are skipped";
    // Day 6 is part of the full list and is left out by the variant without the weekend.
    EXPECT_EQ(open.GetOpenDaysForRace(EUnitRaceType::Human), (std::vector<int32_t>{1, 3, 6}));
    EXPECT_EQ(open.GetOpenDaysForRaceWithoutWeekend(EUnitRaceType::Human), (std::vector<int32_t>{1, 3}));
    // This query looks through all rows, so it reports day 1 for Nature from row 4, while
    // IsRaceOpenToday answers from the first row of the day and says no.
    EXPECT_EQ(open.GetOpenDaysForRace(EUnitRaceType::Nature), (std::vector<int32_t>{1}));
    EXPECT_TRUE(open.GetOpenRacesForDay(5).empty());
    // Empty text and an object without "datas" are both refused. The rows of the first parse must
    // survive this, otherwise one bad load would close every tower.
    EXPECT_FALSE(open.TryParseJson("", "test"));
    EXPECT_FALSE(open.TryParseJson(R"({"rows":[]})", "test"));
    EXPECT_TRUE(open.IsRaceOpenToday(EUnitRaceType::Human, 1)) << "a failed parse keeps the rows";
}

// A caller during a run shares it and ends with it, its error included. The waits pin the flight,
// so its manager's end cannot drop a waiter unanswered: destroyed mid-run, the flight still answers
// every waiter when the run ends, and no waiting frame is left behind.
using RaceTowerSingleFlight = engine::testing::FrameTest;

TEST_F(RaceTowerSingleFlight, AWaiterEndsWithTheRunItSharesEvenWhenTheFlightGoes) {
    // The whole course is run once with a normal end and once with an error, because a waiter has
    // to be answered on both ways out.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        engine::Ref<race_tower::SingleFlight> flight(new race_tower::SingleFlight());
        auto gate = std::make_shared<engine::CompletionSource<>>();
        // Only its reference count matters. The second action captures a copy, so the count shows
        // whether that closure is still alive somewhere.
        auto held = std::make_shared<int>(0);
        int secondRuns = 0;
        // This run starts and stops at the gate, which gives the second call something to join.
        engine::Task<> first = flight->RunAsync([gate] { return gate->GetTask(); });
        // Called while the first is still running, so this action is never started; secondRuns
        // would show it if it were.
        engine::Task<> second = flight->RunAsync([&secondRuns, held] {
            ++secondRuns;
            return engine::Task<>::Completed();
        });
        Frames(2);
        ASSERT_FALSE(second.IsDone());
        // Destroyed with one run and one waiter pending. The waiter needs the flight's state to
        // learn how the run ended, so that state has to last until it is answered.
        flight->Destroy();
        Frames(2);
        EXPECT_FALSE(second.IsDone()) << "the run it shares still goes on";
        if (fails)
            gate->TrySetException(std::make_exception_ptr(std::runtime_error("the tables did not load")));
        else
            gate->TrySetResult();
        Frames(2);
        ASSERT_TRUE(first.IsDone());
        ASSERT_TRUE(second.IsDone());
        if (fails) {
            // Reading the result of a failed task throws its error again, and the waiter throws
            // the same type as the task that did the work.
            EXPECT_THROW(first.Result(), std::runtime_error);
            EXPECT_THROW(second.Result(), std::runtime_error) << "the run's error is the waiter's";
        } else {
            EXPECT_TRUE(second.Succeeded());
        }
        EXPECT_EQ(secondRuns, 0) << "shared, not run again";
        first.Forget();
        second.Forget();
        // A count of 1 means the test's own pointer is the last one: the unused action and the
        // frame that held it are gone.
        EXPECT_EQ(held.use_count(), 1);
        // Being kept for the waiters must not become a leak, so the reference is empty once they
        // have been answered.
        EXPECT_FALSE(flight.Get()) << "the flight's memory is given back";
    }
}

TEST(RaceTowerUtilityTest, FloorsStageIdsAndTheShopWeek) {
    // The two conversions shift by 10000 and leave alone what is already in the wanted form: 10005
    // becomes 5, and 37 stays 37. The value 10000 is the border and passes through both unchanged.
    EXPECT_EQ(RaceTowerUtility::GetStageNumber(10005), 5);
    EXPECT_EQ(RaceTowerUtility::GetStageNumber(37), 37);
    EXPECT_EQ(RaceTowerUtility::GetStageID(5), 10005);
    EXPECT_EQ(RaceTowerUtility::GetStageID(10000), 10000);
    EXPECT_EQ(RaceTowerUtility::GetStageNumber(10000), 10000);
    RaceTowerStageDataData row;
    row.alienHpCoefficient = 3.5f;
    EXPECT_EQ(RaceTowerUtility::GetHpCoefficient(EUnitRaceType::Alien, &row), 3.5f);
    // No race and no row both give 1.0, a factor that leaves the hit points as they are.
    EXPECT_EQ(RaceTowerUtility::GetHpCoefficient(EUnitRaceType::None, &row), 1.0f);
    EXPECT_EQ(RaceTowerUtility::GetHpCoefficient(EUnitRaceType::Alien, nullptr), 1.0f);
    // The week of the shop and of the rank cycle starts on Saturday 00:00.
    const DateTime saturday = DateTime::Make(2026, 3, 14, 0, 0, 0, engine::DateTimeKind::Utc);
    // Six days and 23 hours after Saturday 00:00 is Friday 23:00, the last hour of the week. One
    // hour later the start moves on by seven days, as the last check shows.
    EXPECT_EQ(race_tower::StartOfWeek(saturday.AddDays(6).AddHours(23)), saturday) << "Friday night";
    EXPECT_EQ(race_tower::StartOfWeek(saturday.AddHours(1)), saturday);
    EXPECT_EQ(race_tower::StartOfWeek(saturday.AddDays(1)), saturday) << "Sunday";
    EXPECT_EQ(race_tower::StartOfWeek(saturday.AddDays(7)), saturday.AddDays(7));
}

TEST(RaceTowerBuff, HitsThatNeverEarnTheBonusAreTurnedAwayFirst) {
    constexpr int32_t kSnake = 4, kNormal = 1;
    // This call and the last one differ only in the third argument, and the call between them has
    // another unit type and race with kSnake. No tower manager is created in this test, so the
    // answer of 0 has to come without one.
    EXPECT_EQ(RaceTowerUtility::GetRankBuffDamageBonus(EUnitType::Turret, EUnitRaceType::Machine, kNormal),
              0);
    EXPECT_EQ(RaceTowerUtility::GetRankBuffDamageBonus(EUnitType::Marine, EUnitRaceType::Human, kSnake), 0);
    EXPECT_EQ(RaceTowerUtility::GetRankBuffDamageBonus(EUnitType::Turret, EUnitRaceType::Machine, kSnake), 0)
        << "outside the race tower";
}

class RaceTowerTest : public PlayerTest {
protected:
    // Time and wallet are ready before the manager is initialized, since its first start reads the
    // server time for the week's rank check. The tables are awaited as a step of their own, so no
    // test body has to wait for them. The 1000 gems pay for ten extra challenges at 100 each.
    RaceTowerTest() {
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
        EXPECT_TRUE(device_) << error;
        StartNewAccount();
        RunUntilDone(clock->WaitForSyncAsync());
        // The day before Saturday, when the shop week turns, so moving the clock by half a day
        // crosses both a day and a week.
        SetClock(DateTime::Make(2026, 3, 13, 12, 0, 0, engine::DateTimeKind::Utc));  // a Friday
        wallet->SetCurrency(ECurrencyType::Gem, 1000);
        tower = engine::Ref<RaceTowerManager>(root->CreateManager<RaceTowerManager>(341, false));
        RunUntilDone(tower->InitializeAsync());
        RunUntilDone(tower->EnsureDataLoadedAsync());
    }
    // Moves the server time only. Tests that need a daily or shop reset call it themselves
    // afterwards.
    void SetClock(DateTime when) { clock->ApplyServerTime(when); }
    // Finishes the task before reading it, so the checks that follow see the wallet and counters
    // after the whole operation.
    template <class T>
    T Await(engine::Task<T> task) {
        RunUntilDone(task);
        return task.Result();
    }
    void Await(engine::Task<> task) { RunUntilDone(task); }
    int32_t Of(ECurrencyType type) const { return wallet->GetCurrency(type); }

    // Declared before the device so that it is destroyed after it; the device works on this
    // folder.
    ScratchFolder folder_{"race_tower", ScratchFolder::Made::Later};
    std::unique_ptr<engine::Device> device_;
    engine::Ref<RaceTowerManager> tower;
};

TEST_F(RaceTowerTest, ANewPlayerHasFullCountsAndTheTablesLoaded) {
    EXPECT_TRUE(tower->IsDataLoaded());
    EXPECT_EQ(tower->StageService().GetFirstStageID(), 10001);
    // The next floor is looked up among the loaded rows. The last floor, 10030, has none after it,
    // and an id outside the table such as 9999 gives -1 as well, so callers must test for -1
    // before using the result.
    EXPECT_EQ(tower->StageService().GetNextStageID(10029), 10030);
    EXPECT_EQ(tower->StageService().GetNextStageID(10030), -1);
    EXPECT_EQ(tower->StageService().GetNextStageID(9999), -1);
    // The counters are kept for each race by number, 1 to 5, and a new player has no saved data
    // for any of them; a race not yet recorded must read as a full day.
    for (int32_t race = 1; race <= 5; ++race) {
        EXPECT_EQ(tower->GetRemainingChallengeCount(race), 10);
        EXPECT_EQ(tower->GetRemainingRewardCount(race), 10);
    }
    EXPECT_EQ(tower->GetMaxClearedStage(EUnitRaceType::Human), 0);
    // The lowest value over all towers stays 0 until every one of them has a cleared floor.
    EXPECT_EQ(tower->GetMinClearedStageAcrossAllRaces(), 0);
    EXPECT_NE(tower->GetSaveData().lastWeeklyRankCheckTime, 0) << "this week's rank check counts as done";
    // Friday in the packed weekly table: Nature and Ancient.
    EXPECT_TRUE(tower->WeeklyOpenService().IsRaceOpenToday(EUnitRaceType::Nature, 5));
    EXPECT_FALSE(tower->WeeklyOpenService().IsRaceOpenToday(EUnitRaceType::Human, 5));
}

TEST_F(RaceTowerTest, ExtraChallengesCostAHundredGemsGiveOneBackAndStopAtTen) {
    // Two are used first because a purchase gives one back and cannot lift the count above 10: 10
    // becomes 8, then 9 after one purchase.
    Await(tower->ConsumeChallenge(kHuman));
    Await(tower->ConsumeChallenge(kHuman));
    EXPECT_EQ(tower->GetRemainingChallengeCount(kHuman), 8);
    EXPECT_TRUE(Await(tower->ExecuteAdditionalPurchaseAsync(kHuman)));
    EXPECT_EQ(tower->GetRemainingChallengeCount(kHuman), 9);
    EXPECT_EQ(Of(ECurrencyType::Gem), 900);
    // Starts at 1 because one purchase is already made. The nine others cost the remaining 900
    // gems, and only the first of them raises the count, from 9 to 10.
    for (int i = 1; i < RaceTowerManager::MaxAdditionalPurchase; ++i)
        EXPECT_TRUE(Await(tower->ExecuteAdditionalPurchaseAsync(kHuman)));
    EXPECT_EQ(tower->GetRemainingChallengeCount(kHuman), 10) << "never above the day's limit";
    EXPECT_EQ(Of(ECurrencyType::Gem), 0) << "each one costs 100 however many were bought";
    // The gems are filled up again so that the refusal can only come from the purchase limit, not
    // from an empty wallet.
    wallet->SetCurrency(ECurrencyType::Gem, 1000);
    EXPECT_FALSE(Await(tower->ExecuteAdditionalPurchaseAsync(kHuman))) << "the eleventh";
    EXPECT_EQ(Of(ECurrencyType::Gem), 1000);
    // For the other race nothing has been bought, so here the price is the reason: 99 is one short
    // of 100, and the refused attempt is not counted.
    wallet->SetCurrency(ECurrencyType::Gem, 99);
    EXPECT_FALSE(Await(tower->ExecuteAdditionalPurchaseAsync(kMachine)));
    EXPECT_EQ(tower->GetAdditionalPurchaseCount(kMachine), 0);
}

TEST_F(RaceTowerTest, ClearsPayWhileRewardsLastAndPairsOfOneCurrencyAddUp) {
    // Taken before the clear, because a new account may already own gold and only the difference
    // is the reward.
    const int32_t gold = Of(ECurrencyType::Gold);
    auto paid = tower->GetStageClearReward(kHuman, 10005);  // gold twice
    ASSERT_TRUE(paid);
    // Floor 10005 lists gold in both of its reward pairs. The map has one entry for each currency,
    // so the amounts must be added; writing the second over the first would show 15000 while the
    // wallet got 30000.
    EXPECT_EQ((*paid)[ECurrencyType::Gold], 15000 + 15000);
    EXPECT_EQ(Of(ECurrencyType::Gold), gold + 30000);
    // No frame has run since the clear, so the count is lowered at once. Waiting for the save
    // would let a quick second clear read the old number.
    EXPECT_EQ(tower->GetRemainingRewardCount(kHuman), 9) << "counted before the save returns";
    // With the clear above these nine use up the ten rewards of the day. The frames after the loop
    // let the work started by the clears go on before the count is read.
    for (int i = 0; i < 9; ++i) tower->GetStageClearReward(kHuman, 10001);
    Frames(5);
    EXPECT_EQ(tower->GetRemainingRewardCount(kHuman), 0);
    auto none = tower->GetStageClearReward(kHuman, 10002);
    // A clear without a reward still returns a map, only an empty one, so a caller can tell it
    // apart from no result at all.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty()) << "the eleventh clear of the day pays nothing";
    // Machine has all its rewards left, so the empty map here comes from the unknown floor and not
    // from a used-up count.
    EXPECT_TRUE(tower->GetStageClearReward(kMachine, 99999)->empty()) << "no such floor";
    // The stage info shows what the clear pays: both gold pairs together.
    RaceTowerStageInfoPresenter info(*tower->StageService().GetStageData(10005), tower);
    // The presenter is given the same row the clear paid from, and it must add the pairs in the
    // same way or the popup would promise less than is paid.
    EXPECT_EQ(info.GetRewards(), (std::map<ECurrencyType, int32_t>{{ECurrencyType::Gold, 30000}}));
}

TEST_F(RaceTowerTest, SweepsPayTheHighestFloorWithinTheRewardsLeft) {
    EXPECT_TRUE(tower->CalculateSweepReward(10001, 3).empty()) << "floor 1 has no sweep";
    // The lower floor is set second on purpose: the record keeps the larger value, so replaying
    // floor 2 cannot take floor 4 away as the sweep's floor.
    tower->SetMaxClearedStage(kHuman, 10004);
    tower->SetMaxClearedStage(kHuman, 10002);
    EXPECT_EQ(tower->GetMaxClearedStage(EUnitRaceType::Human), 10004) << "never lowered";
    // Nine of ten rewards are used, so one is left. The sweep below asks for three and is cut down
    // to one, which pays 9 race currency instead of 27.
    Await(tower->ConsumeReward(kHuman, 9));
    const int32_t race = Of(ECurrencyType::RaceCurrency);
    RaceTowerRewardMap swept = Await(tower->ClaimSweepRewardAsync(kHuman, 3));
    EXPECT_EQ(swept[ECurrencyType::RaceCurrency], 9) << "one sweep of floor 4";
    EXPECT_EQ(Of(ECurrencyType::RaceCurrency), race + 9);
    // The last reward went to the sweep before, so this one grants nothing and returns an empty
    // map.
    EXPECT_TRUE(Await(tower->ClaimSweepRewardAsync(kHuman, 1)).empty());
    EXPECT_EQ(tower->GetRemainingChallengeCount(kHuman), 10) << "a sweep takes no challenge";
}

TEST_F(RaceTowerTest, TheDailyResetClearsTheCountsOnANewServerDateOnly) {
    Await(tower->ConsumeChallenge(kHuman));
    Await(tower->ConsumeReward(kHuman, 2));
    // Called on the date of the first start: the used challenge must stay used, or opening the
    // tower again would refill the day.
    Await(tower->ProcessDailyResetAsync());
    EXPECT_EQ(tower->GetRemainingChallengeCount(kHuman), 9) << "the same date";
    // Five minutes past midnight is a new date although only about half a day has gone by; the
    // reset compares dates, not elapsed time.
    SetClock(DateTime::Make(2026, 3, 14, 0, 5, 0, engine::DateTimeKind::Utc));
    Await(tower->ProcessDailyResetAsync());
    EXPECT_EQ(tower->GetRemainingChallengeCount(kHuman), 10);
    EXPECT_EQ(tower->GetRemainingRewardCount(kHuman), 10);
    // The stored time is the midnight of the new date, not 00:05.
    EXPECT_EQ(UnpackDate(tower->GetOrCreateDailyData(kHuman).lastResetTime),
              DateTime::Make(2026, 3, 14, 0, 0, 0, engine::DateTimeKind::Utc));
}

TEST_F(RaceTowerTest, TheNoRewardWarningStaysSilentUntilTheNextServerDate) {
    EXPECT_FALSE(tower->IsNoRewardWarnDismissedToday(kHuman));
    // The choice is kept by race, so silencing the warning for one tower leaves it on for the
    // others.
    tower->DismissNoRewardWarnToday(kHuman);
    EXPECT_TRUE(tower->IsNoRewardWarnDismissedToday(kHuman));
    EXPECT_FALSE(tower->IsNoRewardWarnDismissedToday(kMachine));
    SetClock(DateTime::Make(2026, 3, 14, 0, 5, 0, engine::DateTimeKind::Utc));
    // No reset is called here. The answer itself depends on the server date, so yesterday's choice
    // simply stops counting.
    EXPECT_FALSE(tower->IsNoRewardWarnDismissedToday(kHuman));
}

TEST_F(RaceTowerTest, AWeeklyItemReturnsOnSaturdayAndARefusedGrantGivesThePriceBack) {
    RaceTowerShopService& shop = tower->ShopService();
    // All five towers are raised to floor 10 so that the floor does not stand in the way of the
    // purchases that are meant to succeed.
    for (int32_t race = 1; race <= 5; ++race) tower->SetMaxClearedStage(race, 10010);
    wallet->SetCurrency(ECurrencyType::RaceCurrency, 1000);
    constexpr int32_t kWeeklyKey = 5;  // one a week
    // The second argument is the floor the purchase is judged by and the third the quantity; the
    // first half of the result tells whether it went through.
    EXPECT_TRUE(Await(shop.TryPurchaseAsync(kWeeklyKey, 10010, 1)).first);
    EXPECT_EQ(shop.GetRemainingPurchaseCount(kWeeklyKey), 0);
    EXPECT_FALSE(Await(shop.TryPurchaseAsync(kWeeklyKey, 10010, 1)).first);
    // Item 2 is asked for with floor 10002, which is lower than it requires. In the next line the
    // floor is high enough, but a quantity of 0 is refused.
    EXPECT_FALSE(Await(shop.TryPurchaseAsync(2, 10002, 1)).first) << "below the floor it asks";
    EXPECT_FALSE(Await(shop.TryPurchaseAsync(1, 10010, 0)).first);
    // An item without a limit reports this constant instead of a number left, so it must not be
    // treated as a plain count.
    EXPECT_EQ(shop.GetRemainingPurchaseCount(3), RaceTowerShopService::kUnlimited);
    SetClock(DateTime::Make(2026, 3, 14, 0, 5, 0, engine::DateTimeKind::Utc));
    // The clock alone does not show the new cycle to the test; the check compares the stored week
    // with the current one and gives the weekly item its one purchase back.
    shop.CheckResets();
    EXPECT_EQ(shop.GetRemainingPurchaseCount(kWeeklyKey), 1) << "a new shop week on Saturday";

    RaceTowerShopDataSO refused;
    refused.itemID = 50;
    refused.rewardCurrencyType = ECurrencyType::EXP;  // refused while the profile cannot take it
    refused.rewardAmount = 0;
    refused.costType = ECurrencyType::RaceCurrency;
    refused.costAmount = 10;
    // The list is copied and extended, because SetItems takes the whole list and the other items
    // should stay in the shop.
    std::vector<RaceTowerShopDataSO> items = shop.GetShopItems();
    items.push_back(refused);
    shop.SetItems(items);
    const int32_t before = Of(ECurrencyType::RaceCurrency);
    // The price is taken before the grant is tried, so a refused grant has to return it. The
    // balance equals the value read before the call, and the failed purchase does not count
    // towards the item's limit.
    EXPECT_FALSE(Await(shop.TryPurchaseAsync(50, 10010, 1)).first);
    EXPECT_EQ(Of(ECurrencyType::RaceCurrency), before) << "the price came back";
    EXPECT_EQ(shop.GetPurchaseCount(50), 0);
}

TEST_F(RaceTowerTest, AchievementsClaimOnceAndTheAllTowersRowsWaitForTheWeakest) {
    RaceTowerAchieveService& achieve = tower->AchieveService();
    tower->SetMaxClearedStage(kHuman, 10012);
    // The other four towers stop at floor 5, which makes the lowest floor over all towers 5 while
    // Human stands at 12.
    for (int32_t race = 2; race <= 5; ++race) tower->SetMaxClearedStage(race, 10005);
    EXPECT_TRUE(achieve.HasAnyClaimable(EUnitRaceType::Human));
    const RaceTowerAchieveDataSO* humanTen = nullptr;
    const RaceTowerAchieveDataSO* allTen = nullptr;
    // The rows are bound by reference because their addresses are kept after the loop. With a copy
    // for each turn both pointers would dangle as soon as the turn ended.
    for (const RaceTowerAchieveDataSO& row : achieve.GetAllAchieves()) {
        if (row.requireStage != 10010) continue;
        if (row.raceType == EUnitRaceType::Human) humanTen = &row;
        // A row with race None belongs to all towers together and is measured by the lowest of
        // them.
        if (row.raceType == EUnitRaceType::None) allTen = &row;
    }
    ASSERT_TRUE(humanTen && allTen);
    EXPECT_TRUE(achieve.CanClaim(*humanTen));
    EXPECT_FALSE(achieve.CanClaim(*allTen)) << "the weakest tower stands at floor 5";
    const int32_t gems = Of(ECurrencyType::Gem);
    auto granted = Await(achieve.ClaimAsync(*humanTen));
    ASSERT_TRUE(granted);
    // The amount is taken from the row itself, so the check holds when the packed table changes.
    EXPECT_EQ(Of(ECurrencyType::Gem), gems + humanTen->rewardAmount);
    EXPECT_FALSE(Await(achieve.ClaimAsync(*humanTen))) << "once";
    // The Human row for floor 10 is already claimed and must not be paid again here. After this
    // call nothing claimable is left, so the next one returns an empty map.
    RaceTowerRewardMap all = Await(achieve.ClaimAllAsync());
    EXPECT_FALSE(all.empty()) << "every tower's reached rows and the all-towers rows up to floor 5";
    EXPECT_TRUE(Await(achieve.ClaimAllAsync()).empty());
    EXPECT_FALSE(achieve.HasAnyClaimable(EUnitRaceType::Human));
}

TEST_F(RaceTowerTest, TheSkipPicksAThirdOfTheWayUpTheFloorsTheTeamOutmatches) {
    std::vector<RaceTowerStageDataData> floors;
    for (int32_t n = 1; n <= 9; ++n) {
        RaceTowerStageDataData row;
        row.stageID = 10000 + n;
        // Floors 1 to 7 are easy and floors 8 and 9 get a factor far above any score the team can
        // reach, so exactly seven are outmatched.
        row.humanHpCoefficient = n <= 7 ? 1.0f : 1e9f;
        row.waveIDs = {200101};
        floors.push_back(row);
    }
    tower->StageService().SetStageRows(floors);
    // The team's score needs the damage manager. Without it there is no target, and -1 tells the
    // caller not to offer a skip.
    EXPECT_EQ(tower->FindSkipTargetStageID(kHuman), -1) << "no strength without a damage calculator";
    engine::Ref<DamageCalculationManager> damage(root->CreateManager<DamageCalculationManager>(175, false));
    RunUntilDone(damage->InitializeAsync());
    const float score = tower->CalculateRaceSkipScore(kHuman);
    // The easy floors have a factor of 1, so a score that is not above it would make the next
    // check fail for another reason than the one it tests.
    ASSERT_GT(score, 1.0f);
    // A third of seven floors, rounded down, is 2, hence 10002. Once that floor is cleared the
    // target is no longer above the record, and the skip is not offered.
    EXPECT_EQ(tower->FindSkipTargetStageID(kHuman), 10002) << "7 floors below the score: the 2nd";
    tower->SetMaxClearedStage(kHuman, 10002);
    EXPECT_EQ(tower->FindSkipTargetStageID(kHuman), -1) << "not above the cleared floor";
    // Index 2 is floor 3. The count goes up from the bottom and ends at the first floor that is
    // too strong, so the easy floors 4 to 7 no longer help, and a third of 2 rounds down to 0.
    floors[2].humanHpCoefficient = 1e9f;
    tower->StageService().SetStageRows(floors);
    EXPECT_EQ(tower->FindSkipTargetStageID(kHuman), -1) << "a run of 2 is too short";
}

TEST_F(RaceTowerTest, TheBuffCardFillsInItsValueAndTheTimeLeft) {
    const RaceTowerBuffDataSO* machine = tower->BuffService().GetBuffData(102);
    ASSERT_TRUE(machine);
    const std::string text = RaceTowerBuffInfoComponent::DescriptionOf(*machine);
    // The number must be in the text and the placeholder's word must be gone; checking the number
    // alone would not notice a placeholder left beside it.
    EXPECT_NE(text.find("20%"), std::string::npos) << text;
    EXPECT_EQ(text.find("value"), std::string::npos) << text;
    // 51 hours and 5 minutes must be split into 2 days, 3 hours and 5 minutes, with the hours
    // counted within the day and not as 51.
    const engine::TimeSpan left = engine::TimeSpan::FromHours(2 * 24 + 3) + engine::TimeSpan::FromMinutes(5);
    EXPECT_EQ(RaceTowerBuffPopup::RemainingText(left),
              UIText::Format("shop_countdown_days_hours_minutes", {"2", "3", "5"}));
    // A time already past is shown as zeros, so a popup still open when the buff ends does not
    // count into negative numbers.
    EXPECT_EQ(RaceTowerBuffPopup::RemainingText(engine::TimeSpan::FromMinutes(-5)),
              UIText::Format("shop_countdown_days_hours_minutes", {"0", "0", "0"}));
}

}  // namespace
}  // namespace cb::testing
