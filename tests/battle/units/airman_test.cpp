// The Gale on its real row and templates: winds that hold, pull and hurt on their tick (snake
// segments are hurt and never pulled), that end with their unit, never leave after a forced stop
// and call on Thor of their own side; whirlpools, black holes, the relic's fan and the card rules.
#include "battle/enemies/snake/snake_body.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/units/airman/airman_controller.h"
#include "battle/units/airman/airman_projectile.h"
#include "battle/units/airman/black_hole_effect.h"
#include "battle/units/airman/whirlpool_effect.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/templer/storm_projectile_controller.h"
#include "battle/units/thor/thor_controller.h"
#include "unit_field_fixture.h"

namespace cb::testing {
namespace {

class AirManTest : public UnitFieldTest {
protected:
    AirManController* AirMan() { return Place<AirManController>(EUnitType::AirMan); }

    template <class T>
    T* Take(const char* path) {
        engine::Node* node = PrefabLibrary::Load(path);
        EXPECT_NE(node, nullptr);
        return Get<ObjectPoolManager>().GetPool(node->GetComponent<T>())->Get();
    }
};

TEST_F(AirManTest, AWindHoldsAndPullsWhatItTouchesAndHurtsItOncePerTick) {
    AirManController* airman = AirMan();
    ASSERT_TRUE(airman->HasWindPool());
    airman->BaseCooldown = 1e9f;  // only the wind below acts: the Gale's own would drag the enemy off
    BaseEnemyController* enemy = Walker({0.6f, 2});
    Frames(5);
    AirManProjectile* wind = Take<AirManProjectile>(AirManController::kWindPrefab);
    wind->SetCardEffects({});
    // It stands still at the enemy: the first tick comes one interval after the launch.
    wind->LaunchProjectile({0, 2}, {0, 1}, 100, EUnitRaceType::Nature, EUnitType::AirMan, 0.01f, 5, 0.5f, 1,
                           3, airman, true);
    Seconds(0.3);
    EXPECT_EQ(wind->EnemiesInRange(), 1u);
    EXPECT_EQ(Lost(enemy), 0);
    Seconds(0.3);
    const float oneTick = Lost(enemy);
    EXPECT_GT(oneTick, 0);
    // The pull drew it towards the centre.
    EXPECT_LT(enemy->Position().x, 0.6f);
    Seconds(0.5);
    EXPECT_GT(Lost(enemy), oneTick * 1.5f);
}

// A snake's segment rides its path: a wind hurts it on its ticks and never pulls it.
class CountingSegment : public SnakeBody {
public:
    int pulls = 0, hits = 0;
    void MaintainKnockback(engine::Vec2, float) override { ++pulls; }
    void TakeDamage(float, EUnitRaceType, bool, EUnitType, engine::Vec2) override { ++hits; }
};

TEST_F(AirManTest, AWindHurtsASnakeSegmentButNeverPullsIt) {
    AirManController* airman = AirMan();
    airman->BaseCooldown = 1e9f;  // only the wind below acts
    BaseEnemyController* walker = Walker({0.6f, 2});
    auto* segment = BareEnemy<CountingSegment>({-0.6f, 2}, "Segment");
    Frames(5);
    AirManProjectile* wind = Take<AirManProjectile>(AirManController::kWindPrefab);
    wind->SetCardEffects({});
    wind->LaunchProjectile({0, 2}, {0, 1}, 100, EUnitRaceType::Nature, EUnitType::AirMan, 0.01f, 5, 0.5f, 1,
                           3, airman, true);
    Seconds(1.1);
    EXPECT_EQ(wind->EnemiesInRange(), 2u);
    EXPECT_GT(segment->hits, 0);
    EXPECT_EQ(segment->pulls, 0);
    EXPECT_FLOAT_EQ(segment->Position().x, -0.6f);
    EXPECT_LT(walker->Position().x, 0.6f);
}

// Between duel rounds the units are destroyed while their winds fly on: a wind without its unit ends.
TEST_F(AirManTest, AWindEndsWithItsUnit) {
    AirManController* airman = AirMan();
    BaseEnemyController* enemy = Walker({0, 2});
    Frames(5);
    AirManProjectile* wind = Take<AirManProjectile>(AirManController::kWindPrefab);
    wind->SetCardEffects({});
    wind->LaunchProjectile({0, 2}, {0, 1}, 100, EUnitRaceType::Nature, EUnitType::AirMan, 0.01f, 5, 0.2f, 1,
                           3, airman, true);
    Frames(2);
    airman->GetNode()->Destroy();
    Seconds(1);
    EXPECT_FALSE(wind->IsActive());
    EXPECT_EQ(Lost(enemy), 0);
}

// A forced stop drops the wind pool; an attack still in flight, a delayed wind and the extra
// attacks launch nothing after it.
TEST_F(AirManTest, NothingLeavesAfterAForcedStop) {
    AirManController* airman = AirMan();
    ASSERT_TRUE(Apply(airman, ECardEffectType::AirManAddJetStream, 30));
    ASSERT_TRUE(Apply(airman, ECardEffectType::AirManAddAdditionalAttacks, 2));
    BaseEnemyController* enemy = Walker({0, 3});
    Seconds(0.2);
    airman->ExecuteMainAttack(enemy, false, {});  // a jet stream now, its wind 0.5 s later
    const size_t afterStream = Get<ObjectPoolManager>().ActiveCount();
    airman->ForceStopAllActions();
    EXPECT_FALSE(airman->HasWindPool());
    airman->ExecuteMainAttack(enemy, false, {});
    Seconds(1.5);
    // Only the jet stream launched before the stop is out; no wind followed it.
    EXPECT_LE(Get<ObjectPoolManager>().ActiveCount(), afterStream);
    EXPECT_EQ(Lost(enemy), 0);
}

TEST_F(AirManTest, RelicWindsFanAndBlackHolesRingTheirCentre) {
    EXPECT_FLOAT_EQ(AirManController::CalcRelicSpreadAngle(0, 1), 0);
    EXPECT_FLOAT_EQ(AirManController::CalcRelicSpreadAngle(0, 2), -15);
    EXPECT_FLOAT_EQ(AirManController::CalcRelicSpreadAngle(1, 2), 15);
    EXPECT_FLOAT_EQ(AirManController::CalcRelicSpreadAngle(1, 3), 0);
    EXPECT_TRUE(AirManController::CalculateBlackHolePositions({1, 1}, 0, 2).empty());
    const auto one = AirManController::CalculateBlackHolePositions({1, 1}, 1, 2);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], (engine::Vec2{1, 1}));
    const auto ring = AirManController::CalculateBlackHolePositions({0, 0}, 4, 2);
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_NEAR(ring[0].x, 1.6f, 1e-5f);
    EXPECT_NEAR(ring[1].y, 1.6f, 1e-5f);
}

