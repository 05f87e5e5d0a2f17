// The Carrier's attack cycle: the swarm leaves, fights and comes home, and only then does the
// cooldown start; the launch count, the stages of a launch, the clock's adjustments, the drone-kill
// chip, the relic drones and the card effects.
#include <cmath>

#include "battle/flow/pools/object_pool_manager.h"
#include "battle/units/carrier/pulse_projectile.h"
#include "battle/units/effects/card_effect_processor.h"
#include "carrier_fixture.h"
#include "engine/app/time.h"

namespace cb::testing {
namespace {

// Narrowed to float because the Carrier's return time is compared with it as a float.
float Now() { return static_cast<float>(engine::Time::GameTime()); }

// Follows one full cycle through the Carrier's own loop: deployed flag, wind-up, launch, hover,
// return, cooldown. Each stage is waited for in turn, so a stage that never comes stops the test
// where it got stuck.
TEST_F(CarrierTest, TheSwarmFansOutHoversBelowItsTargetAndTheCooldownStartsWhenTheLastDroneIsHome) {
    CarrierController* carrier = MakeCarrier();
    BaseEnemyController* enemy = MakeEnemy({0.5f, 2});
    Frames(2);
    ASSERT_TRUE(carrier->IsInitialized);
    const float fullHealth = enemy->CurrentHealth;

    // The base loop attacks at once: the first cooldown has already run out.
    ASSERT_TRUE(RunUntil([&] { return carrier->InterceptorsDeployed(); }, 1));
    // The deployed flag goes up before any drone exists, so the flag and an empty drone list hold
    // together during the wind-up.
    EXPECT_EQ(carrier->CurrentState, EUnitState::Attacking);
    EXPECT_TRUE(carrier->ActiveInterceptors().empty()) << "the swarm leaves after a 300 ms wind-up";
    ASSERT_TRUE(RunUntil([&] { return carrier->ActiveInterceptors().size() == 3; }, 1));

    // Each drone fans out, then holds a firing point at drone range below or beside its target.
    bool hovered = false;
    // The condition is checked again as time runs and ends the wait as soon as one drone is seen
    // at its firing point. A missing drone is skipped, since a reference in the list may be empty.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const auto& ref : carrier->ActiveInterceptors())
                if (InterceptorController* drone = ref.Get();
                    drone && drone->State() == EInterceptorState::AttackingFirstTarget) {
                    const engine::Vec2 offset = drone->GetNode()->Position() - enemy->Position();
                    // The offset runs from the enemy to the drone, so a negative y means below.
                    // With a range of 2.5 and a tolerance of 1, a distance between 1.5 and 3.5
                    // counts, which leaves room for the drone's movement.
                    hovered = hovered || (offset.y < 0 && std::fabs(offset.Length() - 2.5f) < 1);
                }
            return hovered;
        },
        10));
    // Read while the drones are already fighting, so the return must be later than this moment and
    // cannot be a stamp left from before the launch.
    const float launchedAt = Now();
    EXPECT_TRUE(carrier->InterceptorsDeployed());

    // The wait ends right when the deployed flag falls, which is why the return time may differ
    // from the present by only 0.05.
    ASSERT_TRUE(RunUntil([&] { return !carrier->InterceptorsDeployed(); }, 40));
    EXPECT_LT(enemy->CurrentHealth, fullHealth);
    EXPECT_TRUE(carrier->ActiveInterceptors().empty());
    EXPECT_EQ(carrier->CurrentState, EUnitState::Idle);
    EXPECT_GT(carrier->LastInterceptorReturnTime(), launchedAt);
    EXPECT_NEAR(carrier->LastInterceptorReturnTime(), Now(), 0.05f);
    EXPECT_FALSE(CarrierTestAccess::Ready(carrier)) << "the cooldown runs from the return";
}

// The launch is called directly, because the loop would not reach it without a target. The walker
// stands about 46 units from the Carrier, so the launch finds nobody and has to undo its own
// attacking state.
TEST_F(CarrierTest, AnAttackWithNoTargetInRangeEndsWithoutACooldown) {
    CarrierController* carrier = MakeCarrier();
    MakeEnemy({0, 40});  // far beyond the Carrier's range
    Frames(2);
    // Kept from before the launch: an unchanged clock shows that the failed attack was not counted
    // as a return, so the Carrier stays ready.
    const float clock = carrier->LastInterceptorReturnTime();
    CarrierTestAccess::Launch(carrier).Forget();
    Frames(2);
    EXPECT_FALSE(carrier->InterceptorsDeployed());
    EXPECT_EQ(carrier->CurrentState, EUnitState::Idle);
    EXPECT_FLOAT_EQ(carrier->LastInterceptorReturnTime(), clock);
    EXPECT_TRUE(CarrierTestAccess::Ready(carrier));
    EXPECT_FALSE(carrier->PerformChipExtraAttack()) << "a chip's extra attack needs a target too";
}

