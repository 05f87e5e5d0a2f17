// The unit base's cooldown clock, the hero's steampack and modifier limits, the volley tracker, the
// chip effect system's faults and the hero's card processor.
#include "battle/enemies/base_enemy_controller.h"
#include "battle/units/effects/card_effect_processor.h"
#include "battle/units/marine/inject_sd_effect_system.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/marine/projectile_batch_effect_tracker.h"
#include "core/managers/bellwick.h"
#include "units_fixture.h"

namespace cb::testing {
namespace {

// A unit with nothing of its own, to drive the base's clock.
class ClockUnit : public UnitController {
public:
    EUnitType UnitType() const override { return EUnitType::Thor; }
    EAttackType AttackType() const override { return EAttackType::Area; }
    bool CanDetectStealth() const override { return false; }
    engine::Task<> InitializeAsync(UnitRow, int32_t slot) override { co_await InitializeBase(slot); }
    bool Ready() { return CanAttackNow(); }
    void Fire() { _lastAttackTime = engine::Time::GameTime(); }

private:
    engine::Task<> InitializeUnitSpecific(UnitRow) override { co_return; }
    void UpdateUnitSpecific() override {}
    void AttackTarget(BaseEnemyController*) override {}
};

// An enemy whose every hit reports itself as the real pipeline does, so that chips can answer.
class EchoEnemy : public BaseEnemyController {
public:
    int hits = 0;
    void TakeDamage(float, EUnitRaceType, bool, EUnitType, engine::Vec2) override {
        ++hits;
        Bellwick::Msg::Publish(OnAllAttackPerMaxHealthDamage{engine::Ref<BaseEnemyController>(this)});
    }
};

class HeroTest : public UnitsTest {
protected:
    MarineController* MakeHero() { return engine::Node::Create("Hero")->AddComponent<MarineController>(); }
};

TEST_F(HeroTest, CooldownsShrinkByStoredSecondsOrByAShareOfWhatIsLeft) {
    auto* unit = engine::Node::Create("Unit")->AddComponent<ClockUnit>();
    unit->BaseCooldown = 2;
    unit->InitializeAsync({}, 0).Forget();
    // The clock starts a full cooldown back; a frame on, the unit is surely ready.
    Frames(1);
    EXPECT_TRUE(unit->Ready());
    // While ready, reductions wait for the next attack and replace each other.
    unit->ReduceCooldown(0.3f);
    unit->ReduceCooldown(0.3f);
    EXPECT_FLOAT_EQ(unit->PendingCooldownReduction(), 0.3f);
    unit->AccelerateCooldown(50);
    EXPECT_TRUE(unit->Ready());
    unit->Fire();
    unit->AccelerateCooldown(50);  // 2 s left become 1 s
    Seconds(0.9);
    EXPECT_FALSE(unit->Ready());
    Seconds(0.2);
    EXPECT_TRUE(unit->Ready());
    unit->Fire();
    unit->AccelerateCooldown(100);
    Frames(1);
    EXPECT_TRUE(unit->Ready());
}

TEST_F(HeroTest, AccelerationStretchesTheElapsedTime) {
    auto* unit = engine::Node::Create("Unit")->AddComponent<ClockUnit>();
    unit->BaseCooldown = 1;
    unit->InitializeAsync({}, 0).Forget();
    Get<CooldownAccelerationManager>().SetUnitAcceleration(EUnitType::Thor, 2);
    unit->Fire();
    Seconds(0.45);
    EXPECT_FALSE(unit->Ready());
    Seconds(0.1);
    EXPECT_TRUE(unit->Ready());
}

TEST_F(HeroTest, TheSteampackRunsOnAttacksAndRestoresTheShortenedCooldown) {
    MarineController* hero = MakeHero();
    hero->BaseCooldown = 1;
    hero->EnableSteampackEffect();
    EXPECT_TRUE(hero->IsSteampackActive());
    EXPECT_EQ(hero->SteampackRemainingAttacks(), 70);
    EXPECT_FLOAT_EQ(hero->BaseCooldown, 0.5f);
    hero->ModifyAttackSpeed(0.2f);
    EXPECT_FLOAT_EQ(hero->BaseCooldown, 0.4f);
    for (int i = 0; i < 70; ++i) hero->UpdateSteampack();
    EXPECT_FALSE(hero->IsSteampackActive());
    EXPECT_FLOAT_EQ(hero->BaseCooldown, 0.8f);
    // The gauge then needs its trigger count again; each trigger card halves it, never below 1.
    const int triggers[] = {225, 112, 56, 28, 14, 7, 3, 1, 1};
    for (int expected : triggers) {
        hero->DecreaseSteampackTrigger();
        EXPECT_EQ(hero->SteampackTriggerCount(), expected);
    }
    hero->IncreaseSteampackDuration();
    hero->IncreaseSteampackDuration();
    EXPECT_EQ(hero->SteampackDuration(), 140);
}

TEST_F(HeroTest, SteampackChargeRoundsHalvesToEven) {
    MarineController* hero = MakeHero();
    hero->DecreaseSteampackTrigger();  // a steampack card, trigger 225
    hero->AddSteampackCharge(2.5f);
    EXPECT_EQ(hero->SteampackAttackCount(), 2);
    hero->AddSteampackCharge(3.5f);
    EXPECT_EQ(hero->SteampackAttackCount(), 6);
}

TEST_F(HeroTest, ModifiersKeepTheirLimits) {
    MarineController* hero = MakeHero();
    hero->ModifyProjectileCount(2);
    hero->ModifyProjectileCount(-5);
    EXPECT_EQ(hero->ProjectileCount(), 1);
    hero->ModifyDamageMultiplier(-2);
    EXPECT_FLOAT_EQ(hero->CurrentDamageMultiplier(), 0.1f);
    hero->BaseCooldown = 1;
    hero->ModifyAttackSpeed(0.5f);
    hero->ModifyAttackSpeed(0.5f);
    EXPECT_FLOAT_EQ(hero->BaseCooldown, 0.25f);
    hero->ModifyAttackSpeed(1);
    EXPECT_FLOAT_EQ(hero->BaseCooldown, 0.1f);
    hero->IncreaseExplosionDamageAndChance(50);
    hero->IncreaseExplosionDamageAndChance(50);
    EXPECT_FLOAT_EQ(hero->GetCurrentExplosionDamageMultiplier(), 6);
    EXPECT_FLOAT_EQ(hero->GetCurrentExplosionChance(), 0.2f);
    hero->ChangeDamageTypeToMachine();
    hero->ChangeDamageTypeToNature();
    EXPECT_EQ(hero->GetCurrentAttackerRace(), EUnitRaceType::Nature);
}

TEST_F(HeroTest, StormsWaitTwoSecondsAndNeedNoTemplerToAnswer) {
    MarineController* hero = MakeHero();
    EXPECT_TRUE(hero->TryTriggerStorm({0, 0}));
    Seconds(1.9);
    EXPECT_FALSE(hero->TryTriggerStorm({0, 0}));
    Seconds(0.2);
    EXPECT_TRUE(hero->TryTriggerStorm({0, 0}));
}

TEST_F(HeroTest, EachVolleyExplodesAndSplitsOnce) {
    const int batch = ProjectileBatchEffectTracker::GetNextBatchId();
    EXPECT_TRUE(ProjectileBatchEffectTracker::TryTriggerExplosion(batch));
    EXPECT_FALSE(ProjectileBatchEffectTracker::TryTriggerExplosion(batch));
    EXPECT_TRUE(ProjectileBatchEffectTracker::TryTriggerAuxiliary(batch));
    EXPECT_TRUE(
        ProjectileBatchEffectTracker::TryTriggerExplosion(ProjectileBatchEffectTracker::GetNextBatchId()));
    // Once the last bullet of a volley stops, its flags go.
    ProjectileBatchEffectTracker::AddBullet(batch);
    ProjectileBatchEffectTracker::RemoveBullet(batch);
    ProjectileBatchEffectTracker::CleanupCompletedBatches();
    EXPECT_TRUE(ProjectileBatchEffectTracker::TryTriggerExplosion(batch));
}

// An extra hit worth a share of the enemy's health goes through the enemy's pipeline, which reports
// it again; with a sure chance and an enemy that never dies the rolls must not chain.
TEST_F(HeroTest, ExtraDamageNeverStartsAnotherRoll) {
    auto* chips = engine::Node::Create("Chips")->AddComponent<InjectSDEffectSystem>();
    chips->PrimeEffect(EChipEffectType::AllAttackPerMaxHealthDamage, 100, 1);
    chips->Init();
    auto* enemy = engine::Node::Create("Enemy")->AddComponent<EchoEnemy>();
    enemy->FinalMaxHealth = 1000;
    chips->RollExtraDamage(enemy, EChipEffectType::AllAttackPerMaxHealthDamage);
    EXPECT_EQ(enemy->hits, 1);
    enemy->TakeDamage(10, EUnitRaceType::Human, false, EUnitType::Marine, {});
    EXPECT_EQ(enemy->hits, 3);  // the hit and one extra
}

// The snake slowdown reads the minutes played; they are counted when it alone is present.
TEST_F(HeroTest, MinutesAreCountedForTheSlowdownAlone) {
    auto* chips = engine::Node::Create("Chips")->AddComponent<InjectSDEffectSystem>();
    chips->PrimeEffect(EChipEffectType::MoveSpeedDownPerMinute, 20, 0);
    EXPECT_EQ(chips->CurrentStagePlayMinute(), 0);
    chips->TickMinute();
    chips->TickMinute();
    EXPECT_EQ(chips->CurrentStagePlayMinute(), 2);
}

TEST_F(HeroTest, TheHeroProcessorAppliesItsRulesAndRefusesTheRest) {
    ICardEffectProcessor* processor = CardEffectProcessorFactory::GetProcessor(EUnitType::Marine);
    ASSERT_NE(processor, nullptr);
    MarineController* hero = MakeHero();
    auto apply = [&](ECardEffectType type, float value) {
        return processor->ProcessCardEffect(
            CardEffectData(1, type, value, ECardType::Common, EUnitType::Marine, ""), hero);
    };
    EXPECT_TRUE(apply(ECardEffectType::MarineIncreaseProjectileCount, 2.9f));
    EXPECT_TRUE(apply(ECardEffectType::MarineIncreaseProjectileCountOnly, 2.9f));
    EXPECT_EQ(hero->ProjectileCount(), 5);
    EXPECT_FALSE(apply(ECardEffectType::MarineDecreaseProjectileCount, 1));
    EXPECT_FALSE(apply(ECardEffectType::CommonDecreaseCooltime, 10));
    EXPECT_FALSE(apply(static_cast<ECardEffectType>(150), 1));  // accepted, no rule
    EXPECT_TRUE(apply(ECardEffectType::CommonIncreaseDamage, 50));
    EXPECT_FLOAT_EQ(hero->CurrentDamageMultiplier(), 1.5f);
    EXPECT_EQ(CardEffectProcessorFactory::GetProcessor(EUnitType::Bunker), nullptr);
    EXPECT_EQ(CardEffectProcessorFactory::GetProcessorForEffect(ECardEffectType::TemplerAddAdditionalStorm),
              nullptr);
    EXPECT_EQ(CardEffectProcessorFactory::GetProcessorForEffect(static_cast<ECardEffectType>(-1)), nullptr);
    EXPECT_FALSE(
        CardEffectData(1, static_cast<ECardEffectType>(-1), 0, ECardType::Common, EUnitType::Marine, "")
            .IsCommonEffect());
    hero->CurrentState = EUnitState::Dead;
    EXPECT_FALSE(apply(ECardEffectType::CommonIncreaseDamage, 50));
    CardEffectProcessorFactory::Cleanup();
    EXPECT_NE(CardEffectProcessorFactory::GetProcessorForEffect(ECardEffectType::MarineAddDisruptOnHit),
              nullptr);
}

}  // namespace
}  // namespace cb::testing
