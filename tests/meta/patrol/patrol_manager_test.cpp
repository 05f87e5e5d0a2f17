// The idle patrol and the fast patrols over a small reward table, the real wallet, profile and save
// service, on the server clock.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "meta/patrol/patrol_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;
using engine::TimeSpan;

// The stage part adds increase once for each full interval of stages: base 100, increase 5 and
// interval 10 give 120 at stage 42. Left at 0, increase and interval make a flat amount.
PatrolRewardDataSO Row(C currency, EPatrolType type, int32_t base, int32_t increase = 0,
                       int32_t interval = 0) {
    PatrolRewardDataSO row;
    row.currencyType = currency;
    row.patrolType = type;
    row.baseAmount = base;
    row.increaseAmount = increase;
    row.stageIncreaseInterval = interval;
    return row;
}

// It is a component because event subscriptions are tied to one. The claims are counted in each
// test, while OnAvailable is subscribed by the last test alone.
struct ClaimRecorder : engine::Component {
    std::vector<PatrolRewardEventData> claims;
    int announced = 0;
    void OnClaimed(const PatrolRewardEventData& data) { claims.push_back(data); }
    void OnAvailable() { ++announced; }
};

class PatrolTest : public PlayerTest {
protected:
    PatrolTest() {
        server->newAccount = true;
        patrol = engine::Ref<PatrolManager>(root->CreateManager<PatrolManager>(334, false));
        StartUp();
        // Normal rows pay per hour of idle time and Fast rows per run, so a Gold amount shows
        // which of the two paid it. The tables are set before the manager starts.
        patrol->UseTables(
            {Row(C::Gold, EPatrolType::Normal, 100, 5, 10), Row(C::EXP, EPatrolType::Normal, 10),
             Row(C::Gold, EPatrolType::Fast, 500), Row(C::RandomKit, EPatrolType::Fast, 7)},
            FastPatrolRewardDataSO{});
        auto init = patrol->InitializeAsync();
        RunUntilDone(init);
        patrol->InitializeForFirstTime();
        recorder = engine::Node::Create("recorder")->AddComponent<ClaimRecorder>();
        EventManager::Subscribe<PatrolRewardEventData>(GameEventType::PatrolRewardClaimed, recorder,
                                                       &ClaimRecorder::OnClaimed);
    }

    // The tests compare times for equality, so they count on this clock not moving between two
    // readings.
    engine::DateTime Now() const { return clock->NowUnscaled(); }
    // Moves the start of the accrual back instead of the clock forward, which leaves the date, and
    // so the daily counters, alone.
    void AccrueFor(TimeSpan span) { patrol->LastPatrolCheckTime = Now() - span; }

    // Chips and equipment come back through the two lists, which are dropped here; the tests look
    // at the currencies in the returned map.
    PatrolManager::RewardMap Claim() {
        PatrolManager::ChipList chips;
        PatrolManager::EquipmentList equipment;
        return patrol->ClaimAccumulatedRewards(chips, equipment);
    }

    PatrolManager::FastPatrolResult Run(bool useAd) {
        auto run = patrol->ExecuteFastPatrol(useAd);
        RunUntilDone(run);
        return run.Result();
    }

    engine::Ref<PatrolManager> patrol;
    ClaimRecorder* recorder = nullptr;
};

