/*
 * Checks enemy skills through the live controller: each test builds a data row whose skill type
 * and arguments choose the behaviour, initializes an enemy with it, then strikes it or sets shots
 * around it. Results are read back as health, speed, flags or the shot's own mark. Seconds and
 * Frames move the battle on between steps, so the order of hits and waits is part of what is
 * checked. The last two tests take their enemy from a template instead of a bare node, because
 * they need the detection area that comes with it.
 */
#include <gtest/gtest.h>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/boss/punch_king_boss_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemies_fixture.h"
#include "battle/enemies/skills/destroyable_projectile.h"
#include "battle/enemies/skills/guard_skills.h"
#include "engine/physics/circle_collider.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"

namespace cb::testing {
namespace {

// A player's shot that an enemy may destroy, on a trigger of its own.
struct TestShot : engine::Component, IDestroyableProjectile {
    // Destruction is only recorded here and the node stays where it is. A broken shot keeps
    // touching the trigger, but CanBeDestroyed now answers false, so it cannot use up the next
    // destruction.
    bool destroyed = false;
    engine::Node* ProjectileNode() const override { return GetNode(); }
    bool CanBeDestroyed() const override { return !destroyed; }
    void DestroyByEnemy() override { destroyed = true; }
    // The position is set before the collider is added, so the trigger never stands at the origin,
    // where the enemies are.
    static TestShot* At(engine::Vec2 position) {
        engine::Node* node = engine::Node::Create("Shot");
        node->SetPosition(position);
        auto* circle = node->AddComponent<engine::CircleCollider>();
        circle->SetRadius(0.1f);
        circle->SetTrigger(true);
        return node->AddComponent<TestShot>();
    }
};

class SkillTest : public EnemiesTest {
protected:
    // Gives a fresh enemy 1000 health, so a hit of 100 that lands in full reads as 900. The
    // arguments mean something different for each skill. The initialization task is not awaited,
    // yet tests hit the enemy right after this returns, so health and skill have to be ready by
    // the time the call comes back.
    template <class Enemy = BaseEnemyController>
    Enemy* Spawn(EEnemySkillType skill, float arg1 = 0, float arg2 = 0, float arg3 = 0, float arg4 = 0,
                 float arg5 = 0, EEnemyType type = EEnemyType::Normal) {
        auto row = std::make_shared<EnemyDataSO>();
        row->enemyID = 15001;
        row->enemyType = type;
        row->maxHealth = 1000;
        row->skillType = skill;
        row->enemyArg1 = arg1;
        row->enemyArg2 = arg2;
        row->enemyArg3 = arg3;
        row->enemyArg4 = arg4;
        row->enemyArg5 = arg5;
        auto* enemy = engine::Node::Create("Enemy")->AddComponent<Enemy>();
        enemy->InitializeAsync(row->enemyID, row).Forget();
        return enemy;
    }
    static void Hit(BaseEnemyController* enemy, float damage) {
        enemy->TakeDamage(damage, EUnitRaceType::Human, EUnitType::Marine, {});
    }
};

TEST_F(SkillTest, FourImmunityChargesBlockFourSpacedHits) {
    // No arguments are passed, so the four charges do not come from the row. The fifth hit takes
    // the full 100.
    BaseEnemyController* enemy = Spawn(EEnemySkillType::DamageImmunity);
    for (int i = 0; i < 4; ++i) {
        Hit(enemy, 100);
        EXPECT_FLOAT_EQ(enemy->CurrentHealth, 1000) << "hit " << i;
        Seconds(0.5);
    }
    Hit(enemy, 100);
    EXPECT_FLOAT_EQ(enemy->CurrentHealth, 900);
}

TEST_F(SkillTest, ADamageReductionLandsItsFirstHitThenCutsTheNext) {
    struct Case {
        float percent, second;
    };
    // The cut is held between 0 and 100 percent: 50 lets 50 of 100 through, 150 lets nothing
    // through instead of healing, and -20 lets 100 through instead of 120. Each case needs a new
    // enemy because the first hit has to land uncut.
    for (Case c : {Case{50, 50}, Case{150, 0}, Case{-20, 100}}) {
        BaseEnemyController* enemy = Spawn(EEnemySkillType::DamageReduction, c.percent, 2, 5);
        Hit(enemy, 100);
        EXPECT_FLOAT_EQ(enemy->CurrentHealth, 900);
        Hit(enemy, 100);
        EXPECT_FLOAT_EQ(900 - enemy->CurrentHealth, c.second) << c.percent;
    }
}

TEST_F(SkillTest, AGuardBlocksEverythingForItsTimeAfterAQuarterOfHealth) {
    BaseEnemyController* enemy = Spawn(EEnemySkillType::ShieldGuard, 1);
    Hit(enemy, 150);
    // This hit still lands in full, 1000 - 150 - 150 = 700; only later hits are blocked. The guard
    // lasts 1 s (Arg1), so the wait of 1.1 s below outlasts it.
    Hit(enemy, 150);  // 300 of 1000: past a quarter, the guard rises
    EXPECT_FALSE(enemy->CanMove());
    Hit(enemy, 100);
    EXPECT_FLOAT_EQ(enemy->CurrentHealth, 700);
    Seconds(1.1);
    Hit(enemy, 100);
    EXPECT_FLOAT_EQ(enemy->CurrentHealth, 600);
}

TEST_F(SkillTest, ATransformerReturnsOnceAtItsShareOfHealthThenDiesForGood) {
    // Arguments in order: 1 s of transforming, return at 50 percent of 1000 = 500 health, damage
    // times 3, speed up by 20 percent to 1.2, and attack range 2.5.
    BaseEnemyController* enemy = Spawn(EEnemySkillType::DeathTransform, 1, 50, 3, 20, 2.5f);
    // The second death destroys the enemy, so the raw pointer cannot be asked afterwards; the Ref
    // turns false instead.
    engine::Ref<BaseEnemyController> ref(enemy);
    Hit(enemy, 5000);
    EXPECT_TRUE(enemy->IsAlive());
    EXPECT_FLOAT_EQ(enemy->CurrentHealth, 500);
    EXPECT_TRUE(enemy->IsTransformed());
    EXPECT_FLOAT_EQ(enemy->GetDeathTransformAttackRange(), 2.5f);
    EXPECT_FLOAT_EQ(enemy->GetDeathTransformDamageMultiplier(), 3);
    EXPECT_FLOAT_EQ(enemy->GetMoveSpeedMultiplier(), 1);  // still transforming
    Seconds(1.1);
    EXPECT_FLOAT_EQ(enemy->GetMoveSpeedMultiplier(), 1.2f);
    Hit(enemy, 5000);
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(SkillTest, AnAmbusherCannotBeHitUntilItsAmbushEnds) {
    BaseEnemyController* enemy = Spawn(EEnemySkillType::Ambush, 1, 5);
    EXPECT_TRUE(enemy->IsAmbushing());
    EXPECT_TRUE(enemy->IsSkillActivating());
    Hit(enemy, 100);
    EXPECT_FLOAT_EQ(enemy->CurrentHealth, 1000);
    Seconds(1.1);
    EXPECT_FALSE(enemy->IsAmbushing());
    Hit(enemy, 100);
    EXPECT_FLOAT_EQ(enemy->CurrentHealth, 900);
}

TEST_F(SkillTest, ARushHitsHarderOnceAndAHitSlowsItOutOfIt) {
    // Two enemies are needed, since the rush can be lost in two ways: the first spends it by
    // attacking, the second loses it to a hit before any attack. The bonus of 50 percent reads as
    // 1 + 50 / 100 = 1.5.
    BaseEnemyController* fresh = Spawn(EEnemySkillType::RushAttack, 2, 50);
    EXPECT_FLOAT_EQ(fresh->GetRushAttackDamageMultiplier(), 1.5f);
    EXPECT_TRUE(fresh->TryActivateRushAttackSkill());
    EXPECT_FALSE(fresh->TryActivateRushAttackSkill());
    BaseEnemyController* hit = Spawn(EEnemySkillType::RushAttack, 2, 50);
    Hit(hit, 10);
    EXPECT_FLOAT_EQ(hit->GetMoveSpeedMultiplier(), 0.5f);
    EXPECT_FALSE(hit->TryActivateRushAttackSkill());
}

TEST_F(SkillTest, ThePunchKingScoresEveryHitAndNeverDies) {
    auto* king =
        Spawn<PunchKingBossController>(EEnemySkillType::None, 0, 0, 60, 0, 0, EEnemyType::PunchingBag);
    king->TakeDamage(1234.9f, EUnitRaceType::Human, EUnitType::Marine, {});
    king->TakeMinionDamage(10, EUnitRaceType::Human, 3, {});
    king->TakeDamage(0, EUnitRaceType::Human, {});
    // 1234.9 + 10 + 0 is reported as 1244: the fraction is dropped, and the minion's hit counts
    // with its plain 10.
    EXPECT_EQ(king->ReportedDamage(), 1244);
    // Late in a large run the float total no longer moves for a small hit; the hit still scores.
    king->AccumulatedDamage = 1e8f;
    // Near 1e8 neighbouring floats lie 8 apart, so adding 3 rounds back to the same total. The
    // report still goes from 1244 to 1247, so it cannot be read from AccumulatedDamage.
    king->TakeDamage(3, EUnitRaceType::Human, {});
    EXPECT_EQ(king->ReportedDamage(), 1247);
    EXPECT_TRUE(king->IsAlive());
    EXPECT_FLOAT_EQ(king->CurrentHealth, 1);
    king->ApplyDebuff(EDebuffType::Slow, 1, 1, 0, {}, std::nullopt, 0.5f);
    // Proves that the debuff took hold first; otherwise its absence after the enrage would show
    // nothing. Enraging both clears what is there and refuses what comes later.
    ASSERT_TRUE(king->HasDebuff(EDebuffType::Slow));
    king->OnBossEnraged();
    EXPECT_FALSE(king->HasDebuff(EDebuffType::Slow));
    king->ApplyDebuff(EDebuffType::Slow, 1, 1, 0, {}, std::nullopt, 0.5f);
    EXPECT_FALSE(king->HasDebuff(EDebuffType::Slow));
}

// The destroyer hears the shots in its trigger: one straight below it goes, one beside it stays,
// and after a destruction nothing goes until the cooldown (Arg1) has run out. The cooldown runs
// only for an enemy that has a detection area.
TEST_F(SkillTest, AProjectileDestroyerBreaksShotsBelowItOnceACooldown) {
    BaseEnemyController* destroyer = Spawn(EEnemySkillType::ProjectileDestruction, 1);
    // This node has no collider, so it is here to let the cooldown run and not to sense shots.
    engine::Node* area = engine::Node::Create("DetectionArea");
    area->SetParent(destroyer->GetNode());
    destroyer->_projectileDetectionArea = engine::Ref<engine::Node>(area);
    TestShot* beside = TestShot::At({0.3f, 0});
    Frames(4);
    EXPECT_FALSE(beside->destroyed);
    TestShot* below = TestShot::At({0, -0.3f});
    Frames(4);
    EXPECT_TRUE(below->destroyed);
    // Slightly off centre, yet it still counts as below. At 0.5 s the 1 s cooldown holds; after
    // 0.6 s more it has passed, and the shot goes without having moved. The one beside stays whole
    // even then.
    TestShot* next = TestShot::At({0.05f, -0.3f});
    Seconds(0.5);
    EXPECT_FALSE(next->destroyed);
    Seconds(0.6);
    EXPECT_TRUE(next->destroyed);
    EXPECT_FALSE(beside->destroyed);
}

// The deflector's own template carries the detection area: a shot below it that only the area
// reaches breaks, and once the cooldown has run out the next one breaks too.
TEST_F(SkillTest, TheDeflectorsDetectionAreaBreaksAShotAgainAfterEachCooldown) {
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate("Enemies_1609");
    ASSERT_NE(node, nullptr);
    auto* deflector = node->GetComponent<BaseEnemyController>();
    ASSERT_TRUE(deflector->_projectileDetectionArea);
    auto row = std::make_shared<EnemyDataSO>();
    row->enemyID = 1609;
    row->maxHealth = 100;
    row->skillType = EEnemySkillType::ProjectileDestruction;
    row->enemyArg1 = 1;
    deflector->InitializeAsync(row->enemyID, row).Forget();
    const engine::Vec2 belowTheHitCircle{0, -0.55f};  // inside the area, outside the hit circle
    TestShot* first = TestShot::At(belowTheHitCircle);
    Frames(4);
    EXPECT_TRUE(first->destroyed);
    // Stands on the same point as the first, which is already marked destroyed and no longer
    // eligible. The waits add up to 1.2 s against a cooldown of 1 s.
    TestShot* second = TestShot::At(belowTheHitCircle);
    Seconds(0.5);
    EXPECT_FALSE(second->destroyed);
    Seconds(0.7);
    EXPECT_TRUE(second->destroyed);
}

// A copy of a listening deflector carries its listeners along with its colliders, so it must not
// connect them a second time when its own skill starts.
TEST_F(SkillTest, ACopiedDeflectorHearsEachContactOnce) {
    auto row = std::make_shared<EnemyDataSO>();
    row->enemyID = 1609;
    row->maxHealth = 100;
    row->skillType = EEnemySkillType::ProjectileDestruction;
    row->enemyArg1 = 1;
    engine::Node* original = engine::TemplateLibrary::Main().Instantiate("Enemies_1609");
    ASSERT_NE(original, nullptr);
    // The original must start its skill before it is cloned, or the copy would have no listeners
    // to carry along.
    original->GetComponent<BaseEnemyController>()->InitializeAsync(row->enemyID, row).Forget();
    auto* copy = original->Clone()->GetComponent<BaseEnemyController>();
    copy->InitializeAsync(row->enemyID, row).Forget();
    auto* area = copy->_projectileDetectionArea->GetComponent<engine::Collider>();
    // A second connection by the copy's own start would make this 2.
    EXPECT_EQ(area->OnTriggerStay().ListenerCount(), 1u);
}

}  // namespace
}  // namespace cb::testing
