// The Marauder on its real templates: shells along the gun whatever the target, the burst's
// shots, the buckshot fans, the blast fan that opens from the unit and spares the enemy hit, the
// close-range factor, lightning mines that fire once, and the card rules.
#include "battle/damage/cooldown_acceleration_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/units/effects/card_effect_processor.h"
#include "battle/units/marauder/explosive_projectile_controller.h"
#include "battle/units/marauder/floating_lightning_controller.h"
#include "battle/units/marauder/marauder_controller.h"
#include "battle/units/marine/marine_controller.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics.h"
#include "units_fixture.h"

namespace cb::testing {
namespace {

// Places a Marauder through the spawn manager, surrounds it with enemies that count hits, calls
// the unit, its shells or its mines directly, and reads back the hit counts and accessors. Work
// started without waiting, such as spawning and initialising, only moves on while frames run, so
// the tests step frames or seconds between acting and checking. Both damage overloads of the
// counting enemy end in one counter, so a strike counts once whichever of them is called.
class CountingEnemy : public BaseEnemyController {
public:
    int hits = 0;
    // Only counts and subtracts: nothing here clamps health at zero or handles death, so further
    // hits keep adding to the counter.
    void TakeDamage(float damage, EUnitRaceType, bool, EUnitType, engine::Vec2) override {
        ++hits;
        CurrentHealth -= damage;
    }
    void TakeDamage(float damage, EUnitRaceType race, EUnitType type, engine::Vec2 at) override {
        TakeDamage(damage, race, false, type, at);
    }
};

class MarauderTest : public UnitsTest {
protected:
    // Manager start-up is not awaited, so two frames run before a test can ask for a unit. The gun
    // direction is static and outlives a single test; setting it here points the gun along +y at
    // the start of each one.
    MarauderTest() {
        Get<UnitSpawnManager>().InitializeAsync().Forget();
        Frames(2);
        MarineController::CurrentMarineGunDirection = {0, 1};
    }
    MarauderController* Place() {
        engine::Task<engine::Ref<UnitController>> task =
            Get<UnitSpawnManager>().SpawnUnitAsync(EUnitType::Marauder, 0);
        Frames(3);
        EXPECT_TRUE(task.IsDone());
        // A failed EXPECT does not stop the function, so completion is checked again before the
        // result is read. An unfinished spawn or another controller type gives null, which callers
        // must assert against.
        return task.IsDone() ? dynamic_cast<MarauderController*>(task.Result().Get()) : nullptr;
    }
    CountingEnemy* Enemy(engine::Vec2 at) { return BareEnemy<CountingEnemy>(at); }
    // Prepares a pooled shell with a radius of 1.5 and a 20 degree fan. Tests then call HitTarget
    // themselves, so the outcome does not depend on its flight.
    ExplosiveProjectileController* Shell(MarauderController* owner, engine::Vec2 at, engine::Vec2 direction) {
        ExplosiveProjectileController* shell =
            Get<ObjectPoolManager>().GetPool(owner->ActiveShellTemplate())->Get();
        shell->GetNode()->SetPosition(at);
        ExplosiveShot shot;
        shot.direction = direction;
        shot.explosionRadius = 1.5f;
        shot.fanAngle = 20;
        shot.owner = owner;
        shell->Initialize(shot);
        return shell;
    }
    static CardEffectData Card(ECardEffectType type, float value) {
        CardEffectData card;
        card.effectType = type;
        card.effectValue = value;
        card.targetUnitType = EUnitType::Marauder;
        return card;
    }
};

TEST_F(MarauderTest, BuckshotFansSpreadFromMinusFifteenDegrees) {
    MarauderController* marauder = Place();
    ASSERT_NE(marauder, nullptr);
    EXPECT_EQ(marauder->BuckshotFanAngles(1), std::vector<float>({-15}));
    // Angles start at -15 and step by 15, so three shots are symmetric about the middle, while a
    // single shot stays at -15 instead of being centred.
    EXPECT_EQ(marauder->BuckshotFanAngles(3), std::vector<float>({-15, 0, 15}));
    EXPECT_TRUE(marauder->BuckshotFanAngles(0).empty());
}

TEST_F(MarauderTest, TheBlastFanOpensFromTheUnitAndSparesTheEnemyItHit) {
    MarauderController* marauder = Place();
    ASSERT_NE(marauder, nullptr);
    const engine::Vec2 from = marauder->GetNode()->Position();
    const engine::Vec2 blast = from + engine::Vec2{0, 4};
    CountingEnemy* hit = Enemy(blast);
    // Seen from the unit this enemy is at (0.3, 4.6), about 4 degrees off the axis and inside the
    // fan. Seen from the blast point it would be about 27 degrees off, so a fan opened there would
    // miss it.
    CountingEnemy* ahead = Enemy(blast + engine::Vec2{0.3f, 0.6f});
    // Inside the blast circle but outside the narrow fan seen from the unit.
    CountingEnemy* aside = Enemy(from + engine::Vec2{1.2f, 3.6f});
    Frames(1);
    ExplosiveProjectileController* shell = Shell(marauder, blast - engine::Vec2{0, 0.5f}, {0, 1});
    shell->HitTarget(hit, blast);
    // One hit is the shell's own strike; a second would mean the blast had also struck the enemy
    // it landed on.
    EXPECT_EQ(hit->hits, 1);
    EXPECT_EQ(ahead->hits, 1);
    EXPECT_EQ(aside->hits, 0);
    EXPECT_TRUE(shell->IsExploded());
}

// The delayed blast comes back a second later to the enemy it hit, in the life it had then: the same
// pooled object back in play elsewhere as a new enemy is left alone.
TEST_F(MarauderTest, TheDelayedBlastStrikesOnlyTheEnemyItHitInTheLifeItHit) {
    MarauderController* marauder = Place();
    ASSERT_NE(marauder, nullptr);
    const engine::Vec2 from = marauder->GetNode()->Position();
    CountingEnemy* stays = Enemy(from + engine::Vec2{-2, 4});
    CountingEnemy* reused = Enemy(from + engine::Vec2{2, 4});
    Frames(1);
    for (CountingEnemy* enemy : {stays, reused}) {
        ExplosiveProjectileController* shell = Shell(marauder, enemy->Position(), {0, 1});
        ExplosiveShot shot;
        shot.direction = {0, 1};
        shot.owner = marauder;
        shot.delayed = true;
        // The helper has already initialised this shell with an ordinary shot. This second call
        // replaces it with a delayed one, so it has to come before HitTarget.
        shell->Initialize(shot);
        shell->HitTarget(enemy, enemy->Position());
        EXPECT_EQ(enemy->hits, 1);
    }
    // It died, and its object came back as another enemy far from the blast.
    reused->NextSpawnVersion();
    reused->GetNode()->SetPosition(from + engine::Vec2{2, 9});
    Seconds(1.2);
    // Two hits are the direct strike plus the delayed blast; the reused enemy keeps only the
    // direct one.
    EXPECT_EQ(stays->hits, 2);
    EXPECT_EQ(reused->hits, 1);
}

TEST_F(MarauderTest, BuckshotFromAPointGoesUpAndDownForTwoWhateverTheDirection) {
    MarauderController* marauder = Place();
    ASSERT_NE(marauder, nullptr);
    CountingEnemy* above = Enemy({2, 3});
    CountingEnemy* below = Enemy({2, 1});
    CountingEnemy* right = Enemy({3, 2});
    Frames(1);
    // All three enemies stand one unit from the firing point, and the one on the right lies
    // exactly along the direction passed in. Its zero hits show that two shots ignore that
    // direction.
    marauder->FirePenetratingBuckshotsFromPosition({2, 2}, 2, {1, 0});
    Seconds(0.4);
    EXPECT_EQ(above->hits, 1);
    EXPECT_EQ(below->hits, 1);
    EXPECT_EQ(right->hits, 0);
}

TEST_F(MarauderTest, TheCloseRangeFactorFallsFromItsMaximumToOneAtTheRange) {
    MarauderController* marauder = Place();
    ASSERT_NE(marauder, nullptr);
    marauder->EnableCloseRangeDamageBonus(50);
    const engine::Vec2 here = marauder->GetNode()->Position();
    const float range = marauder->CurrentRange();
    // With a 50 percent bonus the factor is 1 + 0.5 * (1 - distance / range): about 1.5 at point
    // blank and 1.25 at half range.
    EXPECT_NEAR(marauder->CalculateCloseRangeDamageMultiplier(here + engine::Vec2{0, 0.0001f}), 1.5f, 1e-4f);
    EXPECT_NEAR(marauder->CalculateCloseRangeDamageMultiplier(here + engine::Vec2{0, range / 2}), 1.25f,
                1e-4f);
    // At twice the range the same line would fall to 0.5, so this checks that the factor stops at
    // 1.
    EXPECT_FLOAT_EQ(marauder->CalculateCloseRangeDamageMultiplier(here + engine::Vec2{0, range * 2}), 1);
    EXPECT_FLOAT_EQ(marauder->CalculateCloseRangeDamageMultiplier({0, 0}), 1);
}

TEST_F(MarauderTest, ALightningMineFiresOnceAtTheFirstEnemyAndGoesBack) {
    MarauderController* marauder = Place();
    ASSERT_NE(marauder, nullptr);
    FloatingLightningController* mine =
        Get<ObjectPoolManager>().GetPool(marauder->ActiveLightningTemplate())->Get();
    mine->Initialize(10, 1, DamageResult{});
    CountingEnemy* first = Enemy({3, 3});
    // Both enemies share one spot, so distance cannot explain why the second is spared. No frame
    // runs between the two calls either, so the mine must count as spent as soon as the first
    // returns.
    CountingEnemy* second = Enemy({3, 3});
    mine->Fire(first);
    mine->Fire(second);
    EXPECT_EQ(first->hits, 1);
    EXPECT_EQ(second->hits, 0);
    Frames(2);
    EXPECT_TRUE(mine->IsReturnedToPool());
    // A mine placed with no direction lies in the fan around +x.
    for (int i = 0; i < 20; ++i) {
        const engine::Vec2 at = marauder->GetRandomPositionInFan({0, 0}, 1, marauder->FanAngle(), {0, 0});
        EXPECT_GT(at.x, 0);
    }
}

TEST_F(MarauderTest, CardsReachTheirHooksAsTheProcessorWiresThem) {
    MarauderController* marauder = Place();
    ASSERT_NE(marauder, nullptr);
    ICardEffectProcessor* processor = CardEffectProcessorFactory::GetProcessor(EUnitType::Marauder);
    ASSERT_NE(processor, nullptr);
    processor->ProcessCardEffect(Card(ECardEffectType::MarauderAddBuckshotOnKill, 3), marauder);
    processor->ProcessCardEffect(Card(ECardEffectType::MarauderAddBuckshotOnKill, 1), marauder);
    for (int i = 0; i < 3; ++i) marauder->OnEnemyAttackedByShock();
    // Three calls leave a bonus of 1, neither one per call nor the 4 that adding the card values
    // would give.
    EXPECT_EQ(marauder->CurrentBonusBuckshot(), 1);
    processor->ProcessCardEffect(Card(ECardEffectType::MarauderHitCountBasedDamage, 77), marauder);
    // The card's value of 77 appears in neither figure: the step of 0.2 and the cap of 2 do not
    // follow it.
    EXPECT_FLOAT_EQ(marauder->HitCountDamageBonus(), 0.2f);
    EXPECT_FLOAT_EQ(marauder->MaxHitCountDamage(), 2);
    processor->ProcessCardEffect(Card(ECardEffectType::MarauderAdditionalExplosionOnHit, 1), marauder);
    EXPECT_TRUE(marauder->HasAdditionalExplosion());
    EXPECT_FALSE(marauder->HasDelayedExplosion());
    // The cooldown cards scale this unit's acceleration and leave its cooldown as it was; a
    // Bruiser on the other half of a duel keeps its own.
    engine::Node* node = PrefabLibrary::Instantiate(marauder->MarauderData()->unitTemplate, 2, 0);
    ASSERT_NE(node, nullptr);
    auto* opponent = node->GetComponent<MarauderController>();
    opponent->IsOpponent = true;
    opponent->InitializeAsync(UnitRow::LoadFirstInFolder(&Get<ResourceManager>(), EUnitType::Marauder), 1)
        .Forget();
    Frames(1);
    // Baselines are read after the frame that lets the second unit initialise, so later
    // differences come from the cards alone.
    const float cooldown = marauder->BaseCooldown;
    const float before = marauder->CooldownAcceleration();
    const float opponentBefore = opponent->CooldownAcceleration();
    processor->ProcessCardEffect(Card(ECardEffectType::CommonIncreaseAttackSpeed, 20), marauder);
    // A 20 percent shorter cooldown means 1 / 0.8 = 1.25 times the rate, hence 0.25 added rather
    // than 0.2.
    EXPECT_NEAR(marauder->CooldownAcceleration(), before + 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(opponent->CooldownAcceleration(), opponentBefore);
    EXPECT_FLOAT_EQ(marauder->BaseCooldown, cooldown);
    processor->ProcessCardEffect(Card(ECardEffectType::CommonIncreaseCooltime, 25), opponent);
    // A 25 percent longer cooldown gives 1 / 1.25 = 0.8 of the rate, hence 0.2 taken off.
    EXPECT_NEAR(opponent->CooldownAcceleration(), opponentBefore - 0.2f, 1e-4f);
    EXPECT_NEAR(marauder->CooldownAcceleration(), before + 0.25f, 1e-4f);
    // The processor reports a card it does not apply to this unit by returning false.
    EXPECT_FALSE(processor->ProcessCardEffect(Card(ECardEffectType::CommonAddKnockback, 1), marauder));
    processor->ProcessCardEffect(Card(ECardEffectType::CommonDecreaseDamage, 500), marauder);
    marauder->ActivateUltraEnergyMode();
    // Even a damage cut far above 100 percent, followed by ultra energy, must leave the projectile
    // scale at 1.
    EXPECT_FLOAT_EQ(marauder->ProjectileScaleMultiplier(), 1);
}

}  // namespace
}  // namespace cb::testing