// Whole hours are paid up to the cap; below it the partial hour carries over, at or past it the
// accrual starts again at the claim.
TEST_F(PatrolTest, ClaimPaysWholeHoursAndMovesTheCheckTime) {
    struct Case {
        TimeSpan accrued;
        int32_t hoursPaid;
        TimeSpan leftAccrued;
    };
    // 150 minutes pay 2 hours and keep 30 minutes. 555 minutes are over the cap of 8 hours, so 8
    // are paid and the other 75 minutes are lost.
    const Case cases[] = {
        {TimeSpan::FromMinutes(59), 0, TimeSpan::FromMinutes(59)},
        {TimeSpan::FromMinutes(150), 2, TimeSpan::FromMinutes(30)},
        {TimeSpan::FromMinutes(555), 8, TimeSpan::Zero()},
        {TimeSpan::FromHours(8), 8, TimeSpan::Zero()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accrued.TotalMinutes());
        AccrueFor(c.accrued);
        const int32_t goldBefore = wallet->GetCurrency(C::Gold);
        const PatrolManager::RewardMap granted = Claim();
        EXPECT_EQ(granted.GetOr(C::Gold, 0), 100 * c.hoursPaid);
        EXPECT_EQ(granted.GetOr(C::EXP, 0), 10 * c.hoursPaid);
        EXPECT_GE(wallet->GetCurrency(C::Gold) - goldBefore, 100 * c.hoursPaid);  // level-ups pay gold too
        EXPECT_EQ(Now() - patrol->LastPatrolCheckTime, c.leftAccrued);
    }
    // Four claims were made but three count: the one at 59 minutes paid nothing, and it sent no
    // event either.
    EXPECT_EQ(patrol->TotalPatrolRewardClaimCount, 3);
    ASSERT_EQ(recorder->claims.size(), 3u);
    EXPECT_EQ(recorder->claims.back().PatrolType, EPatrolType::Normal);
    EXPECT_EQ(recorder->claims.back().Rewards.at(C::Gold), 800);
}

TEST_F(PatrolTest, StagePartGrowsWithTheHighestClearedStage) {
    const PatrolRewardDataSO gold = Row(C::Gold, EPatrolType::Normal, 100, 5, 10);
    // 42 / 10 is 4 full intervals, 100 + 4 * 5. Stage 9 has not filled one and stays at the base,
    // and an interval of 0 gives no stage part instead of a division by zero.
    EXPECT_EQ(patrol->CalculateTotalHourlyReward(gold, 42, false), 120);
    EXPECT_EQ(patrol->CalculateTotalHourlyReward(gold, 9, false), 100);
    EXPECT_EQ(patrol->GetStageHourlyRewardAmount(Row(C::Gold, EPatrolType::Normal, 0, 5, 0), 42, false), 0);
    // The highest stage counts, not the number of records or the latest one: 2012 gives 12
    // although 2007 is added after it. That is one full interval, hence 105 Gold an hour.
    for (int32_t stage : {2001, 2012, 2007}) profile->AddStageClearRecord(stage, 0, true);
    profile->AddStageClearRecord(3005, 0, true);  // no 3001: elite stages do not count
    EXPECT_EQ(patrol->GetTotalClearedPatrolStages(), 12);
    EXPECT_EQ(patrol->CalculateHourlyRewards().GetOr(C::Gold, 0), 105);
}

TEST_F(PatrolTest, ChipHoursCarryOverModuloFour) {
    // 2 + 5 hours is 7, which leaves 3 after a full group of four; one more hour completes the
    // next group and leaves 0.
    patrol->PatrolChipRewardClaimCount = 2;
    AccrueFor(TimeSpan::FromHours(5));
    Claim();
    EXPECT_EQ(patrol->PatrolChipRewardClaimCount, 3);
    AccrueFor(TimeSpan::FromHours(1));
    Claim();
    EXPECT_EQ(patrol->PatrolChipRewardClaimCount, 0);
}

// A currency that the wallet refuses is not reported as granted.
TEST_F(PatrolTest, RefusedPlainGrantIsNotListed) {
    patrol->UseTables(
        {Row(C::Gold, EPatrolType::Normal, 100), Row(C::VIPMembershipDay, EPatrolType::Normal, 1)},
        FastPatrolRewardDataSO{});
    AccrueFor(TimeSpan::FromHours(2));
    // The refused currency is part of the accrued amount, 2 for two hours, so its absence from the
    // granted map below comes from the wallet's refusal and not from an empty calculation.
    ASSERT_EQ(patrol->CalculateAccumulatedRewards().GetOr(C::VIPMembershipDay, 0), 2);
    const PatrolManager::RewardMap granted = Claim();
    EXPECT_EQ(granted.GetOr(C::Gold, 0), 200);
    EXPECT_FALSE(granted.Contains(C::VIPMembershipDay));
}

