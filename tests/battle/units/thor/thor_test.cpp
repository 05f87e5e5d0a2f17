// Thor's attack: the throw along the hero's aim, the spin and the hammer's way back to its pool,
// the cooldown that restarts at the end, stopping in mid-throw, and the card hooks.
#include "battle/units/effects/card_effect_processor.h"
#include "thor_fixture.h"

namespace cb::testing {
namespace {

class ThorAttackTest : public ThorTest {};

// The hammer goes up the hero's aim (not at the target), strikes the enemy it meets, spins there
// for the attack duration and then is back in its pool; the cooldown counts from the end.
TEST_F(ThorAttackTest, TheHammerFliesAlongTheAimStrikesSpinsAndReturns) {
    ThorController* thor = MakeThor();
    MarineController::CurrentMarineGunDirection = {1, 1};
    BaseEnemyController* onAim = MakeEnemy({3, -2.8f});
    BaseEnemyController* target = MakeEnemy({-2, 1});
    ThorTestAccess::Attack(thor, target);
    ASSERT_TRUE(thor->IsAttacking());
    engine::Ref<HammerProjectile> hammer(thor->CurrentHammer());
    ASSERT_TRUE(hammer);
    ASSERT_TRUE(RunUntil([&] { return hammer->CurrentState() == EHammerState::Exploding; }, 2));
    EXPECT_NEAR(hammer->GetNode()->Position().x, hammer->GetNode()->Position().y + 5.8f, 0.05f);
    EXPECT_LT(onAim->CurrentHealth, 100000);
    EXPECT_EQ(target->CurrentHealth, 100000);

    const double struck = engine::Time::GameTime();
    ASSERT_TRUE(RunUntil([&] { return !thor->IsAttacking(); }, 4));
    EXPECT_NEAR(engine::Time::GameTime() - struck, 1.5, 0.1);  // the row's attack duration
    EXPECT_TRUE(hammer->IsReturnedToPool());
    EXPECT_EQ(hammer->CurrentState(), EHammerState::Idle);
    EXPECT_EQ(thor->CurrentHammer(), nullptr);
    EXPECT_NEAR(thor->LastAttackTime(), engine::Time::GameTime(), 0.05);
}

// A hammer that touches nothing flies its whole 5 s, far past the field's top: no edge, wall or
// range ends it sooner. An enemy that walks under it then must not cut the spin short: the throw
// still ends with the hammer back in its pool and Thor free again.
TEST_F(ThorAttackTest, ATouchDuringTheSpinLeavesTheSpinWhole) {
    ThorController* thor = MakeThor();
    BaseEnemyController* target = MakeEnemy({3, 0});
    ThorTestAccess::SpinSeconds(thor) = 2;
    const double thrown = engine::Time::GameTime();
    ThorTestAccess::Attack(thor, target);
    engine::Ref<HammerProjectile> hammer(thor->CurrentHammer());
    ASSERT_TRUE(RunUntil([&] { return hammer->CurrentState() == EHammerState::Exploding; }, 6));
    EXPECT_NEAR(engine::Time::GameTime() - thrown, HammerProjectile::kMaxFlightSeconds, 0.1);
    // 15 units a second up the aim from Thor's place, 5.8 below the field's middle.
    EXPECT_NEAR(hammer->GetNode()->Position().y, -5.8f + 75, 0.5f);
    EXPECT_FALSE(ThorTestAccess::InFlight(hammer.Get()));
    const double spinStart = engine::Time::GameTime();
    BaseEnemyController* walker = MakeEnemy(hammer->GetNode()->Position());
    Seconds(0.5);
    EXPECT_LT(walker->CurrentHealth, 100000);
    EXPECT_EQ(hammer->CurrentState(), EHammerState::Exploding);
    ASSERT_TRUE(RunUntil([&] { return !thor->IsAttacking(); }, 3));
    EXPECT_NEAR(engine::Time::GameTime() - spinStart, 2, 0.1);
    EXPECT_TRUE(hammer->IsReturnedToPool());
}

// A stop ends the running attack there and then: its hammer goes back, and nothing of it touches
// an attack started after the stop.
TEST_F(ThorAttackTest, AForceStopEndsTheThrowAndSparesTheNextAttack) {
    ThorController* thor = MakeThor();
    BaseEnemyController* target = MakeEnemy({0, 0});
    ThorTestAccess::SpinSeconds(thor) = 3;
    ThorTestAccess::Attack(thor, target);
    engine::Ref<HammerProjectile> first(thor->CurrentHammer());
    ASSERT_TRUE(RunUntil([&] { return first->CurrentState() == EHammerState::Exploding; }, 2));
    thor->ForceStopAllActions();
    EXPECT_FALSE(thor->IsAttacking());
    EXPECT_TRUE(first->IsReturnedToPool());
    // The next attack may begin before the stopped one's task would have resumed.
    ThorTestAccess::AttackNow(thor, target);
    ASSERT_TRUE(thor->IsAttacking());
    Seconds(3.0);  // past the end the stopped throw would have had
    EXPECT_TRUE(thor->IsAttacking());
    EXPECT_NE(thor->CurrentHammer(), nullptr);
}

TEST_F(ThorAttackTest, CardHooksStackOrOverwriteAsTheirCardsSay) {
    ThorController* thor = MakeThor();
    ICardEffectProcessor* processor = CardEffectProcessorFactory::GetProcessor(EUnitType::Thor);
    ASSERT_NE(processor, nullptr);
    auto apply = [&](ECardEffectType type, float value) {
        return Apply(thor, type, value, ECardType::Spawn, 0);
    };
    const float radius = ThorTestAccess::AttackRadius(thor);
    EXPECT_TRUE(apply(ECardEffectType::ThorIncreaseAttackRadius, 20));
    EXPECT_TRUE(apply(ECardEffectType::ThorIncreaseAttackRadius, 20));
    EXPECT_NEAR(ThorTestAccess::AttackRadius(thor) - radius, 0.4f, 1e-5f);
    apply(ECardEffectType::ThorCreateLightningFieldAfterExplosion, 3);
    apply(ECardEffectType::ThorCreateLightningFieldAfterExplosion, 5);
    apply(ECardEffectType::ThorIncreaseLightningFieldDuration, 2);
    apply(ECardEffectType::ThorIncreaseLightningFieldDuration, 2);
    EXPECT_FLOAT_EQ(ThorTestAccess::FieldDuration(thor), 9);
    apply(ECardEffectType::ThorSameTargetStackDamage, 150);
    EXPECT_FLOAT_EQ(ThorTestAccess::StackStep(thor), 0.25f);
    EXPECT_FLOAT_EQ(ThorTestAccess::StackCap(thor), 1.5f);
    apply(ECardEffectType::CommonDecreaseCooltime, 30);
    apply(ECardEffectType::ThorIncreaseCooldownAcceleration, 20);
    EXPECT_FLOAT_EQ(ThorTestAccess::CooldownAcceleration(thor), 1.5f);
    EXPECT_FALSE(apply(ECardEffectType::CommonIncreaseCooltime, 50));
    EXPECT_FLOAT_EQ(ThorTestAccess::CooldownAcceleration(thor), 1.5f);
    apply(ECardEffectType::ThorIncreaseHammerBounceCount, 1.9f);
    EXPECT_EQ(ThorTestAccess::Bounces(thor), 1);
    EXPECT_FALSE(apply(ECardEffectType::TurretIncreaseMissileCount, 1));
    thor->CurrentState = EUnitState::Dead;
    EXPECT_FALSE(apply(ECardEffectType::CommonIncreaseDamage, 10));
}

// The relic's rows of ranks 0, 5 and 10 each switch on their effect; other ranks change nothing.
TEST_F(ThorAttackTest, RelicRanksApplyTheirEffects) {
    ThorController* thor = MakeThor();
    const float multiplier = ThorTestAccess::DamageMultiplier(thor);
    ThorTestAccess::Relic(thor, 0, 20, 150);
    ThorTestAccess::Relic(thor, 3, 99, 99);
    ThorTestAccess::Relic(thor, 5, 1.5f, 0);
    ThorTestAccess::Relic(thor, 10, 3.9f, 50);
    EXPECT_NEAR(ThorTestAccess::DamageMultiplier(thor) - multiplier, 0.2f, 1e-5f);
    EXPECT_TRUE(thor->RelicHammerBuffEnabled());
    EXPECT_FLOAT_EQ(thor->RelicHammerExplosionDamage(), 150);
    EXPECT_FLOAT_EQ(ThorTestAccess::ExtraDuration(thor), 1.5f);
    EXPECT_EQ(ThorTestAccess::SplitCount(thor), 3);
    EXPECT_FLOAT_EQ(ThorTestAccess::SplitRatio(thor), 50);
}

// The blast where the hammer ended hits the enemies of Thor's side within the damage radius.
TEST_F(ThorAttackTest, TheRelicBlastHitsOnlyThorsSide) {
    ThorController* thor = MakeThor();
    ThorTestAccess::Relic(thor, 0, 0, 100);
    BaseEnemyController* near = MakeEnemy({0, 0.5f});
    BaseEnemyController* far = MakeEnemy({0, 3});
    BaseEnemyController* other = MakeEnemy({0.3f, 0});
    other->IsOpponent = true;
    thor->OnRelicHammerExplosion({0, 0}).Forget();
    Seconds(0.2);
    EXPECT_LT(near->CurrentHealth, 100000);
    EXPECT_EQ(far->CurrentHealth, 100000);
    EXPECT_EQ(other->CurrentHealth, 100000);
}

}  // namespace
}  // namespace cb::testing
