// The stamina manager over the player tests' save service and wallet, on a server clock the test
// moves: the recovery clock and its catch-up, purchases with the gem allowance, and the supply
// bundles.
#include <gtest/gtest.h>

#include "core/time/server_time_request.h"
#include "engine/records/record_json.h"
#include "engine/values/composite_format.h"
#include "meta/stamina/stamina_manager.h"
#include "player/player_fixture.h"
#include "player/save/progress_records.h"

namespace cb::testing {
namespace {

using R = EStaminaPurchaseResult;
using C = ECurrencyType;

// Start puts the server clock here and the tests give saved times as offsets back from it. Noon
// leaves twelve hours to midnight, so moving the clock by exactly that much lands on 30 December
// and changes the date.
const engine::DateTime kNoon = engine::DateTime::Make(2026, 12, 29, 12, 0, 0, engine::DateTimeKind::Utc);

StaminaSettingDataSO Setting(EStaminaSettingID id, int32_t value) {
    StaminaSettingDataSO row;
    row.settingID = id;
    row.value = value;
    return row;
}

// The figures the purchase tests rely on: an advert gives 10 stamina three times a day, and the
// gem offer gives 25 stamina for 50 gems, adds five purchases to the allowance per day and stops
// stacking at 25.
std::vector<StaminaPurchaseDataSO> Offers() {
    return {{"STAMINA_AD", "AD", 10, 0, 3, 0}, {"STAMINA_GEM_25", "GEM", 25, 50, 5, 25}};
}

class StaminaTest : public PlayerTest {
protected:
    // Writes the saved documents that start-up will load, so it has to run before Start. The last
    // update time is what the recovery catch-up measures the absence from.
    void SetWallet(int32_t stamina, int32_t gems, engine::DateTime lastUpdate) {
        // Compose fills the numbered places, so the braces that belong to the JSON itself are
        // doubled.
        server->SetDocument(
            "currency", engine::Compose(R"({{"gold":100,"gem":{0},"stamina":{1},"lastStaminaUpdate":{2}}})",
                                        gems, stamina, PackDate(lastUpdate)));
        server->SetDocument("player", R"({"level":3,"exp":4,"totalGamePlayCount":5})");
        server->SetDocument("progress", R"({"clearedStages":["2001"]})");
    }
    // Brings the manager up in the order it depends on: the clock is set before anything loads,
    // the tables are in place before initialisation, and the upkeep starts last. It returns void
    // because the ASSERT macros need that. Without a supply argument the manager gets no bundle
    // settings.
    void Start(int32_t period = 300, std::optional<SupplyStaminaSettingDataSO> supply = std::nullopt) {
        clock->ApplyServerTime(kNoon);
        StartUp();
        stamina = engine::Ref<StaminaManager>(root->CreateManager<StaminaManager>(296, false));
        stamina->UseTablesForTest({Setting(EStaminaSettingID::RECOVERY_TIME, period)}, Offers(), supply);
        auto init = stamina->InitializeAsync();
        RunUntilDone(init);
        ASSERT_TRUE(init.Succeeded());
        auto upkeep = stamina->StartStaminaProcess();
        RunUntilDone(upkeep);
        ASSERT_TRUE(upkeep.Succeeded());
    }
    int32_t Stamina() const { return wallet->GetCurrency(C::Stamina); }
    // Moves relative to the clock's present reading, so successive moves add up. Tests that expect
    // recovery run frames afterwards to let the upkeep tick.
    void MoveClock(engine::TimeSpan span) { clock->ApplyServerTime(clock->NowUnscaled() + span); }