TEST_F(PatrolTest, FastPatrolsThreePaidThenFiveByAdvert) {
    wallet->SetCurrency(C::Stamina, 100);
    // The two kinds of run have separate daily limits, so the fourth paid run fails while five by
    // advert are still open.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Run(false).success) << i;
    EXPECT_FALSE(Run(false).success);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Run(true).success) << i;
    EXPECT_FALSE(Run(true).success);
    // An advert run costs the same 5 stamina as a paid one: 8 runs take 40, and the two refused
    // runs take none.
    EXPECT_EQ(wallet->GetCurrency(C::Stamina), 100 - 8 * 5);
    EXPECT_EQ(patrol->TodayFastPatrolCount, 3);
    EXPECT_EQ(patrol->TodayAdFastPatrolCount, 5);
    EXPECT_EQ(patrol->GetRemainingFastPatrolCounts(), std::make_pair(0, 0));
    // Fast runs made one by one each count as a claim and each send an event.
    EXPECT_EQ(patrol->TotalPatrolRewardClaimCount, 8);
    ASSERT_EQ(recorder->claims.size(), 8u);
    EXPECT_EQ(recorder->claims[0].Rewards.at(C::Gold), 500);
    EXPECT_TRUE(recorder->claims[7].UsedAd);
    // The idle accrual is untouched.
    EXPECT_EQ(patrol->LastPatrolCheckTime, Now());
}

TEST_F(PatrolTest, FastPatrolRefusalsChangeNothing) {
    // One below the price of 5, so the run is refused before the daily count rises.
    wallet->SetCurrency(C::Stamina, 4);
    EXPECT_FALSE(Run(false).success);
    EXPECT_EQ(patrol->TodayFastPatrolCount, 0);
    wallet->SetCurrency(C::Stamina, 100);
    // Refused are a bulk of one, a bulk by advert, and a bulk of 4 against 3 paid runs left; the
    // last is turned down whole, not cut to 3.
    for (auto [count, useAd] : {std::pair{1, false}, std::pair{2, true}, std::pair{4, false}}) {
        auto bulk = patrol->ExecuteFastPatrolBulk(count, useAd);
        RunUntilDone(bulk);
        EXPECT_FALSE(bulk.Result().success) << count;
    }
    EXPECT_EQ(wallet->GetCurrency(C::Stamina), 100);
    EXPECT_TRUE(recorder->claims.empty());
}

TEST_F(PatrolTest, BulkRunCountsEveryRunAndOneClaim) {
    wallet->SetCurrency(C::Stamina, 100);
    auto bulk = patrol->ExecuteFastPatrolBulk(3, false);
    RunUntilDone(bulk);
    EXPECT_TRUE(bulk.Result().success);
    // Three runs give 3 * 500 Gold for 3 * 5 stamina and use up three of the day's runs, but they
    // make a single claim whose event carries the number of runs.
    EXPECT_EQ(bulk.Result().rewards.GetOr(C::Gold, 0), 1500);
    EXPECT_EQ(wallet->GetCurrency(C::Stamina), 85);
    EXPECT_EQ(patrol->TodayFastPatrolCount, 3);
    EXPECT_EQ(patrol->TotalPatrolRewardClaimCount, 1);
    ASSERT_EQ(recorder->claims.size(), 1u);
    EXPECT_EQ(recorder->claims[0].Count, 3);
}