TEST_F(AirManTest, ABlackHolePullsItsCountThenBlastsOnce) {
    BaseEnemyController* enemy = Walker({0.5f, 3});
    Frames(5);
    BlackHoleEffect* hole = Take<BlackHoleEffect>(AirManController::kBlackHolePrefab);
    hole->GetNode()->SetPosition({0, 3});
    hole->Initialize(50, 1, 0.25f, 0.1f, 4, 2, EUnitRaceType::Nature, EUnitType::AirMan);
    Seconds(0.6);
    EXPECT_FALSE(hole->HasExploded());
    EXPECT_EQ(Lost(enemy), 0);
    Seconds(0.25);
    EXPECT_TRUE(hole->HasExploded());
    EXPECT_EQ(hole->PullCount(), 4);
    EXPECT_GT(Lost(enemy), 0);
    Seconds(0.2);
    EXPECT_FALSE(hole->IsRunning());
}

TEST_F(AirManTest, AWhirlpoolTicksEveryIntervalUntilItsDurationEnds) {
    BaseEnemyController* enemy = Walker({0, 3});
    Frames(5);
    WhirlpoolEffect* whirlpool = Take<WhirlpoolEffect>(AirManController::kWhirlpoolPrefab);
    whirlpool->GetNode()->SetPosition({0, 3});
    whirlpool->Initialize(10, 2, 1, 2, 0.5f, EUnitRaceType::Nature, EUnitType::AirMan);
    Seconds(0.45);
    EXPECT_EQ(Lost(enemy), 0);
    Seconds(2);
    EXPECT_FALSE(whirlpool->IsRunning());
    // Ticks at 0.5, 1.0 and 1.5 s; the frame that reaches 2 s removes it first.
    EXPECT_GE(Lost(enemy), 30);
    EXPECT_LT(Lost(enemy), 40 * 1.5f);
}

