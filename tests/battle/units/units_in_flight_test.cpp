// Storms, winds, jet streams, stars and strike chains in flight when their units go (a duel round
// ends) or the battle sweeps its pooled objects (the battle ends): nothing crashes, and nothing
// strikes once the sweep is done.
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/units/airman/airman_controller.h"
#include "battle/units/drfrost/drfrost_controller.h"
#include "battle/units/marauder/marauder_controller.h"
#include "battle/units/ninja/ninja_controller.h"
#include "battle/units/templer/templer_controller.h"
#include "battle/units/turret/turret_controller.h"
#include "unit_field_fixture.h"

namespace cb::testing {
namespace {

class UnitsInFlightTest : public UnitFieldTest {
protected:
    // Six enemies too hardy to die, in a row across the field and staggered in height.
    std::vector<BaseEnemyController*> HardyRow() {
        std::vector<BaseEnemyController*> enemies;
        for (int i = 0; i < 6; ++i)
            enemies.push_back(
                Walker({-2.5f + static_cast<float>(i), 0.5f * static_cast<float>(i % 3)}, 1e6f));
        return enemies;
    }

    // A duel round ends: every unit stops and goes, with its work in flight. Then the battle ends:
    // what is still out goes back to its pool, and nothing strikes after that for `watchSeconds`.
    void ExpectNothingStrikesOnceTheUnitsGoAndThePoolsAreSwept(
        const std::vector<UnitController*>& units, const std::vector<BaseEnemyController*>& enemies,
        double watchSeconds) {
        for (UnitController* unit : units) {
            unit->ForceStopAllActions();
            unit->GetNode()->Destroy();
        }
        Seconds(1.5);
        Get<ObjectPoolManager>().ReturnAllActiveProjectiles();
        Frames(2);
        std::vector<float> health;
        for (BaseEnemyController* enemy : enemies) health.push_back(enemy->CurrentHealth);
        Seconds(watchSeconds);
        for (size_t i = 0; i < enemies.size(); ++i)
            EXPECT_FLOAT_EQ(enemies[i]->CurrentHealth, health[i]) << i;
    }
};

TEST_F(UnitsInFlightTest, UnitsGoingMidFlightLeaveNothingThatStrikesAfterTheSweep) {
    auto* templer = Place<TemplerController>(EUnitType::Templer, {-1, -5});
    auto* airman = Place<AirManController>(EUnitType::AirMan, {0, -5});
    auto* ninja = Place<NinjaController>(EUnitType::Ninja, {1, -5});
    ASSERT_TRUE(Apply(airman, ECardEffectType::AirManAddJetStream, 30));
    ASSERT_TRUE(Apply(airman, ECardEffectType::AirManCreateWhirlpoolOnExpire, 0.25f));
    ASSERT_TRUE(Apply(templer, ECardEffectType::TemplerAddStormPhantom, 1));
    ASSERT_TRUE(Apply(ninja, ECardEffectType::NinjaThrowShurikenAfterAttack, 1));
    ASSERT_TRUE(Apply(ninja, ECardEffectType::NinjaShurikenSplitChance, 100));
    const std::vector<BaseEnemyController*> enemies = HardyRow();
    Frames(10);
    ninja->AttackTarget(enemies[3]);
    airman->ExecuteMainAttack(enemies[2], false, {});
    // The Templer's cycle launches its storm on its own once its cooldown is nearly over.
    Seconds(templer->BaseCooldown + 0.3);
    ASSERT_GT(Get<ObjectPoolManager>().ActiveCount(), 0u);
    ExpectNothingStrikesOnceTheUnitsGoAndThePoolsAreSwept({templer, airman, ninja}, enemies, 3);
}

// Missiles with their burning ground, frozen bands with their drones, shells with their delayed
// blasts and lightning mines: the same when their units go.
TEST_F(UnitsInFlightTest, MissilesBandsAndShellsStopStrikingOnceTheirUnitsAreGone) {
    auto* turret = Place<TurretController>(EUnitType::Turret, {-1, -5});
    auto* frost = Place<DrFrostController>(EUnitType::DrFrost, {0, -5});
    auto* marauder = Place<MarauderController>(EUnitType::Marauder, {1, -5});
    ASSERT_TRUE(Apply(turret, ECardEffectType::TurretAddSmallMissile, 3));
    ASSERT_TRUE(Apply(turret, ECardEffectType::TurretAddBurnAfterExplosion, 5));
    ASSERT_TRUE(Apply(frost, ECardEffectType::DrFrostIncreaseBlizzardDuration, 200));
    ASSERT_TRUE(Apply(marauder, ECardEffectType::MarauderDelayedExplosionOnHit, 1));
    ASSERT_TRUE(Apply(marauder, ECardEffectType::MarauderAddFloatingLightning, 3));
    const std::vector<BaseEnemyController*> enemies = HardyRow();
    Frames(10);
    turret->LaunchMissiles(enemies[1], false);
    frost->LaunchBlizzard(enemies[3], false);
    marauder->StartBurstFire(UnitController::EnemyRef(enemies[4])).Forget();
    Seconds(1.2);
    ASSERT_GT(Get<ObjectPoolManager>().ActiveCount(), 0u);
    ExpectNothingStrikesOnceTheUnitsGoAndThePoolsAreSwept({turret, frost, marauder}, enemies, 4);
}

}  // namespace
}  // namespace cb::testing
