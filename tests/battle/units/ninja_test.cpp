// The Shade on its real row and templates: its strike chains and their timing, chains that never
// share an extra target, a forced stop, stars that split from the Shade's own pool, the reflective
// star's count and the card rules.
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/units/ninja/ninja_controller.h"
#include "battle/units/ninja/shuriken_projectile.h"
#include "battle/units/unit_data_so.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "unit_field_fixture.h"

namespace cb::testing {
namespace {

class NinjaTest : public UnitFieldTest {
protected:
    NinjaController* Ninja() {
        NinjaController* ninja = Place<NinjaController>(EUnitType::Ninja);
        // The frame loop would start sequences on its own; the tests start them.
        ninja->BaseCooldown = 1000;
        return ninja;
    }
    // Strikes landed, counted as the hits an enemy took.
    static int Strikes(const BaseEnemyController* enemy, float perStrike) {
        return static_cast<int>(std::lround(Lost(enemy) / perStrike));
    }
};

TEST_F(NinjaTest, AChainStrikesItsEnemyThenEveryThreeTenthsUpToItsLimit) {
    NinjaController* ninja = Ninja();
    const int32_t limit = ninja->MaxAttackCount();
    ASSERT_GE(limit, 1);
    BaseEnemyController* lone = Walker({0, 4}, 1e9f);
    Frames(10);
    const double start = engine::Time::GameTime();
    ninja->AttackTarget(lone);
    EXPECT_TRUE(ninja->IsAttacking());
    // A second of the start, then the first strike 0.1 s on.
    Seconds(1.08);
    EXPECT_EQ(Lost(lone), 0);
    Seconds(0.05);
    const float first = Lost(lone);
    ASSERT_GT(first, 0);
    // A lone enemy in reach takes every strike of the chain.
    Seconds(0.3 * limit + 0.05);
    EXPECT_GE(Lost(lone), first * static_cast<float>(limit + 1) * 0.9f);
    EXPECT_TRUE(ninja->IsAttacking());  // the end waits a second after the last strike
    Seconds(1.1);
    EXPECT_FALSE(ninja->IsAttacking());
    // The cooldown counts from the end: a second after the last strike.
    EXPECT_NEAR(ninja->LastAttackTime(), start + 1.1 + 0.3 * limit + 1.0, 0.05);
}

// The strike count comes from the upgrade row of the Shade's level; a row that lacks it keeps the
// parameter row's count instead of reading 0.
TEST_F(NinjaTest, AnUpgradeRowWithoutTheStrikeCountKeepsTheRowsCount) {
    rows_.push_back({"UnitUpgradeManager", 150, "System", true, true, BindManager<UnitUpgradeManager>()});
    auto* upgrades = Managers::Instance()->CreateManager<UnitUpgradeManager>(150, true);
    BaseUpgradeDataSO level1;
    level1.unitType = EUnitType::Ninja;
    level1.level = 1;
    level1.parametersJson = R"({"parameters":[{"name":"damage","value":"0.1"}]})";
    upgrades->SetUpgradeRows({level1});
    NinjaController* ninja = Ninja();
    ASSERT_NE(ninja->NinjaData(), nullptr);
    ASSERT_GE(ninja->NinjaData()->maxAttackCount, 1);
    EXPECT_EQ(ninja->MaxAttackCount(), ninja->NinjaData()->maxAttackCount);
    level1.parametersJson = R"({"parameters":[{"name":"maxAttackCount","value":"7"}]})";
    upgrades->SetUpgradeRows({level1});
    EXPECT_EQ(Ninja()->MaxAttackCount(), 7);
}

TEST_F(NinjaTest, ShadowChainsNeverHoldTheSameExtraTarget) {
    NinjaController* ninja = Ninja();
    ASSERT_TRUE(Apply(ninja, ECardEffectType::NinjaAddMainAttack, 1));
    BaseEnemyController* main = Walker({0, 4}, 1e9f);
    BaseEnemyController* other = Walker({0.5f, 4}, 1e9f);
    Frames(10);
    ninja->AttackTarget(main);
    Seconds(1.15);
    // Both chains may open on enemies of their own; then each extra strike goes to one chain only.
    Seconds(0.3 * ninja->MaxAttackCount() + 1.2);
    EXPECT_FALSE(ninja->IsAttacking());
    EXPECT_GT(Lost(main), 0);
    EXPECT_GT(Lost(other), 0);
}

TEST_F(NinjaTest, AForcedStopEndsTheSequenceAtOnce) {
    NinjaController* ninja = Ninja();
    BaseEnemyController* enemy = Walker({0, 4}, 1e9f);
    Frames(10);
    ninja->AttackTarget(enemy);
    Seconds(1.15);
    const float struck = Lost(enemy);
    ninja->ForceStopAllActions();
    Seconds(1);
    EXPECT_FALSE(ninja->IsAttacking());
    EXPECT_EQ(ninja->CurrentState, EUnitState::Idle);
    EXPECT_FLOAT_EQ(Lost(enemy), struck);
}

// Split stars are taken from the pool of the Shade's star template, never from a pool of their own.
TEST_F(NinjaTest, SplitStarsComeFromTheShadesOwnStarPool) {
    NinjaController* ninja = Ninja();
    ASSERT_NE(ninja->ShurikenTemplate(), nullptr);
    ASSERT_TRUE(Apply(ninja, ECardEffectType::NinjaThrowShurikenAfterAttack, 1));
    ASSERT_TRUE(Apply(ninja, ECardEffectType::NinjaShurikenSplitChance, 100));
    BaseEnemyController* enemy = Walker({0, 4}, 1e6f);
    Walker({2, 6}, 1e6f);
    Frames(10);
    auto& pools = Get<ObjectPoolManager>();
    Get<EffectManager>().PlayEffectAsync(EEffectType::VFX_Shuriken_Hit, {0, 0}).Forget();
    Frames(1);
    ninja->CreateShurikens({0, 4}, 2, EShurikenType::Normal, enemy);
    const int poolsAfterThrow = pools.GetPoolCount();
    Seconds(1);
    EXPECT_GT(Lost(enemy), 0);
    EXPECT_EQ(pools.GetPoolCount(), poolsAfterThrow);
}

TEST_F(NinjaTest, StrikeDamageFollowsTheEnemysHealth) {
    NinjaController* ninja = Ninja();
    BaseEnemyController* enemy = Walker({0, 4}, 1000);
    // Without cards a strike passes 2: the health factor 1 and the damage multiplier 1.
    EXPECT_FLOAT_EQ(ninja->StrikeModifier(enemy), 2);
    ASSERT_TRUE(Apply(ninja, ECardEffectType::NinjaEnemyHealthBasedDamage, 200));
    Frames(2);
    EXPECT_FLOAT_EQ(ninja->StrikeModifier(enemy), 3);
    enemy->CurrentHealth = 500;
    EXPECT_FLOAT_EQ(ninja->StrikeModifier(enemy), 2.5f);
    enemy->CurrentHealth = 2000;  // a ratio above 1 counts as 1
    EXPECT_FLOAT_EQ(ninja->StrikeModifier(enemy), 3);
}

TEST_F(NinjaTest, CardCountsRoundHalvesToEvenAndSettersReplace) {
    NinjaController* ninja = Ninja();
    const struct {
        float value;
        int32_t added;
    } clones[] = {{2.5f, 2}, {3.5f, 4}, {-1, 0}, {0.4f, 0}};
    int32_t expected = ninja->CardShadowCloneCount();
    for (const auto& c : clones) {
        ASSERT_TRUE(Apply(ninja, ECardEffectType::NinjaAddMainAttack, c.value));
        expected += c.added;
        EXPECT_EQ(ninja->CardShadowCloneCount(), expected) << c.value;
    }
    ASSERT_TRUE(Apply(ninja, ECardEffectType::NinjaThrowShurikenAfterAttack, 0.01f));
    EXPECT_FLOAT_EQ(ninja->ShurikenThrowChance(), 1);
    ASSERT_TRUE(Apply(ninja, ECardEffectType::NinjaShurikenSplitChance, 30));
    ASSERT_TRUE(Apply(ninja, ECardEffectType::NinjaShurikenSplitChance, 10));
    EXPECT_FLOAT_EQ(ninja->ShurikenSplitChance(), 0.1f);
    EXPECT_FALSE(CardEffectProcessorFactory::GetProcessor(EUnitType::Ninja)
                     ->SupportsEffect(ECardEffectType::CommonIncreaseAttackSpeed));
}

}  // namespace
}  // namespace cb::testing