// Covers the other way a swarm can end: the drones vanish from the field without flying home, and
// the Carrier must still notice, clear its list and lower the deployed flag.
TEST_F(CarrierTest, DronesSwitchedOffWithThePoolsGoBackAndLeaveTheCarrierReady) {
    CarrierController* carrier = MakeCarrier();
    BaseEnemyController* enemy = MakeEnemy({0, 2});
    ASSERT_TRUE(RunUntil([&] { return carrier->ActiveInterceptors().size() == 3; }, 2));
    // The drones are copied out first, because the Carrier's list is empty by the time they are
    // checked for having gone back to the pool.
    std::vector<InterceptorController*> drones;
    for (const auto& ref : carrier->ActiveInterceptors()) drones.push_back(ref.Get());
    const float clock = carrier->LastInterceptorReturnTime();
    // A cleared stage or a game over switches every pooled object off; none of them comes home.
    Get<ObjectPoolManager>().ForceStopAllPooledObjects();
    // With the enemy still in range, the ready Carrier would launch again and the deployed flag
    // might not be seen down.
    enemy->GetNode()->SetPosition({0, 40});  // and nothing is left to attack
    ASSERT_TRUE(RunUntil([&] { return !carrier->InterceptorsDeployed(); }, 2));
    EXPECT_TRUE(carrier->ActiveInterceptors().empty());
    EXPECT_FLOAT_EQ(carrier->LastInterceptorReturnTime(), clock) << "as after a force clean-up";
    for (InterceptorController* drone : drones) EXPECT_TRUE(drone->IsReturnedToPool());
}

// Odd attacks launch stage 1 whatever cards are held, and even ones need a card: attack 3 with the
// stage 2 card gives 1, attack 2 with it gives 2, attack 4 with only the stage 3 card gives 3.
TEST_F(CarrierTest, EvenAttacksLaunchEvolvedDronesOnlyWithTheLaunchCards) {
    struct Case {
        int32_t launch;
        bool stage2, stage3;
        int32_t expected;
    };
    for (const Case& c : {Case{1, true, true, 1}, Case{2, false, false, 1}, Case{2, true, false, 2},
                          Case{3, true, false, 1}, Case{4, false, true, 3}}) {
        // A new Carrier for each case, because an enabled stage would otherwise carry over into
        // the next one.
        CarrierController* carrier = MakeCarrier();
        if (c.stage2) carrier->EnableStage2PeriodicLaunch();
        if (c.stage3) carrier->EnableStage3PeriodicLaunch(100);
        CarrierTestAccess::SetLaunchCount(carrier, c.launch);
        EXPECT_EQ(carrier->DetermineInitialStage(), c.expected) << "attack " << c.launch;
    }
}

// Checks both adjustments in one run: a reduction asked for while drones are out is held and
// applied on their return, and acceleration then works on the remainder.
TEST_F(CarrierTest, CooldownReductionsWaitForTheSwarmAndAccelerationShortensWhatIsLeft) {
    CarrierController* carrier = MakeCarrier();
    BaseEnemyController* enemy = MakeEnemy({0, 2});
    ASSERT_TRUE(RunUntil([&] { return carrier->ActiveInterceptors().size() == 3; }, 2));
    // While the swarm is out the last cooldown has run out: reductions wait and replace each other.
    carrier->ReduceCooldown(1);
    carrier->ReduceCooldown(2);
    // The second request replaces the first: 2 is pending, not 1 + 2 = 3.
    EXPECT_FLOAT_EQ(carrier->PendingCooldownReduction(), 2);
    ASSERT_TRUE(RunUntil([&] { return !carrier->InterceptorsDeployed(); }, 40));
    // The held reduction is paid by dating the return 2 s earlier than it happened, after which
    // nothing is pending.
    EXPECT_NEAR(carrier->LastInterceptorReturnTime(), Now() - 2, 0.05f);
    EXPECT_FLOAT_EQ(carrier->PendingCooldownReduction(), 0);

    // 6 s of cooldown, 2 s taken off: 4 s left, halved by 50 %.
    carrier->AccelerateCooldown(50);
    // Half of the 4 s left is 2 s, so 1.9 s is just too short, and the further frame and 0.2 s
    // pass the mark.
    Seconds(1.9);
    EXPECT_FALSE(CarrierTestAccess::Ready(carrier));
    enemy->GetNode()->SetPosition({0, 40});  // keep the loop from attacking again
    Frames(1);
    Seconds(0.2);
    EXPECT_TRUE(CarrierTestAccess::Ready(carrier));
    carrier->ReduceCooldown(0);  // nothing for a non-positive value
    EXPECT_FLOAT_EQ(carrier->PendingCooldownReduction(), 0);
}