    engine::Ref<StaminaManager> stamina;
};

TEST_F(StaminaTest, TheTimeAwayRecoversItsWholePeriodsAndKeepsTheStartedOne) {
    // 3700 seconds at 300 a period are twelve whole periods with 100 seconds over, so 10 becomes
    // 22. The saved time moves to 100 seconds before noon, not to noon itself, which leaves 200
    // seconds to the next point.
    SetWallet(10, 0, kNoon - engine::TimeSpan::FromSeconds(3700));
    Start();
    EXPECT_EQ(Stamina(), 22);
    EXPECT_EQ(stamina->GetStaminaRecoverySaveData(), kNoon - engine::TimeSpan::FromSeconds(100));
    Frames(2);
    EXPECT_NEAR(stamina->GetTimeToNextStaminaRecovery(), 200, 3);
    // A long absence stops at the cap.
    MoveClock(engine::TimeSpan::FromHours(5));
    // Five hours hold sixty periods, far more than the eight points missing from 22 to the cap of
    // 30. At the cap no countdown runs, so the time left reads 0.
    Frames(122);
    EXPECT_EQ(Stamina(), 30);
    EXPECT_EQ(stamina->GetTimeToNextStaminaRecovery(), 0);
}

TEST_F(StaminaTest, SpendingFromTheCapStartsAFullPeriod) {
    // The saved time is three hours old although stamina is full. Were it kept after the spending,
    // 36 periods would count as due and the five points would come back at once, so spending from
    // the cap has to restamp it.
    SetWallet(30, 0, kNoon - engine::TimeSpan::FromHours(3));
    Start();
    MoveClock(engine::TimeSpan::FromSeconds(200));
    ASSERT_TRUE(wallet->ModifyCurrency(C::Stamina, -5));
    EXPECT_EQ(stamina->GetStaminaRecoverySaveData(), clock->NowUnscaled());
    // The period is tested from both sides: 297 seconds after the spending still give 25, and
    // three more complete the 300 and give 26. The margin leaves room for time that passes while
    // the frames run.
    MoveClock(engine::TimeSpan::FromSeconds(297));
    Frames(61);
    EXPECT_EQ(Stamina(), 25);
    MoveClock(engine::TimeSpan::FromSeconds(3));
    Frames(61);
    EXPECT_EQ(Stamina(), 26);
}

// A period of 0 divided by zero; now nothing recovers and the timer keeps ticking.
TEST_F(StaminaTest, APeriodBelowOneSecondRecoversNothing) {
    SetWallet(10, 0, kNoon - engine::TimeSpan::FromHours(1));
    Start(0);
    MoveClock(engine::TimeSpan::FromHours(1));
    Frames(200);
    EXPECT_EQ(Stamina(), 10);
    EXPECT_EQ(stamina->GetTimeToNextStaminaRecovery(), 0);
}

// A tick that cannot read the server clock fails; the ticks after it recover as before.
TEST_F(StaminaTest, AFailedTickLeavesTheNextTicksToRecover) {
    SetWallet(10, 0, kNoon);
    Start();
    clock->Cleanup();  // the clock is no longer synchronised, and no server answers in its place
    Frames(130);
    EXPECT_EQ(Stamina(), 10);
    // One second past a whole period since noon, so exactly one point is due once the clock is
    // back, and stamina goes from 10 to 11.
    const engine::DateTime later = kNoon + engine::TimeSpan::FromSeconds(301);
    ServerTimeRequest::StandInForTesting(ServerTimeRequest::Stand{
        .fetch = [later] { return std::optional<engine::DateTime>(later); },
        .askToRetry = [] { return false; },
    });
    auto sync = clock->InitializeAsync();
    RunUntilDone(sync);
    ASSERT_TRUE(clock->IsServerTimeSynced());
    Frames(122);
    EXPECT_EQ(Stamina(), 11);
}

TEST_F(StaminaTest, GemPurchasesDrawOnTheAllowanceAndAdvertsOnTheDay) {
    SetWallet(10, 1000, kNoon);
    Start();
    for (int i = 0; i < 5; ++i) ASSERT_EQ(stamina->TryPurchaseStamina("STAMINA_GEM_25"), R::Success) << i;
    EXPECT_EQ(stamina->TryPurchaseStamina("STAMINA_GEM_25"), R::DailyLimitReached);
    // Five purchases cost 250 of the 1000 gems and add 125 stamina to the first 10. The refused
    // sixth must leave both figures as they are.
    EXPECT_EQ(wallet->GetCurrency(C::Gem), 750);
    EXPECT_EQ(Stamina(), 135);  // above the cap
    for (int i = 0; i < 3; ++i) ASSERT_EQ(stamina->TryPurchaseStamina("STAMINA_AD"), R::Success);
    EXPECT_EQ(stamina->TryPurchaseStamina("STAMINA_AD"), R::DailyLimitReached);
    EXPECT_EQ(stamina->TryPurchaseStamina("NO_SUCH_OFFER"), R::InvalidPurchaseType);
    // The next server day gives the adverts back and five more gem purchases.
    MoveClock(engine::TimeSpan::FromHours(12));
    // No frame is run after the clock moves, so the counts have to follow the new date without
    // waiting for an upkeep tick. The gem allowance was used up, so 0 plus one day's five gives 5.
    EXPECT_EQ(stamina->GetAvailableStaminaPurchaseCount("STAMINA_AD"), 3);
    EXPECT_EQ(stamina->GetAvailableStaminaPurchaseCount("STAMINA_GEM_25"), 5);
    // One gem short of the price. The refusal must take neither gems nor a purchase from the
    // allowance.
    wallet->SetCurrency(C::Gem, 49);
    EXPECT_EQ(stamina->TryPurchaseStamina("STAMINA_GEM_25"), R::InsufficientGems);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), 49);
    EXPECT_EQ(stamina->GetAvailableStaminaPurchaseCount("STAMINA_GEM_25"), 5);
}

TEST_F(StaminaTest, TheAllowanceGrowsByTheDaysPassedUpToItsCeiling) {
    struct Case {
        int daysAgo;
        int32_t expected;
    };
    SetWallet(10, 0, kNoon);
    Start();
    // Starting from 2 with five more a day: three days give 17, eight would give 42 and stop at
    // 25, and the same day adds nothing. A date two days ahead counts as no days passed, so the
    // allowance does not shrink. Loading replaces the record, so no case carries over into the
    // next.
    for (const Case& c : {Case{3, 17}, Case{8, 25}, Case{0, 2}, Case{-2, 2}}) {
        StaminaPurchaseSaveDataType record;
        record.stackedGemPurchaseCount = 2;
        record.lastStackResetDate =
            (kNoon.Date() - engine::TimeSpan::FromDays(c.daysAgo)).Format("yyyy-MM-dd").value();
        stamina->LoadFromSaveData(&record);
        EXPECT_EQ(stamina->GetAvailableStaminaPurchaseCount("STAMINA_GEM_25"), c.expected) << c.daysAgo;
    }
}

