// Thor's charge and throw, which only a direct call starts: the wind-up with its bolts, the throw
// that bounces on and paralyses, the cooldown at its end, a stop in mid-charge, and the partners
// whose attacks Thor's cards borrow (the Dragoon's refraction lasers, the Archon's rupture line).
#include "battle/units/archon/archon_controller.h"
#include "battle/units/dragoon/dragoon_controller.h"
#include "thor_fixture.h"

namespace cb::testing {
namespace {

class ThorChargeTest : public ThorTest {};

TEST_F(ThorChargeTest, AChargeSendsBoltsThenTheThrowBouncesParalysesAndEndsTheAttack) {
    ThorController* thor = MakeThor({0, -5.8f}, true);
    BaseEnemyController* onAim = MakeEnemy({0, 0});
    BaseEnemyController* beside = MakeEnemy({1.5f, 0.5f});
    BaseEnemyController* nearThor = MakeEnemy({2, -4.5f});
    thor->AddHammerBounceCount(1);
    thor->IncreaseExplosionRadiusAndEnableParalysis(0);
    thor->EnableWrathLightningWhileCharging(true, 3);
    ThorTestAccess::SpinSeconds(thor) = 0.5f;

    thor->StartCharging(engine::Ref<BaseEnemyController>(onAim)).Forget();
    EXPECT_TRUE(thor->IsCharging());
    ThorTestAccess::AttackNow(thor, onAim);
    EXPECT_FALSE(thor->IsAttacking()) << "no spinning throw while a charge runs";
    ASSERT_TRUE(RunUntil([&] { return !thor->IsCharging(); }, 2));
    EXPECT_LT(nearThor->CurrentHealth, 100000) << "bolts from Thor while it charges";
    EXPECT_EQ(onAim->CurrentHealth, 100000);

    EXPECT_TRUE(RunUntil([&] { return onAim->HasDebuff(EDebuffType::Paralysis); }, 2));
    EXPECT_TRUE(RunUntil([&] { return beside->HasDebuff(EDebuffType::Paralysis); }, 1))
        << "the bounce strikes the next enemy";
    ASSERT_TRUE(RunUntil([&] { return !thor->IsAttacking(); }, 3));
    EXPECT_NEAR(thor->LastAttackTime(), engine::Time::GameTime(), 0.05);
    EXPECT_EQ(thor->CurrentHammer(), nullptr);
}

TEST_F(ThorChargeTest, AStopInMidChargeThrowsNothing) {
    ThorController* thor = MakeThor({0, -5.8f}, true);
    BaseEnemyController* target = MakeEnemy({0, 0});
    const float stamp = thor->LastAttackTime();
    thor->StartCharging(engine::Ref<BaseEnemyController>(target)).Forget();
    Seconds(0.8);
    thor->ForceStopAllActions();
    EXPECT_FALSE(thor->IsCharging());
    thor->CurrentState = EUnitState::Moving;  // the stop left it idle: hold its own fire again
    Seconds(2.5);
    EXPECT_FALSE(thor->IsAttacking());
    EXPECT_EQ(target->CurrentHealth, 100000);
    EXPECT_EQ(thor->LastAttackTime(), stamp);
}

// Placed in the slots beside Thor, the partners lend their attacks to Thor's cards.
class ThorPartnersTest : public ThorTest {
protected:
    ThorPartnersTest() : ThorTest(true) {
        Get<UnitSpawnManager>().InitializeAsync().Forget();
        Seconds(0.5);
        if (MarineController* hero = Get<UnitSpawnManager>().CenterMarine())
            hero->CurrentState = EUnitState::Dead;  // the hero holds its fire too
    }
    template <class T>
    T* Place(EUnitType type) {
        engine::Task<engine::Ref<UnitController>> task = Get<UnitSpawnManager>().SpawnUnitAsync(type);
        Seconds(0.5);
        EXPECT_TRUE(task.IsDone());
        T* unit = task.IsDone() ? dynamic_cast<T*>(task.Result().Get()) : nullptr;
        EXPECT_NE(unit, nullptr);
        if (unit) unit->CurrentState = EUnitState::Moving;  // holds its own fire
        return unit;
    }
};

TEST_F(ThorPartnersTest, ChargingKeepsRefractionLasersOfThePlacedDragoonOnTheNearestEnemies) {
    auto* thor = Place<ThorController>(EUnitType::Thor);
    auto* dragoon = Place<DragoonController>(EUnitType::Dragoon);
    ASSERT_TRUE(thor && dragoon);
    const engine::Vec2 at = thor->GetNode()->Position();
    BaseEnemyController* first = MakeEnemy(at + engine::Vec2{0.5f, 2});
    BaseEnemyController* second = MakeEnemy(at + engine::Vec2{-0.5f, 2.5f});
    BaseEnemyController* far = MakeEnemy(at + engine::Vec2{0, 6});
    thor->EnableRefractionLaserWhileCharging(true, 2);
    thor->StartCharging(engine::Ref<BaseEnemyController>(far)).Forget();
    Seconds(1.0);
    const engine::Vec2 start = ThorTestAccess::RefractionStart(thor);
    // Top-ups that start while the opening still makes its lasers may add one more.
    EXPECT_GE(dragoon->GetRefractionLaserCountByStartPos(start), 2);
    Seconds(0.5);
    EXPECT_LT(first->CurrentHealth, 100000);
    EXPECT_LT(second->CurrentHealth, 100000);
    ASSERT_TRUE(RunUntil([&] { return !thor->IsCharging(); }, 1));
    EXPECT_EQ(dragoon->GetRefractionLaserCountByStartPos(start), 0) << "the charge's lasers go with it";
}

TEST_F(ThorPartnersTest, RuptureOnHitUsesTheArchonOfThorsSide) {
    auto* thor = Place<ThorController>(EUnitType::Thor);
    ASSERT_TRUE(thor);
    BaseEnemyController* enemy = MakeEnemy(thor->GetNode()->Position() + engine::Vec2{0, 3});
    thor->EnableRuptureLaserOnHit(true, 100);
    thor->CreateRuptureLaserAtPosition(enemy->Position());
    Seconds(0.5);
    EXPECT_EQ(enemy->CurrentHealth, 100000) << "no Archon placed: nothing";
    ASSERT_TRUE(Place<ArchonController>(EUnitType::Archon));
    thor->CreateRuptureLaserAtPosition(enemy->Position());
    Seconds(0.5);
    EXPECT_LT(enemy->CurrentHealth, 100000);
}

}  // namespace
}  // namespace cb::testing
