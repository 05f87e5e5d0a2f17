// The drones, their shots and pulse waves, and the bombing formation: what a reused drone keeps,
// evolution and its refills, the return at any speed, how far a shot passes through, the waves'
// single hits, the densest-cluster search and the formations' layout.
#include <algorithm>

#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/carrier/bomber_formation_controller.h"
#include "battle/units/carrier/carrier_bombing_formation_config_so.h"
#include "battle/units/carrier/interceptor_projectile.h"
#include "battle/units/carrier/pulse_projectile.h"
#include "carrier_fixture.h"

namespace cb::testing {
namespace {

// Draws pooled drones, shots and pulse waves and puts them to work against enemies placed by hand.
// Take looks a pool up through the prefab's own component, and Launch adds the Initialize call
// that gives a drone its carrier, target and attacks. From there a test either forces a step
// through the access helpers or lets frames run until a state is reached. Results are mostly read
// as health lost, so the full health is noted after the enemies are placed and before anything is
// fired.
class InterceptorTest : public CarrierTest {
protected:
    template <class T>
    T* Take(const char* path) {
        engine::Node* node = PrefabLibrary::Load(path);
        EXPECT_NE(node, nullptr) << path;
        ObjectPool<T>* pool = Get<ObjectPoolManager>().GetPool(node->GetComponent<T>());
        return pool ? pool->Get() : nullptr;
    }
    // The race, the speed and the number of attacks are what the tests reason about; the remaining
    // arguments are fixed so that two launches differ only in what the caller passes. A null
    // target is accepted, for tests in which the drone has nothing to attack.
    InterceptorController* Launch(CarrierController* carrier, BaseEnemyController* target, int32_t attacks,
                                  float speed = 6) {
        InterceptorController* drone = Take<InterceptorController>("Prefabs/Units/Interceptor");
        drone->Initialize(carrier, target, attacks, 0, speed, 0, EUnitRaceType::Alien, 4, 0.6f, false);
        return drone;
    }
};

TEST_F(InterceptorTest, AReusedDroneStartsWithoutThePulsesAndEvolutionOfItsLastLife) {
    CarrierController* carrier = MakeCarrier();
    BaseEnemyController* enemy = MakeEnemy({0, 2});
    InterceptorController* drone = Launch(carrier, enemy, 3);
    drone->SetPulseWave(true, true, 1.5f, true);
    drone->SetEvolution(2, 4);
    drone->SetSplitOnKill(2);
    // The drone has to be back in its pool before the second launch, or the pool would hand out
    // another one.
    drone->ForceCleanup();
    InterceptorController* again = Launch(carrier, nullptr, 3);
    // A fresh drone would pass all the checks below without proving anything, so the test stops
    // here if the object is not the same.
    ASSERT_EQ(again, drone) << "the pool hands back the same object";
    EXPECT_FALSE(again->PulseOnFirstAttack());
    EXPECT_FALSE(again->PulseOnLastAttack());
    EXPECT_EQ(again->EvolveToStage2After(), 0);
    EXPECT_EQ(again->EvolveToStage3After(), 0);
    EXPECT_EQ(again->CurrentStage(), 1);
}

// With 5 attacks and thresholds 3 and 6, the third attack brings stage 2 and refills to 5, the
// sixth brings stage 3 and refills to 5 again, and five more use them up: 6 + 5 = 11. Were the
// count restarted at stage 2, the second evolution would come later than the sixth attack.
TEST_F(InterceptorTest, ThresholdsCountEveryAttackAndEachEvolutionRefillsTheAttacks) {
    CarrierController* carrier = MakeCarrier();
    BaseEnemyController* enemy = MakeEnemy({0, 2});
    Frames(1);
    InterceptorController* drone = Launch(carrier, enemy, 5);
    drone->SetEvolution(3, 6);
    std::vector<int32_t> stages;
    int attacks = 0;
    // The bound of 20 ends the loop even if the refills never stopped.
    while (drone->RemainingAttacks() > 0 && attacks < 20) {
        InterceptorTestAccess::Attack(drone, enemy);
        stages.push_back(drone->CurrentStage());
        ++attacks;
    }
    EXPECT_EQ(attacks, 11);
    // The list counts from zero: stages[1] is the stage after the second attack, stages[2] the one
    // after the third.
    EXPECT_EQ(stages[1], 1);
    EXPECT_EQ(stages[2], 2);
    EXPECT_EQ(stages[4], 2);
    EXPECT_EQ(stages[5], 3);
    // Both evolutions multiply the speed, one on top of the other: 6 * 1.2 * 1.25 = 9.
    EXPECT_FLOAT_EQ(drone->MoveSpeed(), 6 * 1.2f * 1.25f);
    EXPECT_EQ(drone->ShownSprite(), "Sprites/Projectiles/interceptor_3");
    // A chip evolution to stage 3 passes stage 2 at once and reaches 3 half a second later.
    InterceptorController* chipped = Launch(carrier, enemy, 5);
    chipped->TryChipEvolution(3);
    EXPECT_EQ(chipped->CurrentStage(), 2);
    Seconds(0.55);
    EXPECT_EQ(chipped->CurrentStage(), 3);
}

TEST_F(InterceptorTest, AFastDroneStopsAtTheCarrierInsteadOfOvershootingIt) {
    CarrierController* carrier = MakeCarrier();
    InterceptorController* drone = Launch(carrier, nullptr, 1, 6);
    drone->GetNode()->SetPosition({3, 6});
    // At this speed a hundredth of a second covers 50 units, so a step not cut to the distance
    // left would carry the drone far past the carrier.
    InterceptorTestAccess::SetSpeed(drone, 5000);
    InterceptorTestAccess::SetState(drone, EInterceptorState::Returning);
    ASSERT_TRUE(RunUntil([&] { return !drone->IsActive(); }, 1)) << "the return completes";
    EXPECT_LT((drone->GetNode()->Position() - carrier->GetNode()->Position()).Length(), 0.2f);
    // It fades out and goes back to its pool.
    ASSERT_TRUE(RunUntil([&] { return drone->IsReturnedToPool(); }, 1));
}

TEST_F(InterceptorTest, AShotWithPenetrationNHitsNPlusOneEnemiesEachOnce) {
    // Four enemies for a penetration of 2: three are to be hit, and the fourth shows that the shot
    // ends there.
    MakeCarrier();
    std::vector<BaseEnemyController*> column;
    for (float y : {1.0f, 2.0f, 3.0f, 4.0f}) column.push_back(MakeEnemy({0, y}));
    Frames(2);
    // The first enemy's health stands for the whole column, which holds because all four are made
    // alike.
    const float full = column[0]->CurrentHealth;
    InterceptorProjectile* shot = Take<InterceptorProjectile>("Prefabs/Units/InterceptorShot");
    shot->GetNode()->SetPosition({0, 0});
    DamageResult damage(10, 10, false, DamageCalculationData(EUnitType::Carrier, 1, 1));
    shot->Initialize({0, 1}, EUnitRaceType::Alien, 2, damage, nullptr);
    Seconds(0.5);
    EXPECT_TRUE(shot->IsReturnedToPool());
    int hit = 0;
    for (BaseEnemyController* e : column)
        if (e->CurrentHealth < full) ++hit;
    EXPECT_EQ(hit, 3);
    EXPECT_FLOAT_EQ(column[0]->CurrentHealth, full - 10) << "one hit each";
    EXPECT_FLOAT_EQ(column[3]->CurrentHealth, full);
}

TEST_F(InterceptorTest, APulseWaveHitsEveryEnemyOnItsPathOnceAndRestsBeforeGoingBack) {
    MakeCarrier();
    std::vector<BaseEnemyController*> line;
    for (float x : {-0.2f, 0.0f, 0.2f}) line.push_back(MakeEnemy({x, 1}));
    BaseEnemyController* aside = MakeEnemy({3, 1});
    Frames(2);
    const float full = aside->CurrentHealth;
    PulseProjectile* pulse = Take<PulseProjectile>("Prefabs/Units/InterceptorPulse");
    DamageResult none;  // no calculation: the plain damage, never critical
    pulse->Initialize({0, 0}, {0, 2}, 25, false, EUnitRaceType::Alien, none, 0, 2);
    ASSERT_TRUE(RunUntil([&] { return !pulse->IsMoving(); }, 1));
    // The loss of 50 is twice the 25 passed in; a repeated hit would take still more.
    for (BaseEnemyController* e : line) EXPECT_FLOAT_EQ(e->CurrentHealth, full - 50);
    EXPECT_FLOAT_EQ(aside->CurrentHealth, full);
    EXPECT_FALSE(pulse->IsReturnedToPool()) << "it rests a tenth of a second";
    ASSERT_TRUE(RunUntil([&] { return pulse->IsReturnedToPool(); }, 1));
}

// The pair is nearer to the origin than the three (1.2 against about 1.32), so the first search
// shows that the count goes before the distance. From (0, -2) enemies of both clusters are still
// within the reach of 2.5 and only the forward limit rules them out; the answer then keeps the
// height of the drop itself.
TEST_F(InterceptorTest, BombsLandOnTheDensestClusterAndTheNearerOfTwoEqualOnes) {
    CarrierController* carrier = MakeCarrier();
    CarrierTestAccess::SetBombers(carrier, 2);
    // Two clusters in reach of a drop at the origin: two enemies near, three a little farther.
    MakeEnemy({-1.2f, 0});
    MakeEnemy({-1.4f, 0.2f});
    for (float dx : {0.0f, 0.3f, -0.3f}) MakeEnemy({1.6f + dx, -0.2f});
    Frames(2);
    engine::Vec2 at = carrier->FindDensestEnemyPosition({0, 0}, {0, 1}, 2.5f, 1);
    EXPECT_FLOAT_EQ(at.x, 1.3f) << "three beat two; among the three, the one nearest the drop";
    // Ahead of the drop by more than the forward limit, enemies are no candidates at all.
    EXPECT_EQ(carrier->FindDensestEnemyPosition({0, -2}, {0, 1}, 2.5f, 1).y, -2);
    // Equal clusters: the nearer one.
    CarrierController* other = MakeCarrier({0, -5.8f});
    CarrierTestAccess::SetBombers(other, 2);
    // From (-0.5, 0) a reach of 1.2 takes in only the pair, at 0.7 and about 0.92. Each of the two
    // has the other beside it, so they tie at two enemies and the nearer, at x = -1.2, wins.
    EXPECT_FLOAT_EQ(other->FindDensestEnemyPosition({-0.5f, 0}, {}, 1.2f, 1).x, -1.2f);
}

// A bomb hits each enemy collider in its circle while the enemy lives: a walker with a second
// collider there is hit twice, one killed by the first hit on its first collider not again.
TEST_F(InterceptorTest, ABombHitsEveryColliderOfALivingEnemyInItsCircle) {
    CarrierController* carrier = MakeCarrier();
    auto withSecondCollider = [](CountingWalker* walker) {
        engine::Node* part = walker->GetNode()->AddChild("Part");
        // The part takes the walker's layer, so that a search by layer finds both colliders alike.
        part->SetLayer(walker->GetNode()->Layer());
        part->SetLocalPosition({0.3f, 0});
        part->AddComponent<engine::CircleCollider>()->SetRadius(0.2f);
        return walker;
    };
    auto* single = BareEnemy<CountingWalker>({-0.8f, 1});
    auto* twice = withSecondCollider(BareEnemy<CountingWalker>({0.4f, 1}));
    auto* frail = withSecondCollider(BareEnemy<CountingWalker>({0, 1.6f}));
    // One point of health makes the first hit deadly. Both its colliders are in the circle, so a
    // single hit shows that life is asked again before each collider, not once for the whole bomb.
    frail->CurrentHealth = 1;
    auto* beyond = BareEnemy<CountingWalker>({3, 1});
    Frames(2);
    CarrierTestAccess::Explode(carrier, {0, 1}, 1.5f, 1);
    EXPECT_EQ(single->hits.size(), 1u);
    EXPECT_EQ(twice->hits.size(), 2u);
    EXPECT_EQ(frail->hits.size(), 1u) << "dead after its first hit";
    EXPECT_TRUE(beyond->hits.empty());
}

TEST_F(InterceptorTest, AFiveBomberFormationWidensAcrossItsLaneAndBombsAsItFlies) {
    CarrierController* carrier = MakeCarrier();
    // This is the exact middle of the left lane: halfway from (-3.5, -4) to (3.5, 7) is (0, 1.5).
    BaseEnemyController* enemy = MakeEnemy({0, 1.5f});
    Frames(1);
    const float full = enemy->CurrentHealth;
    CarrierTestAccess::SetBombers(carrier, 5);
    CarrierTestAccess::TriggerBombing(carrier);
    // The places are gathered before another frame runs, while the bombers still stand where the
    // formation set them.
    std::vector<engine::Vec2> starts;
    // Bombers are looked for among the children of the pools' container, and those not flying are
    // left out.
    for (engine::Node* node : Get<ObjectPoolManager>().Container()->Children())
        if (auto* bomber = node->GetComponent<BomberFormationController>(); bomber && bomber->IsFlying())
            starts.push_back(node->Position());
    ASSERT_EQ(starts.size(), 10u) << "two formations of five";
    // Along the left lane (-3.5, -4) to (3.5, 7): the leader 1.2 ahead, the wings 2.88 aside.
    CarrierBombingFormationConfigSO config;
    EXPECT_FLOAT_EQ(config.GetWidthFactor(5), 2.4f);
    EXPECT_FLOAT_EQ(config.GetWidthFactor(1), 1);
    // The lane's direction as a unit vector, about (0.54, 0.84); the leader's place comes to about
    // (-2.86, -2.99).
    const engine::Vec2 d = engine::Vec2{7, 11} * (1 / engine::Vec2{7, 11}.Length());
    const engine::Vec2 leader = engine::Vec2{-3.5f, -4} + d * 1.2f;
    EXPECT_TRUE(std::any_of(starts.begin(), starts.end(),
                            [&](engine::Vec2 p) { return (p - leader).Length() < 0.01f; }));
    // (d.y, -d.x) is the direction turned a quarter to the right. The 2.88 is 1.2 widened by the
    // factor 2.4 for five bombers, and the wing hangs 1.2 behind: about (-1.71, -6.56).
    const engine::Vec2 wing = engine::Vec2{-3.5f, -4} + engine::Vec2{d.y, -d.x} * 2.88f - d * 1.2f;
    EXPECT_TRUE(std::any_of(starts.begin(), starts.end(),
                            [&](engine::Vec2 p) { return (p - wing).Length() < 0.01f; }));
    ASSERT_TRUE(RunUntil([&] { return enemy->CurrentHealth < full; }, 4)) << "a bomb lands on the enemy";
}

}  // namespace
}  // namespace cb::testing
