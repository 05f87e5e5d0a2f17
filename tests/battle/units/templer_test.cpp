// The Stormcaller on the real unit row and templates: its charging cycle, the storm's flight, hits
// and bounces, the relic's follow-up hits after the storm is gone, mini storms and the card table.
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/units/templer/storm_projectile_controller.h"
#include "battle/units/templer/templer_controller.h"
#include "battle/units/unit_data_so.h"
#include "unit_field_fixture.h"

namespace cb::testing {
namespace {

class TemplerTest : public UnitFieldTest {
protected:
    TemplerController* Templer() { return Place<TemplerController>(EUnitType::Templer); }
};

TEST_F(TemplerTest, ChargesAsTheCooldownEndsThenStrikesTheNearestEnemyInRange) {
    TemplerController* templer = Templer();
    ASSERT_TRUE(templer->IsInitialized);
    const float cooldown = templer->BaseCooldown;
    ASSERT_GT(cooldown, 1);
    // The clock starts at placement with a cooldown of 0, so the first charge comes one cooldown on.
    Seconds(cooldown - 1.3);
    EXPECT_FALSE(templer->IsCharging());
    Seconds(0.5);
    EXPECT_TRUE(templer->IsCharging());
    EXPECT_TRUE(templer->IsShowingChargeIndicator());
    Seconds(1);
    EXPECT_TRUE(templer->IsChargingWait());
    // No enemy: it holds the charge, then gives up 11 s after the charge began.
    Seconds(9);
    EXPECT_TRUE(templer->IsChargingWait());
    Seconds(1.2);
    EXPECT_FALSE(templer->IsChargingWait());
    BaseEnemyController* enemy = Walker({0, 4});
    Seconds(cooldown + 0.2);
    EXPECT_GT(Lost(enemy), 0);
    EXPECT_FALSE(templer->IsShowingChargeIndicator());
}

TEST_F(TemplerTest, AStormFliesUpStrikesWhatItCrossesAndHopsToUnhitNeighbours) {
    TemplerController* templer = Templer();
    BaseEnemyController* first = Walker({0, 3});
    BaseEnemyController* near = Walker({1.5f, 3});
    BaseEnemyController* far = Walker({5, 3});  // beyond the bounce range of 2.5
    Frames(10);
    auto& pools = Get<ObjectPoolManager>();
    StormProjectileController* storm = pools.GetPool(templer->StormTemplate())->Get();
    storm->GetNode()->SetPosition({0, 0});
    // Aimed at the far one, it still flies straight up the field.
    storm->Initialize(far, 8, 3, 2.5f, templer, nullptr, EUnitRaceType::Ancient);
    EXPECT_EQ(storm->Direction(), (engine::Vec2{0, 1}));
    Seconds(1);
    EXPECT_GT(Lost(first), 0);
    EXPECT_GT(Lost(near), 0);
    EXPECT_EQ(Lost(far), 0);
    // With nothing unhit in range after the second hit, the storm has ended.
    EXPECT_FALSE(storm->IsActive());
    // A phantom strikes for a quarter of a main storm's damage.
    BaseEnemyController* lone = Walker({-6, 3});
    Frames(10);
    const float main = Lost(first);
    StormProjectileController* phantom = pools.GetPool(templer->StormTemplate())->Get();
    phantom->GetNode()->SetPosition({-6, 0});
    phantom->InitializeAsPhantom(lone, 8, 0, 2.5f, templer, nullptr, EUnitRaceType::Ancient);
    Seconds(1);
    EXPECT_NEAR(Lost(lone), main * 0.25f, main * 0.3f);
}

// The relic's follow-up hits keep going after the storm has gone back to its pool, and under
// the Templer they began with.
TEST_F(TemplerTest, RelicFollowUpHitsOutliveTheStorm) {
    TemplerController* templer = Templer();
    RelicSkillDataData rank0;
    rank0.rank = 0;
    rank0.arg1 = 3;
    rank0.arg2 = 50;
    rank0.arg3 = 0.2f;
    templer->OnApplyRelicRankEffect(rank0);
    BaseEnemyController* boss = Walker({0, 2});
    Frames(10);
    StormProjectileController* storm = Get<ObjectPoolManager>().GetPool(templer->StormTemplate())->Get();
    storm->GetNode()->SetPosition({0, 0});
    storm->Initialize(boss, 8, 0, 2.5f, templer, nullptr, EUnitRaceType::Ancient);
    Seconds(0.32);  // struck at about 0.25 s, the first follow-up due 0.2 s later
    EXPECT_FALSE(storm->IsActive());
    const float first = Lost(boss);
    ASSERT_GT(first, 0);
    Seconds(1);
    // Three more hits of half the first strike's damage.
    EXPECT_NEAR(Lost(boss), first * 2.5f, 1);
}

TEST_F(TemplerTest, MiniStormsNeedALivingEnemyOfTheirSideNearby) {
    TemplerController* templer = Templer();
    BaseEnemyController* enemy = Walker({0, 6});
    BaseEnemyController* rival = Walker({4, 6});
    rival->IsOpponent = true;
    Frames(10);
    const size_t before = Get<ObjectPoolManager>().ActiveCount();
    templer->CreateMiniStormAtPosition({0, 6 + 2.6f});
    templer->CreateMiniStormAtPosition({4, 6});
    EXPECT_EQ(Get<ObjectPoolManager>().ActiveCount(), before);
    templer->CreateMiniStormAtPosition({0, 6 + 2.5f});
    EXPECT_GT(Get<ObjectPoolManager>().ActiveCount(), before);
    Seconds(2);
    EXPECT_GT(Lost(enemy), 0);
    EXPECT_EQ(Lost(rival), 0);
}

TEST_F(TemplerTest, ParalysedEnemiesRaiseAMiniStormEverySecond) {
    TemplerController* templer = Templer();
    ASSERT_TRUE(Apply(templer, ECardEffectType::TemplerTriggerMiniStorm, 1));
    BaseEnemyController* enemy = Walker({0, 6});
    Frames(10);
    enemy->ApplyDebuff(EDebuffType::Paralysis, 1, 1, 0, {}, 3.5f, 1);
    templer->AddParalyzedEnemyForMiniStorm(enemy, 3.5f);
    EXPECT_EQ(templer->TrackedParalysedCount(), 1u);
    Seconds(4);
    EXPECT_EQ(templer->TrackedParalysedCount(), 0u);
    EXPECT_GT(Lost(enemy), 0);
}

// The skin skill's volley: one orb per offset of the set (any count but 2 to 5 takes set 1), each
// at an enemy in range; an orb draws back before it flies, then pierces every enemy on its line.
TEST_F(TemplerTest, ElectricOrbsFlyAtEnemiesInRangeAndPierce) {
    TemplerController* templer = Templer();
    BaseEnemyController* near = Walker({0, 3});
    BaseEnemyController* behind = Walker({0, 4.5f});
    Frames(10);
    const size_t before = Get<ObjectPoolManager>().ActiveCount();
    templer->TriggerElectricOrbs();
    EXPECT_EQ(Get<ObjectPoolManager>().ActiveCount(), before + 1);
    Seconds(0.1);
    EXPECT_EQ(Lost(near), 0);
    Seconds(1);
    EXPECT_GT(Lost(near), 0);
    EXPECT_GT(Lost(behind), 0);
}

TEST_F(TemplerTest, TheProcessorTakesTheTemplerBlockButNotTheAdditionalStorm) {
    TemplerController* templer = Templer();
    ICardEffectProcessor* processor = CardEffectProcessorFactory::GetProcessor(EUnitType::Templer);
    ASSERT_NE(processor, nullptr);
    EXPECT_FALSE(processor->SupportsEffect(ECardEffectType::TemplerAddAdditionalStorm));
    EXPECT_FALSE(processor->SupportsEffect(ECardEffectType::CommonIncreaseAttackSpeed));
    const float cooldown = templer->BaseCooldown;
    // The cooldown kind is reported as applied and changes nothing.
    EXPECT_TRUE(Apply(templer, ECardEffectType::CommonDecreaseCooltime, 20));
    EXPECT_FLOAT_EQ(templer->BaseCooldown, cooldown);
    EXPECT_TRUE(Apply(templer, ECardEffectType::TemplerDecreaseCooldown, 20));
    EXPECT_FLOAT_EQ(templer->BaseCooldown, cooldown * 0.8f);
    EXPECT_TRUE(Apply(templer, ECardEffectType::CommonDecreaseDamage, 500));
    EXPECT_FLOAT_EQ(templer->DamageMultiplier(), 0.01f);
    EXPECT_TRUE(Apply(templer, ECardEffectType::TemplerIncreaseLightningBounceCount, 2.9f));
    EXPECT_EQ(templer->AdditionalBounceCount(), 2);
}

}  // namespace
}  // namespace cb::testing