// The Gale's mini storms have no Templer: one raised for a duel opponent's Gale chases and
// strikes the enemies of that far half only.
TEST_F(AirManTest, AnOwnerlessMiniStormFightsOnTheHalfItWasRaisedFor) {
    BaseEnemyController* ours = Walker({-1.5f, 4});
    BaseEnemyController* theirs = Walker({1, 4});
    theirs->IsOpponent = true;
    Frames(5);
    StormProjectileController* storm = Take<StormProjectileController>(AirManController::kStormPrefab);
    storm->GetNode()->SetPosition({0, 4});
    storm->SetOwnerlessField(true);
    storm->InitializeAsMiniStorm(5, 3, 2.5f, nullptr, nullptr, EUnitRaceType::Nature);
    Seconds(1.5);
    EXPECT_GT(Lost(theirs), 0);
    EXPECT_EQ(Lost(ours), 0);
}

TEST_F(AirManTest, CardRulesFollowTheCardWiring) {
    AirManController* airman = AirMan();
    // The disrupt card switches on Disruption, not the slow.
    ASSERT_TRUE(Apply(airman, ECardEffectType::AirManAddDisruptDebuff, 1));
    EXPECT_TRUE(airman->IsDisruptDebuffEnabled());
    EXPECT_FALSE(airman->IsSlowDebuffEnabled());
    ASSERT_TRUE(Apply(airman, ECardEffectType::AirManAddSlowDebuff, 20));
    ASSERT_TRUE(Apply(airman, ECardEffectType::AirManAddSlowDebuff, 15));
    EXPECT_FLOAT_EQ(airman->SlowDebuffPercentage(), 35);
    // The whirlpool card resets the duration; its duration card takes a fraction as it stands.
    ASSERT_TRUE(Apply(airman, ECardEffectType::AirManIncreaseWhirlpoolDuration, 0.5f));
    ASSERT_TRUE(Apply(airman, ECardEffectType::AirManCreateWhirlpoolOnExpire, 0.3f));
    EXPECT_FLOAT_EQ(airman->WhirlpoolDuration(), 5);
    ASSERT_TRUE(Apply(airman, ECardEffectType::AirManIncreaseWhirlpoolDuration, 0.5f));
    EXPECT_FLOAT_EQ(airman->WhirlpoolDuration(), 7.5f);
    // The speed card never takes the wind below 0.75.
    ASSERT_TRUE(Apply(airman, ECardEffectType::AirManIncreaseDistance, 95));
    EXPECT_FLOAT_EQ(airman->ProjectileSpeed(), 0.75f);
    // The cooldown kind is accepted and changes nothing.
    const float cooldown = airman->BaseCooldown;
    EXPECT_TRUE(Apply(airman, ECardEffectType::CommonDecreaseCooltime, 30));
    EXPECT_FLOAT_EQ(airman->BaseCooldown, cooldown);
}

// The winds' wrath lightning comes from Thor of the Gale's own side: a duel opponent's Gale
// never calls on the player's Thor.
class AirManBesideThorTest : public UnitFieldTest {
protected:
    AirManBesideThorTest() : UnitFieldTest(true) {
        Get<UnitSpawnManager>().InitializeAsync().Forget();
        Seconds(0.5);
    }
    UnitController* Slot(EUnitType type, int32_t slot) {
        engine::Task<engine::Ref<UnitController>> task = Get<UnitSpawnManager>().SpawnUnitAsync(type, slot);
        Seconds(0.5);
        EXPECT_TRUE(task.IsDone());
        return task.IsDone() ? task.Result().Get() : nullptr;
    }
};

TEST_F(AirManBesideThorTest, WrathLightningComesFromThorOfTheSkyhooksOwnSide) {
    auto* thor = dynamic_cast<ThorController*>(Slot(EUnitType::Thor, 0));
    auto* airman = dynamic_cast<AirManController*>(Slot(EUnitType::AirMan, 4));
    ASSERT_NE(thor, nullptr);
    ASSERT_NE(airman, nullptr);
    // Neither attacks on its own here: only a called bolt can hurt the walker.
    thor->BaseCooldown = airman->BaseCooldown = 1e9f;
    if (MarineController* hero = Get<UnitSpawnManager>().CenterMarine()) hero->BaseCooldown = 1e9f;
    BaseEnemyController* enemy = Walker({0, 4});
    Frames(5);
    airman->IsOpponent = true;
    airman->CreateWrathLightningAtPosition({0, 4});
    Seconds(1);
    EXPECT_EQ(Lost(enemy), 0);
    airman->IsOpponent = false;
    airman->CreateWrathLightningAtPosition({0, 4});
    Seconds(1);
    EXPECT_GT(Lost(enemy), 0);
}

}  // namespace
}  // namespace cb::testing
