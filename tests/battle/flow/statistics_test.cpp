// The battle's records: kills by kind, the perfect clear, the minutes survived and the damage per
// second of units placed late.
#include <gtest/gtest.h>

#include "flow_fixture.h"

namespace cb {
namespace {

using testing::FlowTest;

// The tests drive the game's own statistics manager through events, direct records and stage
// starts; only the damage per second test works on bare UnitDamageStats values.
class StatisticsTest : public FlowTest {
protected:
    GameStatisticsManager& Stats() { return Get<GameStatisticsManager>(); }
    // The event carries the health left as well as the damage, and nothing here derives one from
    // the other, so callers pass numbers that agree: 5 off 100 leaves 95.
    void Health(float damage, float current, float maximum) {
        BaseDamageEventData hit;
        hit.Damage = damage;
        hit.CurrentHealth = current;
        hit.MaxHealth = maximum;
        EventManager::Dispatch(GameEventType::BaseDamaged, hit);
    }
};

TEST_F(StatisticsTest, AHealBackToFullMakesTheClearPerfectAgain) {
    StartStage();
    EXPECT_TRUE(Stats().IsPerfectClear());
    Health(5, 95, 100);
    EXPECT_FALSE(Stats().IsPerfectClear());
    BaseHealEventData heal;
    heal.HealAmount = 5;
    heal.CurrentHealth = 100;
    heal.MaxHealth = 100;
    EventManager::Dispatch(GameEventType::BaseHealed, heal);
    // Perfection follows the health at this moment, not whether a hit ever landed: 95 of 100 loses
    // it, 100 of 100 brings it back.
    EXPECT_TRUE(Stats().IsPerfectClear());
    EXPECT_FLOAT_EQ(Stats().BaseHealthPercentage(), 100);
}

TEST_F(StatisticsTest, AMinuteSurvivedIsAnnouncedOnce) {
    int minutes = 0;
    struct Counter : engine::Component {
        int* minutes = nullptr;
        // Adding the event's value, rather than storing it, makes a repeated announcement visible:
        // minute 1 sent twice would give 2.
        void On(const SurviveMinutesEventData& d) { *minutes += d.MinutesSurvived; }
    };
    auto* counter = engine::Node::Create("Counter")->AddComponent<Counter>();
    counter->minutes = &minutes;
    EventManager::Subscribe<SurviveMinutesEventData>(GameEventType::SurviveMinutes, counter, &Counter::On);
    StartStage();
    Seconds(59.5);
    EXPECT_EQ(minutes, 0);
    // The clock goes from 59.5 to 60.5 seconds, so it crosses the minute once, with half a second
    // to spare on either side.
    Seconds(1);
    EXPECT_EQ(minutes, 1);
    // The counter points at this function's local variable, so it must stop listening before the
    // function returns.
    EventManager::Unsubscribe<SurviveMinutesEventData>(GameEventType::SurviveMinutes, counter, &Counter::On);
}

TEST_F(StatisticsTest, AUnitPlacedLateIsMeasuredFromItsPlacing) {
    UnitDamageStats late;
    late.UnitType = EUnitType::Turret;
    late.SetSpawnTime(30);
    late.AddDamage(600);
    late.CalculateDPS(90);
    // 600 damage over the 90 - 30 = 60 seconds on the field; over the whole battle it would be
    // about 6.67.
    EXPECT_FLOAT_EQ(late.DamagePerSecond, 10);
    UnitDamageStats hero;
    hero.UnitType = EUnitType::Marine;
    hero.AddDamage(900);
    hero.CalculateDPS(90);
    // With no spawn time set, all 90 seconds count: 900 / 90.
    EXPECT_FLOAT_EQ(hero.DamagePerSecond, 10);
    UnitDamageStats justPlaced;
    justPlaced.UnitType = EUnitType::Archon;
    justPlaced.SetSpawnTime(90);
    justPlaced.AddDamage(1);
    justPlaced.CalculateDPS(90);
    EXPECT_FLOAT_EQ(justPlaced.DamagePerSecond, 10);  // divided by 0.1, not by 0
}

TEST_F(StatisticsTest, TheResultCarriesTheBattleAndRewardsOnlyForAClear) {
    StartStage();
    Stats().RecordUnitDamage(EUnitType::Marine, 120);
    GameResultData cleared = Stats().CreateGameResultData(true);
    EXPECT_EQ(cleared.StageID, 2001);
    ASSERT_TRUE(cleared.Rewards);
    EXPECT_TRUE(cleared.Rewards->IsPerfect);
    EXPECT_EQ(cleared.Rewards->Gold, 0);
    EXPECT_FLOAT_EQ(cleared.UnitStats.at(EUnitType::Marine)->TotalDamage, 120);
    // The same battle gives no rewards once the argument is false.
    EXPECT_FALSE(Stats().CreateGameResultData(false).Rewards);
    EXPECT_FALSE(Stats().HasNoUnitsForClear());
}

// Each stage start empties the records: a hit after it opens a record of its own, which the
// result and the unit map both hold, and the damage before it is not in it.
TEST_F(StatisticsTest, AStageStartOpensNewRecordsForTheHitsThatFollow) {
    StartStage();
    Stats().RecordUnitDamage(EUnitType::Archon, 50);
    Stats().RecordUnitDamage(EUnitType::Archon, 25);
    // Holding a shared pointer keeps the first stage's record alive after the map is emptied, so
    // it can still be read below.
    const std::shared_ptr<UnitDamageStats> before = Stats().UnitDamageStatsMap().at(EUnitType::Archon);
    StartStage();
    Stats().RecordUnitDamage(EUnitType::Archon, 7);
    Stats().RecordUnitDamage(EUnitType::Marine, 3);
    const GameResultData result = Stats().CreateGameResultData(true);
    ASSERT_TRUE(result.UnitStats.Contains(EUnitType::Archon));
    const auto& archon = *result.UnitStats.at(EUnitType::Archon);
    // Had the old record been carried on, this would be 50 + 25 + 7 = 82, with three attacks.
    EXPECT_FLOAT_EQ(archon.TotalDamage, 7);
    EXPECT_EQ(archon.AttackCount, 1);
    EXPECT_FLOAT_EQ(before->TotalDamage, 75);  // the last stage's record is left as it was
    EXPECT_EQ(before->AttackCount, 2);
    EXPECT_FLOAT_EQ(Stats().UnitDamageStatsMap().at(EUnitType::Marine)->TotalDamage, 3);
}

}  // namespace
}  // namespace cb