// Kills are reported by hand in full batches, so the boost is read exactly at each step rather
// than between two.
TEST_F(CarrierTest, TheDroneKillBoostGrowsEveryTwentyMarkedKillsUpToThirtyPercent) {
    CarrierController* carrier = MakeCarrier();
    CarrierTestAccess::SetMechaChip(carrier, 12);
    // Steps of 12 give 12, then 24, then 36 cut to the cap of 30, where a fourth batch leaves it.
    const float expected[] = {12, 24, 30, 30};
    for (float boost : expected) {
        for (int i = 0; i < CarrierController::MECHA_DRONE_KILL_THRESHOLD; ++i)
            carrier->NotifyMechaDroneMarkedEnemyKilled();
        EXPECT_FLOAT_EQ(carrier->MechaDroneAccumulatedBoostPercent(), boost);
    }
    // A marked enemy that dies tells its Carrier once, and a later life of its object is unmarked.
    CarrierController* other = MakeCarrier();
    // The second Carrier starts with no kills and a step of 5, so its result owes nothing to the
    // batches above.
    CarrierTestAccess::SetMechaChip(other, 5);
    BaseEnemyController* enemy = MakeEnemy({0, 2}, 10);
    Frames(1);
    // One short of the threshold, so the marked enemy's death has to supply the twentieth kill.
    for (int i = 0; i < CarrierController::MECHA_DRONE_KILL_THRESHOLD - 1; ++i)
        other->NotifyMechaDroneMarkedEnemyKilled();
    enemy->MarkForMechaDroneKill(engine::Ref<CarrierController>(other));
    // 50 damage against 10 health kills in one hit, and the boost of 5 shows that the death
    // reached the Carrier named in the mark.
    enemy->TakeDamage(50, EUnitRaceType::Alien, false, EUnitType::Carrier, {});
    EXPECT_FLOAT_EQ(other->MechaDroneAccumulatedBoostPercent(), 5);
}

// Rank rows are applied one after another and add up to the drones' settings; the triggers are
// then called by hand with no frame between them.
TEST_F(CarrierTest, RelicRanksSetTheSpecialDronesAndTheyLeaveFannedOnEveryThirdAttack) {
    CarrierController* carrier = MakeCarrier();
    BaseEnemyController* enemy = MakeEnemy({0, 2});
    Frames(1);
    RelicSkillDataData rank0;
    rank0.rank = 0;
    rank0.arg1 = 3;
    rank0.arg2 = 2.9f;
    rank0.arg3 = 0.25f;
    rank0.arg4 = 6;
    RelicSkillDataData rank10;
    rank10.rank = 10;
    rank10.arg1 = 1;
    CarrierTestAccess::Relic(carrier, rank0);
    CarrierTestAccess::Relic(carrier, rank10);
    EXPECT_EQ(carrier->RelicSpecialInterceptorCount(), 3);
    // The first two calls only count. The ordinary swarm is still in its wind-up at this point, so
    // the empty list, and the three drones after the third call, concern relic drones alone.
    carrier->TryTriggerRelicSpecialInterceptors(enemy);
    carrier->TryTriggerRelicSpecialInterceptors(enemy);
    EXPECT_TRUE(carrier->ActiveInterceptors().empty());
    carrier->TryTriggerRelicSpecialInterceptors(enemy);
    ASSERT_EQ(carrier->ActiveInterceptors().size(), 3u);
    for (const auto& ref : carrier->ActiveInterceptors()) {
        EXPECT_TRUE(ref->IsSpecial());
        // The interval and the number of attacks come from the third and fourth arguments of the
        // rank 0 row, and the rank 10 row leaves them as they were.
        EXPECT_FLOAT_EQ(ref->AttackInterval(), 0.25f);
        EXPECT_EQ(ref->RemainingAttacks(), 6);
        EXPECT_EQ(ref->ShownSprite(), "Sprites/Projectiles/interceptor_relic");
    }
    // Angles -10, +10, +10: the first leaves to the right of straight up, the others to the left.
    Frames(2);
    // The Carrier stands at x = 0, so the sign of x alone tells the side a drone left to. Two
    // drones share an angle and must therefore have the same x.
    const float x0 = carrier->ActiveInterceptors()[0]->GetNode()->Position().x;
    const float x1 = carrier->ActiveInterceptors()[1]->GetNode()->Position().x;
    const float x2 = carrier->ActiveInterceptors()[2]->GetNode()->Position().x;
    EXPECT_GT(x0, 0);
    EXPECT_LT(x1, 0);
    EXPECT_FLOAT_EQ(x1, x2);
}