TEST_F(PatrolTest, RandomKitsSplitBetweenTwoKits) {
    // Without the content gate no unit counts as unlocked, so the fallback kits share them.
    const PatrolManager::RewardMap split = patrol->SplitRandomKitIntoTwoTypes(7);
    ASSERT_EQ(split.size(), 2u);
    // An odd total gives the extra kit to the first kind, 4 and 3. The kinds are drawn at random,
    // so the loop checks that they belong to the fallback set rather than naming them.
    EXPECT_EQ(split.At(0).second, 4);
    EXPECT_EQ(split.At(1).second, 3);
    for (const auto& [kit, amount] : split)
        EXPECT_TRUE(kit == C::TurretKit || kit == C::ArchonKit || kit == C::MarauderKit);
    // One kit cannot be split, so it makes a single entry; none makes an empty map.
    EXPECT_EQ(patrol->SplitRandomKitIntoTwoTypes(1).size(), 1u);
    EXPECT_TRUE(patrol->SplitRandomKitIntoTwoTypes(0).empty());
}

TEST_F(PatrolTest, AWeightedCountFallsBackWithoutEntriesOrWeightsAndDrawsOnlyWeightedOnes) {
    using Entry = FastPatrolRewardDataSO::RewardWeightEntry;
    // No entries give 1, and entries without any weight give the first one's count, 3. In the
    // third call 5 holds all the weight, which makes the random draw certain.
    EXPECT_EQ(FastPatrolRewardDataSO::GetWeightedRandomCount({}), 1);
    EXPECT_EQ(FastPatrolRewardDataSO::GetWeightedRandomCount({Entry{3, 0}, Entry{5, 0}}), 3);
    EXPECT_EQ(FastPatrolRewardDataSO::GetWeightedRandomCount({Entry{3, 0}, Entry{5, 7}}), 5);
    // A default table already has chip weights, which average 1.8, while an empty list averages 0.
    EXPECT_FLOAT_EQ(FastPatrolRewardDataSO{}.AverageChipCount(), 1.8f);
    EXPECT_FLOAT_EQ(FastPatrolRewardDataSO::Average({}), 0);
}

TEST_F(PatrolTest, LoadTakesAFutureCheckTimeAsNowAndCatchesUpAMissedReset) {
    PatrolSaveDataType record;
    // A check time three hours ahead would make the accrued time negative; loading takes it as
    // now, so accrual starts from zero.
    record.lastPatrolCheckTime = (Now() + TimeSpan::FromHours(3)).ToBinary();
    record.todayFastPatrolCount = 2;
    record.todayAdFastPatrolCount = 4;
    // The last reset lies a day back, so loading clears both fast patrol counters and moves the
    // reset date to today. The chip hours are not daily and keep their 3.
    record.lastDailyResetDate = (Now().Date() - TimeSpan::FromDays(1)).ToBinary();
    record.patrolChipRewardClaimCount = 3;
    patrol->LoadFromSaveData(record);
    EXPECT_EQ(patrol->LastPatrolCheckTime, Now());
    EXPECT_EQ(patrol->PatrolChipRewardClaimCount, 3);
    EXPECT_EQ(patrol->TodayFastPatrolCount, 0);
    EXPECT_EQ(patrol->TodayAdFastPatrolCount, 0);
    EXPECT_EQ(patrol->LastDailyResetDate, Now().Date());
    const PatrolSaveDataType saved = patrol->GetPatrolDataForSave();
    // The saved value reads back to the same tick, so a save and load do not shift the accrual.
    EXPECT_EQ(engine::DateTime::FromBinary(saved.lastPatrolCheckTime).Ticks(), Now().Ticks());
}

TEST_F(PatrolTest, FullPatrolIsAnnouncedOncePerPeriod) {
    EventManager::Subscribe(GameEventType::PatrolRewardAvailable, recorder, &ClaimRecorder::OnAvailable);
    // Nine hours is past the full eight, and the patrol stays full over all three frames, yet it
    // is announced once.
    AccrueFor(TimeSpan::FromHours(9));
    Frames(3);
    EXPECT_EQ(recorder->announced, 1);
    // The claim ends the period, so the next full patrol is announced again; exactly eight hours
    // is enough for it.
    Claim();
    AccrueFor(TimeSpan::FromHours(8));
    Frames(2);
    EXPECT_EQ(recorder->announced, 2);
}

}  // namespace
}  // namespace cb::testing
