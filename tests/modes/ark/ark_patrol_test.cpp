// The Ark patrol over the packed rows (Ark gold 100 an hour plus 20 every 5 stages, Ark gems 2 plus
// 1 every 10; a fast patrol pays gold, gems and a rare key), the real wallet and a server clock the
// tests move.
#include <gtest/gtest.h>

#include "modes/ark/ark_fixture.h"
#include "modes/ark/ark_patrol_service.h"

namespace cb::testing {
namespace {

using engine::DateTime;
using engine::TimeSpan;

// Follows patrol pay from the stored times and the highest cleared stage to the wallets.
// Accumulated pay counts whole hours since the patrol timer, up to a cap, and a claim moves that
// timer; fast patrols spend charges that return on a timer of their own. Both need
// InitializePatrolTimer first and pay nothing until a stage is cleared. Times are offsets from
// this season start.
const DateTime kSeasonStart = DateTime::Make(2025, 1, 3, 0, 0, 0, engine::DateTimeKind::Utc);

class ArkPatrolTest : public ArkFixture {
protected:
    ArkPatrolTest() : ArkFixture("ark-patrol") {
        At(TimeSpan());
        StartArk();
        // Links is filled by position, so these entries must stay in the order of its fields; the
        // last one is left empty.
        service = std::make_unique<ArkPatrolService>(
            ArkPatrolService::Links{[this] { return ark->MutableSaveData(); },
                                    [] {},
                                    [this] { return clock; },
                                    [this] { return wallet; },
                                    [this] { return ark.Get(); },
                                    {}});
    }
    // Offsets count from the season start and do not add up: At(30 h) followed by At(32 h) moves
    // the clock two hours.
    void At(TimeSpan sinceStart) { clock->ApplyServerTime(kSeasonStart + sinceStart); }

    std::unique_ptr<ArkPatrolService> service;
};

TEST(ArkPatrolRows, APayGrowsAStepEveryIntervalOfStages) {
    ArkPatrolDataSO row;
    row.baseAmount = 10, row.increaseAmount = 5, row.stageIncreaseInterval = 10;
    // The bonus is (stage - 1) / interval in whole steps, times the increase: stage 20 gives 19 /
    // 10 = 1 step, or 5, and stage 21 gives 2 steps, or 10. The base amount is not part of it.
    const std::pair<int32_t, int32_t> cases[] = {{1, 0}, {10, 0}, {11, 5}, {20, 5}, {21, 10}};
    for (const auto& [stage, bonus] : cases)
        EXPECT_EQ(ArkPatrolService::GetStageBonus(row, stage), bonus) << stage;
    // An interval of 0 means no growth, and must not become a division by zero.
    row.stageIncreaseInterval = 0;
    EXPECT_EQ(ArkPatrolService::GetStageBonus(row, 21), 0);
}

TEST_F(ArkPatrolTest, WholeHoursArePaidAndThePartOfTheRunningOneCarriesOver) {
    service->InitializePatrolTimer(kSeasonStart);
    At(TimeSpan::FromMinutes(160));
    EXPECT_TRUE(service->CalculateAccumulatedRewards().empty()) << "no stage cleared yet";
    EXPECT_TRUE(service->CalculateHourlyRewards().empty());
    Record().maxClearedStage = 6;  // one step of gold: 120 an hour; gems 2
    const ArkPatrolService::Rewards hourly = service->CalculateHourlyRewards();
    ASSERT_EQ(hourly.size(), 2u);
    EXPECT_EQ(hourly.At(0).first, ECurrencyType::ArkGold);
    EXPECT_EQ(hourly.At(0).second, 120);
    EXPECT_EQ(hourly.At(1).second, 2);
    const ArkPatrolService::Rewards paid = service->ClaimAccumulatedRewards();
    // 160 minutes hold two whole hours, so gold pays 2 x 120. The timer advances by those two
    // hours only, which leaves 40 minutes.
    EXPECT_EQ(paid.GetOr(ECurrencyType::ArkGold, 0), 240);
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkGold), 240);
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkGem), 4);
    EXPECT_EQ(service->GetAccumulatedTime(), TimeSpan::FromMinutes(40));
    EXPECT_TRUE(service->ClaimAccumulatedRewards().empty()) << "under an hour";

    // With the 40 minutes carried over, 11 h 40 min have run. The cap pays 8 hours, and the claim
    // drops the other 3 h 40 min instead of carrying them.
    At(TimeSpan::FromMinutes(160) + TimeSpan::FromHours(11));
    EXPECT_EQ(service->GetAccumulatedTime(), TimeSpan::FromHours(8)) << "capped";
    EXPECT_EQ(service->ClaimAccumulatedRewards().GetOr(ECurrencyType::ArkGold, 0), 8 * 120);
    EXPECT_EQ(service->GetAccumulatedTime(), TimeSpan()) << "the time beyond the cap is lost";
}

TEST_F(ArkPatrolTest, ChargesComeBackEverySixHoursUpToFour) {
    At(TimeSpan::FromHours(30));
    service->InitializePatrolTimer(kSeasonStart);
    EXPECT_EQ(service->GetRemainingFastPatrolCharges(), 4) << "a season entered late starts full";
    EXPECT_EQ(service->GetAccumulatedTime(), TimeSpan::FromHours(8));
    EXPECT_EQ(service->GetTimeUntilNextCharge(), TimeSpan());
    // A refused patrol must not cost a charge, hence the second count.
    EXPECT_FALSE(service->ExecuteFastPatrol(false).first) << "no stage cleared";
    EXPECT_EQ(service->GetRemainingFastPatrolCharges(), 4);

    Record().maxClearedStage = 1;
    auto [done, rewards] = service->ExecuteFastPatrol(true);
    ASSERT_TRUE(done);
    // Stage 1 has no bonus step, so 500 equals five hours at the base 100.
    EXPECT_EQ(rewards.GetOr(ECurrencyType::ArkGold, 0), 500);
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkRareGachaKey), 1);
    EXPECT_EQ(service->GetRemainingFastPatrolCharges(), 3);
    EXPECT_EQ(service->GetTimeUntilNextCharge(), TimeSpan::FromHours(6))
        << "a full store starts its period now";
    At(TimeSpan::FromHours(32));
    ASSERT_TRUE(service->ExecuteFastPatrol(false).first);
    EXPECT_EQ(service->GetTimeUntilNextCharge(), TimeSpan::FromHours(4)) << "a running period is left alone";

    // The period began at hour 30, so charges return at hours 36 and 42, bringing 2 back to 4. The
    // stored time moves to 42, not to the current hour 43, so the hour already run is kept.
    At(TimeSpan::FromHours(30 + 13));
    EXPECT_EQ(service->GetRemainingFastPatrolCharges(), 4) << "two periods passed, two come back";
    EXPECT_EQ(DateTime::FromBinary(Record().lastFastPatrolChargeTime),
              kSeasonStart + TimeSpan::FromHours(42));
}

}  // namespace
}  // namespace cb::testing