// Effects are applied in sequence to one Carrier, so each expected value builds on the ones before
// it and the order of the lines matters.
TEST_F(CarrierTest, TheCardProcessorTurnsEachCarrierEffectIntoItsHook) {
    CarrierController* carrier = MakeCarrier();
    ICardEffectProcessor* processor = CardEffectProcessorFactory::GetProcessor(EUnitType::Carrier);
    ASSERT_NE(processor, nullptr);
    auto apply = [&](ECardEffectType type, float value) {
        return Apply(carrier, type, value, ECardType::Spawn);
    };
    // Kept so the cooldown checks hold for whatever base the Carrier's row gives.
    const float cooldown = carrier->BaseCooldown;
    // The fraction is dropped: 2.9 adds 2 drones to the starting 3. Taking 9 from these 5 then
    // stops at 1.
    EXPECT_TRUE(apply(ECardEffectType::CarrierIncreaseInterceptorCount, 2.9f));
    EXPECT_EQ(carrier->CurrentInterceptorCount(), 5);
    EXPECT_TRUE(apply(ECardEffectType::CarrierDecreaseInterceptorCount, 9));
    EXPECT_EQ(carrier->CurrentInterceptorCount(), 1) << "at least one drone";
    EXPECT_TRUE(apply(ECardEffectType::CarrierIncreaseInterceptorAttacks, 1));
    EXPECT_EQ(carrier->CurrentInterceptorAttacks(), 5);
    EXPECT_TRUE(apply(ECardEffectType::CarrierIncreasePulseRadius, 50));
    EXPECT_FLOAT_EQ(carrier->CurrentPulseRadius(), 2.25f);
    EXPECT_TRUE(apply(ECardEffectType::CarrierIncreaseInterceptorProjectiles, 1));
    EXPECT_TRUE(apply(ECardEffectType::CarrierIncreaseInterceptorProjectiles, 1));
    EXPECT_EQ(carrier->AdditionalProjectiles(), 2);
    EXPECT_TRUE(apply(ECardEffectType::CommonIncreaseDamage, 20));
    EXPECT_TRUE(apply(ECardEffectType::CommonDecreaseDamage, 5));
    // Percentages are summed before use: 1 + 0.20 - 0.05 = 1.15, where multiplying them would give
    // 1.14.
    EXPECT_FLOAT_EQ(carrier->CommonDamagePercentageModifier(), 1.15f);
    EXPECT_TRUE(apply(ECardEffectType::CommonDecreaseCooltime, 1));
    EXPECT_TRUE(apply(ECardEffectType::CommonIncreaseAttackSpeed, 50));
    // The cooldown card takes off 1 s and the attack speed card of 50 takes off another 0.5 s, a
    // flat amount rather than half of the cooldown.
    EXPECT_FLOAT_EQ(carrier->BaseCooldown, cooldown - 1.5f);
    EXPECT_TRUE(apply(ECardEffectType::CommonDecreaseCooltime, 100));
    // A reduction far larger than the cooldown stops at the floor of 0.1 s, so it never reaches
    // zero or below.
    EXPECT_FLOAT_EQ(carrier->BaseCooldown, 0.1f);
    // The chest-body card turns chest priority on with its value, not the damage stack.
    EXPECT_TRUE(apply(ECardEffectType::CarrierChestBodyAttack, 7));
    EXPECT_TRUE(carrier->IsChestBodyAttackActive());
    EXPECT_FLOAT_EQ(carrier->ChestBodyDamageMultiplier(), 7);
    EXPECT_FALSE(carrier->IsDamageStackEnabled());
    // These are refused even by the Carrier's own processor; the last belongs to another unit. The
    // check after the loop is the reverse: a damage effect the Carrier does take is refused
    // because the processor is the Marine's.
    for (ECardEffectType idle :
         {ECardEffectType::CommonAddKnockback, ECardEffectType::CommonIncreaseKnockback,
          ECardEffectType::CarrierAddCloneInterceptor, ECardEffectType::CarrierUpgradeCloneToStage2,
          ECardEffectType::CarrierReturnOnDestroy, ECardEffectType::CarrierSpawnLightningOnDestroy,
          ECardEffectType::CarrierIncreaseCountWithDamagePenalty,
          ECardEffectType::MarineIncreaseProjectileCount})
        EXPECT_FALSE(apply(idle, 10)) << engine::EnumName(idle);
    // Another unit's processor never takes the Carrier.
    EXPECT_FALSE(CardEffectProcessorFactory::GetProcessor(EUnitType::Marine)
                     ->ProcessCardEffect(CardEffectData(1, ECardEffectType::CommonIncreaseDamage, 10,
                                                        ECardType::Spawn, EUnitType::Carrier, ""),
                                         carrier));
}

}  // namespace
}  // namespace cb::testing