// The top-up moved the stack date before the reset looked at it, so old days were never pruned.
TEST_F(StaminaTest, OldPurchaseDaysArePrunedAtEveryStart) {
    SetWallet(10, 0, kNoon);
    // At the start on 29 December the first record is 19 days old and goes, while the second is
    // two days old and stays. The stack date is one day back, so the allowance grows from 1 to 6
    // in the same start.
    server->SetDocument("staminapurchase", R"({"dailyRecords":[
        {"date":"2026-12-10","purchases":[{"purchaseID":"STAMINA_AD","count":3}]},
        {"date":"2026-12-27","purchases":[{"purchaseID":"STAMINA_AD","count":1}]}],
        "stackedGemPurchaseCount":1,"lastStackResetDate":"2026-12-28"})");
    Start();
    StaminaPurchaseSaveDataType saved = stamina->GetSaveData();
    ASSERT_EQ(saved.dailyRecords.size(), 1u);
    EXPECT_EQ(saved.dailyRecords[0].date, "2026-12-27");
    EXPECT_EQ(saved.stackedGemPurchaseCount, 6);
    EXPECT_EQ(saved.lastStackResetDate, "2026-12-29");
}

// The defaults are used as they stand, and the bundle tests depend on them: one bundle per six
// hours, 15 stamina in it, a life of 180 hours and room for 28.
SupplyStaminaSettingDataSO Supply() { return SupplyStaminaSettingDataSO{}; }

TEST_F(StaminaTest, ANewStoreGetsItsFirstBundleAtOnceAndTheNextSixHoursLater) {
    SetWallet(30, 0, kNoon);
    Start(300, Supply());
    Frames(61);  // the first pass
    EXPECT_EQ(stamina->GetAvailableSupplyStaminaBundleCount(), 1);
    EXPECT_NEAR(stamina->GetTimeToNextSupplyStaminaCreation(), 6 * 3600, 3);
    const auto infos = stamina->GetAvailableSupplyStaminaBundleInfos();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_NEAR(infos[0].second, 180 * 3600, 3);
    // A claim lifts stamina above the cap; a claimed bundle cannot be claimed again.
    EXPECT_TRUE(stamina->ClaimSupplyStaminaBundle(0));
    EXPECT_EQ(Stamina(), 45);
    EXPECT_FALSE(stamina->ClaimSupplyStaminaBundle(0));
    EXPECT_FALSE(stamina->ClaimSupplyStaminaBundle(-1));
}

TEST_F(StaminaTest, AFullStoreHoldsTheClockAndCatchesUpOnceThereIsRoom) {
    SetWallet(10, 0, kNoon);
    // Fills the store with 28 bundles made six hours apart, the oldest 240 hours before noon and
    // the newest 78. They live 400 hours here because with the usual 180 the oldest would have
    // expired already and left room.
    SupplyStaminaSaveDataType record;
    for (int i = 0; i < 28; ++i) {
        const engine::DateTime made =
            kNoon - engine::TimeSpan::FromHours(6.0 * (28 - i)) - engine::TimeSpan::FromDays(3);
        record.staminaBundles.push_back(
            {PackDate(made), PackDate(made + engine::TimeSpan::FromHours(400)), 15, false});
    }
    // The creation clock stands at the newest bundle, so 78 hours are already due when the manager
    // starts, but the full store must hold them back.
    record.lastCreationCheckTime = record.staminaBundles.back().creationTime;
    server->SetDocument("supplystamina", engine::WriteJsonText(record));
    Start(300, Supply());
    Frames(61);
    EXPECT_EQ(stamina->GetAvailableSupplyStaminaBundleCount(), 28);
    EXPECT_EQ(stamina->ClaimAllSupplyStaminaBundles(), 28 * 15);
    Frames(61);
    // Three days and six hours had fallen due: stamped with their own past times.
    const auto& bundles = stamina->SupplyStaminaBundles();
    // 78 hours at six a bundle make 13, stamped from 72 hours before noon up to noon itself. The
    // 28 claimed ones are no longer in the list, so index 0 is the first of the new ones. The
    // local record still holds the old check time to compare with.
    ASSERT_EQ(bundles.size(), 13u);
    EXPECT_EQ(UnpackDate(bundles[0].creationTime),
              UnpackDate(record.lastCreationCheckTime) + engine::TimeSpan::FromHours(6));
    EXPECT_EQ(stamina->ClaimAllSupplyStaminaBundles(), 13 * 15);
}

}  // namespace
}  // namespace cb::testing
