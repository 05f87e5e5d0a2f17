#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/components/enemy_attack_component.h"
#include "battle/enemies/components/enemy_knockback_component.h"
#include "battle/enemies/components/enemy_movement_component.h"
#include "battle/enemies/components/enemy_stealth_component.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemies_fixture.h"
#include "battle/enemies/enemy_layer.h"
#include "engine/object/object_fetch.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/signals/message_broker.h"
#include "engine/tween/target_tweens.h"
#include "engine/tween/tweens.h"

namespace cb::testing {
namespace {

class EnemyTest : public EnemiesTest {
protected:
    BaseEnemyController* SpawnWalker(float health = 1000) {
        auto row = std::make_shared<EnemyDataSO>();
        row->enemyID = 11001;
        row->enemyType = EEnemyType::Normal;
        row->maxHealth = health;
        row->enemyResist = std::vector<EUnitRaceType>{EUnitRaceType::Machine, EUnitRaceType::Nature};
        row->enemyResistRate = std::vector<float>{0.95f, -3};
        auto* enemy = engine::Node::Create("Walker")->AddComponent<BaseEnemyController>();
        enemy->InitializeAsync(row->enemyID, row).Forget();
        return enemy;
    }
    // A walker of 100 health that hides at the threshold's share of it.
    static std::shared_ptr<EnemyDataSO> StealthRow(int32_t id, float threshold) {
        auto row = std::make_shared<EnemyDataSO>();
        row->enemyID = id;
        row->enemyType = EEnemyType::Normal;
        row->maxHealth = 100;
        row->canStealth = true;
        row->stealthHealthThreshold = threshold;
        return row;
    }
    static BaseEnemyController* SpawnStealthy(const std::shared_ptr<EnemyDataSO>& row) {
        auto* enemy = engine::Node::Create("Stealth")->AddComponent<BaseEnemyController>();
        enemy->AddEnemyComponent<EnemyStealthComponent>();
        enemy->InitializeAsync(row->enemyID, row).Forget();
        return enemy;
    }
    static void Hit(BaseEnemyController* enemy, float damage, EUnitRaceType race = EUnitRaceType::Human) {
        enemy->TakeDamage(damage, race, EUnitType::Marine, {});
    }
    static void DestroyTweensOf(engine::Node* node) {
        std::vector<engine::Ref<engine::Tween>> tweens;
        engine::TargetTweens::ForEach(*node, [&](engine::Tween* t) { tweens.emplace_back(t); });
        for (const auto& tween : tweens)
            if (tween) tween->DestroyImmediate();
    }
};

TEST_F(EnemyTest, RaceResistancesAreClampedAndTheGlobalReductionRunsOncePerFrame) {
    BaseEnemyController* a = SpawnWalker();
    BaseEnemyController* b = SpawnWalker();
    Hit(a, 100, EUnitRaceType::Machine);
    EXPECT_FLOAT_EQ(a->CurrentHealth, 1000 - 100 * 0.1f);  // 0.95 resisted, floored at 0.1
    Hit(b, 100, EUnitRaceType::Nature);
    EXPECT_FLOAT_EQ(b->CurrentHealth, 1000 - 300);  // a weakness of -3 gives the ceiling of 3
    ASSERT_TRUE(BaseEnemyController::ApplyGlobalDamageReduction(50, 1));
    EXPECT_FALSE(BaseEnemyController::ApplyGlobalDamageReduction(90, 5));
    Hit(a, 100);
    EXPECT_FLOAT_EQ(a->CurrentHealth, 990 - 50);
    // Two living enemies, one shared timer: one second of game time ends it.
    Seconds(1.05);
    EXPECT_FLOAT_EQ(BaseEnemyController::GetGlobalDamageReductionMultiplier(), 1);
}

TEST_F(EnemyTest, ASecondParalysisSoonAfterTheFirstBecomesOverload) {
    BaseEnemyController* enemy = SpawnWalker();
    DebuffController* debuffs = enemy->Debuffs();
    enemy->ApplyDebuff(EDebuffType::Paralysis, 1, 1, 0, {}, std::nullopt, 1);
    EXPECT_FALSE(enemy->CanMove());
    EXPECT_FALSE(enemy->CanAttack());
    Seconds(4);
    EXPECT_TRUE(enemy->CanMove());
    // Inside the window of three times the first's 2 s: no stun, an Overload of 2 x 0.2.
    enemy->ApplyDebuff(EDebuffType::Paralysis, 1, 1, 0, {}, std::nullopt, 1);
    EXPECT_TRUE(enemy->CanMove());
    ASSERT_TRUE(debuffs->HasDebuff(EDebuffType::Overload));
    EXPECT_FLOAT_EQ(debuffs->GetIncomingDamageMultiplier(), 1.4f);
    float before = enemy->CurrentHealth;
    Hit(enemy, 100);
    EXPECT_FLOAT_EQ(before - enemy->CurrentHealth, 140);
}

TEST_F(EnemyTest, DebuffStrengthsFollowTheirTypes) {
    struct Case {
        EDebuffType type;
        int stacks;
        float strength;
        float incoming, moveSpeed, outgoing;
    };
    const Case cases[] = {
        {EDebuffType::Vulnerable, 3, 1, 1.15f, 1, 1},
        {EDebuffType::Slow, 1, 1, 1, 0.1f, 1},  // a slow of strength 1 is held at 90 %
        {EDebuffType::Disruption, 12, 1, 1, 1, 0.1f},
    };
    for (const Case& c : cases) {
        BaseEnemyController* enemy = SpawnWalker();
        enemy->ApplyDebuff(c.type, 1, c.stacks, 0, {}, std::nullopt, c.strength);
        EXPECT_FLOAT_EQ(enemy->GetIncomingDamageMultiplier(), c.incoming) << engine::EnumName(c.type);
        EXPECT_FLOAT_EQ(enemy->Debuffs()->GetMoveSpeedMultiplier(), c.moveSpeed) << engine::EnumName(c.type);
        EXPECT_FLOAT_EQ(enemy->GetOutgoingDamageMultiplier(), c.outgoing) << engine::EnumName(c.type);
    }
}

// The factors a hit reads follow each debuff as it comes, grows, is joined by another and runs out.
TEST_F(EnemyTest, TheHitFactorsFollowTheDebuffsThroughTheirLives) {
    BaseEnemyController* enemy = SpawnWalker();
    auto expect = [&](const char* when, float incoming, float human, bool any) {
        EXPECT_FLOAT_EQ(enemy->GetIncomingDamageMultiplier(), incoming) << when;
        EXPECT_FLOAT_EQ(enemy->GetIncomingDamageMultiplierForRace(EUnitRaceType::Human), human) << when;
        EXPECT_FLOAT_EQ(enemy->GetIncomingDamageMultiplierForRace(EUnitRaceType::Machine), 1) << when;
        EXPECT_EQ(enemy->Debuffs()->HasAnyDebuff(), any) << when;
    };
    auto apply = [&](EDebuffType type, float durationMultiplier, int stacks, float strength) {
        enemy->ApplyDebuff(type, durationMultiplier, stacks, 0, {}, std::nullopt, strength);
    };
    expect("none", 1, 1, false);
    apply(EDebuffType::Vulnerable, 0.5f, 1, 1);  // 2 s
    expect("vulnerable", 1.05f, 1, true);
    apply(EDebuffType::Vulnerable, 0.5f, 2, 2);
    expect("three stacks of strength 2", 1.3f, 1, true);
    apply(EDebuffType::WeaknessHuman, 1.5f, 1, 1);  // 7.5 s
    expect("weak to humans", 1.3f, 1.25f, true);
    apply(EDebuffType::Paralysis, 1, 1, 1);
    apply(EDebuffType::Paralysis, 1, 1, 1);  // an Overload of 2 s x 0.2, for 4 s
    expect("overloaded", 1.3f * 1.4f, 1.25f, true);
    Seconds(1);
    apply(EDebuffType::Paralysis, 1, 1, 1);  // a second Overload instance
    expect("overloaded twice", 1.3f * 1.8f, 1.25f, true);
    const float before = enemy->CurrentHealth;
    Hit(enemy, 100);
    EXPECT_FLOAT_EQ(before - enemy->CurrentHealth, 100 * 1.3f * 1.8f * 1.25f);
    Seconds(1.1);
    expect("vulnerability over", 1.8f, 1.25f, true);
    Seconds(2);
    expect("the first Overload over", 1.4f, 1.25f, true);
    Seconds(1);
    expect("Overload over", 1, 1.25f, true);
    Seconds(2.5);
    expect("all over", 1, 1, false);
    apply(EDebuffType::Vulnerable, 1, 4, 1);
    Hit(enemy, 1e6f);
    expect("dead", 1, 1, false);
}

// A vulnerability that does not stack keeps its stronger strength when hit again, and a clear drops
// every factor at once.
TEST_F(EnemyTest, TheHitFactorsFollowARefreshThatDoesNotStackAndAClear) {
    DebuffController::SetRowsForTesting(
        {{.debuffType = EDebuffType::Vulnerable, .duration = 4, .maxCount = 1},
         {.debuffType = EDebuffType::WeaknessHuman, .duration = 5, .maxCount = 1}});
    BaseEnemyController* enemy = SpawnWalker();
    DebuffController* debuffs = enemy->Debuffs();
    auto apply = [&](EDebuffType type, float strength) {
        enemy->ApplyDebuff(type, 1, 1, 0, {}, std::nullopt, strength);
    };
    apply(EDebuffType::Vulnerable, 2);
    EXPECT_FLOAT_EQ(debuffs->GetIncomingDamageMultiplier(), 1.1f);
    apply(EDebuffType::Vulnerable, 4);
    EXPECT_FLOAT_EQ(debuffs->GetIncomingDamageMultiplier(), 1.2f) << "the stronger refresh";
    apply(EDebuffType::Vulnerable, 1);
    EXPECT_FLOAT_EQ(debuffs->GetIncomingDamageMultiplier(), 1.2f) << "a weaker one keeps it";
    apply(EDebuffType::WeaknessHuman, 1);
    EXPECT_FLOAT_EQ(debuffs->GetIncomingDamageMultiplierForRace(EUnitRaceType::Human), 1.25f);
    debuffs->ClearAllDebuffs();
    EXPECT_FLOAT_EQ(debuffs->GetIncomingDamageMultiplier(), 1);
    EXPECT_FLOAT_EQ(debuffs->GetIncomingDamageMultiplierForRace(EUnitRaceType::Human), 1);
    EXPECT_FALSE(debuffs->HasAnyDebuff());
    const float before = enemy->CurrentHealth;
    Hit(enemy, 100);
    EXPECT_FLOAT_EQ(before - enemy->CurrentHealth, 100) << "a hit after the clear";
}

TEST_F(EnemyTest, ABurningEnemyLosesATenthOfTheSourceDamageEachSecond) {
    BaseEnemyController* enemy = SpawnWalker();
    enemy->ApplyDebuff(EDebuffType::Ignite, 1, 1, 200, {}, 3.5f, 1);
    Seconds(0.9);
    EXPECT_FLOAT_EQ(enemy->CurrentHealth, 1000);
    Seconds(2.2);
    EXPECT_FLOAT_EQ(enemy->CurrentHealth, 1000 - 3 * 20);
    Seconds(1);
    EXPECT_FALSE(enemy->HasDebuff(EDebuffType::Ignite));
}

// A burn's tick that kills its owner clears every debuff from inside the walk over them: the walk
// goes on over what the clear left, the later debuffs neither tick nor end twice, and the enemy is
// gone once the frame is over. Run under the sanitizers, this is the case whose walk once stood on
// the list's reserved room alone.
TEST_F(EnemyTest, ABurnThatKillsItsOwnerEndsTheWalkOverItsDebuffsCleanly) {
    BaseEnemyController* enemy = SpawnWalker(15);
    engine::Ref<BaseEnemyController> ref(enemy);
    for (EDebuffType type : {EDebuffType::Ignite, EDebuffType::MaxHealthBurn, EDebuffType::Vulnerable,
                             EDebuffType::Slow, EDebuffType::Disruption})
        enemy->ApplyDebuff(type, 1, 1, 200, {}, 3.5f, 1);
    std::vector<EDebuffType> ended;
    enemy->Debuffs()->OnDebuffEnded.Connect(enemy, [&](EDebuffType type) { ended.push_back(type); });
    Seconds(1.1);
    EXPECT_FALSE(ref) << "the burn's first tick kills it and, without a pool, the frame destroys it";
    const std::vector<EDebuffType> each{EDebuffType::Ignite, EDebuffType::MaxHealthBurn,
                                        EDebuffType::Vulnerable, EDebuffType::Slow, EDebuffType::Disruption};
    EXPECT_EQ(ended, each) << "each debuff ends once, in the clear, in the order it came";
}

// The same walk where the list must move: with the lists' room given back, the killing tick's hit
// brings a debuff (a chip that answers every hit stands in), and the clear at the death refills the
// walked list one longer than it was. Under the sanitizers a walk left on the old room reads freed
// memory; this one goes on over the live list, where no type is found any more.
TEST_F(EnemyTest, ADebuffThatTheKillingTickBringsMovesTheWalkedListWithoutLosingTheWalk) {
    BaseEnemyController* enemy = SpawnWalker(15);
    engine::Ref<BaseEnemyController> ref(enemy);
    DebuffController* debuffs = enemy->Debuffs();
    debuffs->ReleaseRoomForTesting();
    // The burn walked first, so that the walk has a step to take after the death.
    enemy->ApplyDebuff(EDebuffType::Ignite, 1, 1, 200, {}, 3.5f, 1);
    enemy->ApplyDebuff(EDebuffType::Slow, 1, 1, 0, {}, 3.5f, 0.5f);
    const uint64_t chip = engine::MessageBroker::Subscribe<OnAllAttackPerMaxHealthDamage>(
        enemy, [](const OnAllAttackPerMaxHealthDamage& hit) {
            if (BaseEnemyController* struck = hit.Enemy.Get())
                struck->ApplyDebuff(EDebuffType::Wounded, 1, 1, 0, {}, 3.5f, 1);
        });
    std::vector<EDebuffType> ended;
    debuffs->OnDebuffEnded.Connect(enemy, [&](EDebuffType type) { ended.push_back(type); });
    Seconds(1.1);
    engine::MessageBroker::Unsubscribe<OnAllAttackPerMaxHealthDamage>(chip);
    EXPECT_FALSE(ref) << "the burn's first tick kills it";
    const std::vector<EDebuffType> each{EDebuffType::Ignite, EDebuffType::Slow, EDebuffType::Wounded};
    EXPECT_EQ(ended, each) << "the debuff the killing hit brought ends in the clear with the others";
}

// A debuff's end is raised while it still runs, so a listener that clears every debuff, or removes
// the one it hears of, asks to end that same debuff again: it ends once, and each of the others
// once, and the listener is dropped with the rest at the clear's end.
TEST_F(EnemyTest, AListenerThatEndsDebuffsAsItHearsOfAnEndHearsEachEndOnce) {
    struct Case {
        const char* listener;
        std::function<void(DebuffController&, EDebuffType)> answer;
    };
    const Case cases[] = {
        {"clears every debuff", [](DebuffController& debuffs, EDebuffType) { debuffs.ClearAllDebuffs(); }},
        {"removes the one it hears of",
         [](DebuffController& debuffs, EDebuffType type) { debuffs.RemoveDebuff(type); }},
    };
    const std::vector<EDebuffType> each{EDebuffType::Ignite, EDebuffType::Slow, EDebuffType::Vulnerable};
    for (const Case& c : cases) {
        BaseEnemyController* enemy = SpawnWalker();
        DebuffController& debuffs = *enemy->Debuffs();
        for (EDebuffType type : each) enemy->ApplyDebuff(type, 1, 1, 200, {}, 3.5f, 1);
        std::vector<EDebuffType> heard;
        debuffs.OnDebuffEnded.Connect(enemy, [&](EDebuffType type) {
            heard.push_back(type);
            c.answer(debuffs, type);
        });
        debuffs.ClearAllDebuffs();
        EXPECT_EQ(heard, each) << c.listener;
        EXPECT_TRUE(debuffs.ActiveDebuffs().empty()) << c.listener;
        EXPECT_EQ(debuffs.OnDebuffEnded.ListenerCount(), 0u) << c.listener;
        EXPECT_FLOAT_EQ(enemy->GetIncomingDamageMultiplier(), 1) << c.listener << ": vulnerability gone";
    }
}

TEST_F(EnemyTest, HealingHalvesWhenWoundedAndDeathReturnsTheEnemy) {
    BaseEnemyController* enemy = SpawnWalker();
    engine::Ref<BaseEnemyController> ref(enemy);
    Hit(enemy, 50);
    enemy->ApplyDebuff(EDebuffType::Wounded, 1, 1, 0, {}, std::nullopt, 1);
    enemy->Heal(100);
    EXPECT_FLOAT_EQ(enemy->CurrentHealth, 1000);
    enemy->ReduceMaxHealth(90);
    EXPECT_FLOAT_EQ(enemy->FinalMaxHealth, 100);
    EXPECT_FLOAT_EQ(enemy->CurrentHealth, 100);
    Hit(enemy, 1000);
    EXPECT_FALSE(enemy->IsAlive());
    EXPECT_FALSE(enemy->HasDebuff(EDebuffType::Wounded));
    Frames(1);
    EXPECT_FALSE(ref);  // without a pool the object is destroyed
}

// A hit that kills can be followed by the same hit's debuffs (the Archon's laser brings them after
// its damage): the dead take none, nor does an enemy that its pool took back without a death (a
// snake's bodies go back with their snake), so no debuff word rises where an enemy was. A living
// enemy takes them all.
TEST_F(EnemyTest, AnEnemyKilledByAHitTakesNoDebuffAfterIt) {
    class KeepingPool : public IObjectPool<BaseEnemyController> {
        void Release(BaseEnemyController* enemy) override {
            enemy->OnDespawn();
            enemy->GetNode()->SetActive(false);
        }
    } pool;
    struct Case {
        const char* name;
        bool pooled;
        void (*leave)(BaseEnemyController&);
        bool takes;
    };
    const Case cases[] = {
        {"alive", false, [](BaseEnemyController&) {}, true},
        {"killed by a hit", false, [](BaseEnemyController& enemy) { Hit(&enemy, 1000); }, false},
        {"killed by a hit, taken back by its pool", true,
         [](BaseEnemyController& enemy) { Hit(&enemy, 1000); }, false},
        {"taken back by its pool alive", true,
         [](BaseEnemyController& enemy) { enemy.ImmediateReturnToPool(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseEnemyController* enemy = SpawnWalker();
        if (c.pooled) enemy->InitializePool(&pool);
        c.leave(*enemy);
        ASSERT_EQ(enemy->IsAlive(), c.takes);
        for (EDebuffType type :
             {EDebuffType::Ignite, EDebuffType::Vulnerable, EDebuffType::Paralysis, EDebuffType::Paralysis}) {
            enemy->ApplyDebuff(type, 1, 1, 100, {}, std::nullopt, 1);
            EXPECT_EQ(enemy->Debuffs()->HasAnyDebuff(), c.takes) << engine::EnumName(type);
        }
    }
}

// Red from a hit until a tenth of a second of real time after the latest one (six frames here),
// however many hits a frame brings; after the enemy's effects are stopped, or its flash killed or
// destroyed, a hit flashes anew, also within the frame.
TEST_F(EnemyTest, TheRedFlashLastsATenthOfASecondAfterTheLatestHit) {
    BaseEnemyController* enemy = SpawnWalker();
    Frames(1);
    const auto& sprite = *enemy->GetNode()->GetComponent<engine::SpriteRenderer>();
    const engine::Color original = sprite.color;
    const engine::Color red{1, 0, 0, 1};
    ASSERT_NE(original, red);

    for (int i = 0; i < 5; ++i) Hit(enemy, 1);
    Frames(4);
    EXPECT_EQ(sprite.color, red);
    Hit(enemy, 1);
    Hit(enemy, 1);
    Frames(5);
    EXPECT_EQ(sprite.color, red) << "the latest hits restart the tenth of a second";
    Frames(3);
    EXPECT_EQ(sprite.color, original);

    Hit(enemy, 1);
    Frames(1);
    enemy->StopDamageEffects();
    EXPECT_EQ(sprite.color, original);
    Hit(enemy, 1);
    Frames(1);
    EXPECT_EQ(sprite.color, red) << "a hit after the stop flashes again";
    Frames(8);
    EXPECT_EQ(sprite.color, original);

    // Ended every way a flash can end between two hits of one frame; the last, the sequence
    // destroyed as an object (its handle reaches nothing, and no kill was told).
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"stopped", [&] { enemy->StopDamageEffects(); }},
        {"killed", [&] { engine::Tweens::Kill(enemy->GetNode()); }},
        {"destroyed", [&] { DestroyTweensOf(enemy->GetNode()); }},
    };
    for (const auto& [how, end] : ends) {
        Hit(enemy, 1);
        end();
        Hit(enemy, 1);
        Frames(1);
        EXPECT_EQ(sprite.color, red) << "a hit in the frame its flash was " << how;
        Frames(8);
        EXPECT_EQ(sprite.color, original) << how;
    }
}

// The crowd's hitters fetch an enemy's hit fields ahead from where its object starts (FetchOf),
// and the bytes they fetch (kEnemyHitFetchBytes) are counted from the enemy's own front: the two
// are one place only while the object base lies at the front, as the first of the enemy's bases.
TEST_F(EnemyTest, AHittersFetchStartsWhereTheHitFieldsAreCountedFrom) {
    BaseEnemyController* enemy = SpawnWalker();
    EXPECT_EQ(static_cast<const void*>(engine::FetchOf(enemy).object), static_cast<const void*>(enemy));
}

TEST_F(EnemyTest, TheBunkerZoneIsAnEllipseStretchedByTheEnemysReach) {
    struct Case {
        engine::Vec2 enemy;
        float range;
        bool inside;
    };
    const engine::Vec2 bunker{0, -5};
    const Case cases[] = {
        {{0, -5 + 1.2f * 1 + 0.97f - 0.01f}, 1, true},  // straight above: 1.2 x range + 0.97
        {{0, -5 + 1.2f * 1 + 0.97f + 0.01f}, 1, false},
        {{3.5f, -5 + 1.2f * 1 - 0.01f}, 1, true},  // beyond the ellipse's side, the reach alone
        {{3.5f, -5 + 1.2f * 1 + 0.01f}, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnemyAttackComponent::IsInBunkerZone(c.enemy, bunker, c.range), c.inside)
            << c.enemy.x << "," << c.enemy.y;
}

TEST_F(EnemyTest, AKnockedBackWalkerSlidesStopsAndWalksOn) {
    BaseEnemyController* enemy = SpawnWalker();
    auto* movement = enemy->AddEnemyComponent<EnemyMovementComponent>();
    auto* knockback = enemy->AddEnemyComponent<EnemyKnockbackComponent>();
    auto row = std::make_shared<EnemyDataSO>(*enemy->EnemyData);
    row->moveSpeed = 1;
    enemy->InitializeAsync(row->enemyID, row).Forget();
    enemy->GetNode()->SetPosition({0, 3});
    Frames(1);
    enemy->ApplyKnockback({0, 1}, 2);
    EXPECT_TRUE(enemy->IsKnockbackActive());
    EXPECT_FALSE(movement->IsMoving());
    Seconds(0.5);
    float pushed = enemy->Position().y;
    EXPECT_GT(pushed, 3.5f);
    Seconds(1.5);
    EXPECT_FALSE(knockback->IsKnockbackActive());
    float stopped = enemy->Position().y;
    Seconds(1);
    EXPECT_NEAR(enemy->Position().y, stopped - 1, 0.05f);  // walking down again at its speed
    // Pushed up against the top of the field it is pinned there.
    enemy->GetNode()->SetPosition({0, 6.8f});
    enemy->ApplyKnockback({0, 1}, 2);
    Frames(2);
    EXPECT_FALSE(enemy->IsKnockbackActive());
    EXPECT_LE(enemy->Position().y, 6.8f);
}

// The stealth threshold is a share of the row's health, not of the scaled one: a walker scaled to
// twice its row's health hides at a quarter of its own.
TEST_F(EnemyTest, AStealthWalkerHidesByItsRowsHealthNotItsScaledOne) {
    auto row = StealthRow(1501, 0.5f);
    BaseEnemyController* enemy = SpawnStealthy(row);
    Frames(1);
    enemy->FinalMaxHealth = enemy->CurrentHealth = 200;
    Hit(enemy, 100);
    Frames(2);
    EXPECT_FALSE(enemy->IsStealthed());
    Hit(enemy, 50);
    Frames(2);
    EXPECT_TRUE(enemy->IsStealthed());
    // A DrFrost hit reveals it for the rest of this life; the next life of the object, as the
    // pool hands it out, may hide by its threshold again.
    enemy->TakeDamage(10, EUnitRaceType::Human, EUnitType::DrFrost, {});
    EXPECT_FALSE(enemy->IsStealthed());
    enemy->TakeDamage(20, EUnitRaceType::Human, EUnitType::Marine, {});
    Frames(2);
    EXPECT_FALSE(enemy->IsStealthed());
    enemy->OnSpawn();
    enemy->InitializeAsync(row->enemyID, row).Forget();
    Frames(1);
    EXPECT_FALSE(enemy->IsStealthed());
    Hit(enemy, 60);
    Frames(2);
    EXPECT_TRUE(enemy->IsStealthed());
}

// A hidden enemy keeps its look through the flashes of its colour: a hit's red and a heal's green
// each ended on plain white, so that an enemy hit while hidden was drawn as if shown while the
// hero's shots still passed it. A revealing hit takes the look off.
TEST_F(EnemyTest, AHiddenEnemyKeepsItsLookThroughTheFlashesOfAHitAndAHeal) {
    BaseEnemyController* enemy = SpawnStealthy(StealthRow(1502, 1));  // hidden from the start
    Frames(1);
    ASSERT_TRUE(enemy->IsStealthed());
    const engine::SpriteRenderer* sprite = enemy->SpriteRenderer();
    auto drawn = [sprite] { return sprite->color * sprite->material; };
    const engine::Color hidden = drawn();
    ASSERT_LT(hidden.a, 1);
    Hit(enemy, 10);
    Seconds(0.3);
    EXPECT_TRUE(enemy->IsStealthed());
    EXPECT_EQ(drawn(), hidden);
    enemy->Heal(5);
    Seconds(0.3);
    EXPECT_EQ(drawn(), hidden);
    enemy->TakeDamage(10, EUnitRaceType::Human, EUnitType::DrFrost, {});
    Seconds(0.3);
    EXPECT_FALSE(enemy->IsStealthed());
    EXPECT_EQ(drawn(), engine::Color::White());
}

// Parts are found by their exact type, also one asked for before it came; a clean-up forgets them.
TEST_F(EnemyTest, AnEnemyFindsEachPartByItsTypeBeforeAndAfterItComes) {
    BaseEnemyController* enemy = SpawnWalker();
    EXPECT_EQ(enemy->GetEnemyComponent<EnemyStealthComponent>(), nullptr);
    auto* stealth = enemy->AddEnemyComponent<EnemyStealthComponent>();
    auto* movement = enemy->AddEnemyComponent<EnemyMovementComponent>();
    EXPECT_EQ(enemy->GetEnemyComponent<EnemyStealthComponent>(), stealth);
    EXPECT_EQ(enemy->GetEnemyComponent<EnemyMovementComponent>(), movement);
    EXPECT_EQ(enemy->GetEnemyComponent<EnemyAttackComponent>(), nullptr);
    enemy->Cleanup();
    EXPECT_EQ(enemy->GetEnemyComponent<EnemyStealthComponent>(), nullptr);
}

// A pool's copy finds the stealth part it carries when it wakes, not through `AddEnemyComponent`;
// each question and hit that reads stealth reaches the part: the revealing units' hits alone reveal
// it, and so does the pool's next life.
TEST_F(EnemyTest, ACopysStealthPartIsReachedByEveryQuestionAndHitThatReadsStealth) {
    BaseEnemyController* original = SpawnWalker();
    original->AddEnemyComponent<EnemyStealthComponent>();
    auto* copy = original->GetNode()->Clone()->GetComponent<BaseEnemyController>();
    auto row = std::make_shared<EnemyDataSO>();
    row->enemyID = 1501;
    row->maxHealth = 100;
    copy->InitializeAsync(row->enemyID, row).Forget();
    Frames(1);
    auto* stealth = copy->GetEnemyComponent<EnemyStealthComponent>();
    ASSERT_NE(stealth, nullptr);
    ASSERT_NE(stealth, original->GetEnemyComponent<EnemyStealthComponent>());
    stealth->ForceActivateStealth();
    EXPECT_TRUE(copy->IsStealthed());
    EXPECT_TRUE(copy->ShouldIgnoreProjectile(EUnitType::Turret));
    for (EUnitType unit : {EUnitType::Marine, EUnitType::Archon, EUnitType::Thor}) {
        copy->TakeDamage(1, EUnitRaceType::Human, unit, {});
        EXPECT_TRUE(copy->IsStealthed()) << static_cast<int>(unit);
    }
    for (EUnitType unit : {EUnitType::DrFrost, EUnitType::Vessel, EUnitType::Ninja}) {
        stealth->ForceActivateStealth();
        copy->TakeDamage(1, EUnitRaceType::Human, unit, {});
        EXPECT_FALSE(copy->IsStealthed()) << static_cast<int>(unit);
    }
    stealth->ForceActivateStealth();
    copy->OnSpawn();
    EXPECT_FALSE(stealth->IsStealthed());
}

// An enemy's trigger meets the player's shots but never another enemy: a crowd standing on itself
// finds no contacts.
TEST_F(EnemyTest, AnEnemysTriggerMeetsTheShotsButNotOtherEnemies) {
    BaseEnemyController* listener = SpawnWalker();
    SpawnWalker();  // on the same spot
    engine::Node* shot = engine::Node::Create("Shot");
    auto* shotCircle = shot->AddComponent<engine::CircleCollider>();
    shotCircle->SetRadius(0.1f);
    shotCircle->SetTrigger(true);
    std::vector<std::string> heard;
    listener->GetNode()->GetComponent<engine::Collider>()->OnTriggerStay().Connect(
        listener->GetNode(),
        [&](engine::Ref<engine::Collider> other) { heard.push_back(other->GetNode()->Name()); });
    Frames(3);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Walker"), 0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Shot"), static_cast<long>(heard.size()));
}

// Whom a collider's contact reaches, told by the enemy's mark on its own colliders, is what the walk
// up the collider's nodes finds, through each change that moves the walk's answer: a part below the
// enemy, a pool's copy, the detection area, nodes moved under another enemy, the enemy destroyed
// while its node lives on, a second enemy on a node, which the walk does not reach.
TEST_F(EnemyTest, AColliderIsTheBodyOfTheEnemyThatTheWalkUpItsNodesFinds) {
    BaseEnemyController* walker = SpawnWalker();
    BaseEnemyController* other = SpawnWalker();
    engine::Node* node = walker->GetNode();
    engine::Collider* circle = node->GetComponent<engine::Collider>();
    ASSERT_EQ(circle->BodyOwner(), walker);  // the answer comes from the mark, not the walk
    auto childCircle = [&](const char* name) {
        engine::Node* child = node->AddChild(name);
        child->SetActive(false);
        return child->AddComponent<engine::CircleCollider>();
    };
    engine::Collider* area = childCircle("Area");
    engine::Collider* part = childCircle("Part");
    auto* copy = node->Clone()->GetComponent<BaseEnemyController>();
    engine::Collider* copyCircle = copy->GetNode()->GetComponent<engine::Collider>();
    ASSERT_EQ(copyCircle->BodyOwner(), copy);

    struct Case {
        const char* what;
        std::function<void()> change;
        engine::Collider* collider;
        BaseEnemyController* body;
    };
    const std::vector<Case> cases = {
        {"the hit circle", [] {}, circle, walker},
        {"a part below", [] {}, part, walker},
        {"the copy's hit circle", [] {}, copyCircle, copy},
        {"the detection area", [&] { walker->_projectileDetectionArea = area->GetNode(); }, area, nullptr},
        {"the hit circle beside the area", [] {}, circle, walker},
        {"the area named on the enemy's own node", [&] { walker->_projectileDetectionArea = node; }, circle,
         nullptr},
        {"the hit circle under another enemy",
         [&] {
             walker->_projectileDetectionArea = area->GetNode();
             node->SetParent(other->GetNode());
         },
         circle, walker},
        {"a part moved under another enemy", [&] { part->GetNode()->SetParent(other->GetNode()); }, part,
         other},
        {"the enemy's destruction asked for", [&] { walker->Destroy(); }, circle, walker},
        {"the enemy destroyed, its node kept", [&] { Frames(1); }, circle, other},
        {"the area once the enemy is gone", [] {}, area, other},
        {"a second enemy on the other's node", [&] { other->GetNode()->AddComponent<BaseEnemyController>(); },
         other->GetNode()->GetComponent<engine::Collider>(), other},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(EnemyBodyFoundByWalk(c.collider), c.body) << c.what;
        EXPECT_EQ(EnemyBodyOf(c.collider), c.body) << c.what;
    }
}

// A node being taken apart empties its component list before it destroys its components: a hook that
// runs then and asks whose body the node's collider is hears what the walk finds, the enemy above it.
TEST_F(EnemyTest, AColliderAskedWhileItsNodeIsTakenApartIsWhatTheWalkFinds) {
    struct Asker : engine::Component {
        engine::Collider* collider = nullptr;
        BaseEnemyController** heard = nullptr;
        void OnDestroy() override { *heard = EnemyBodyOf(collider); }
    };
    BaseEnemyController* above = SpawnWalker();
    engine::Node* node = above->GetNode()->AddChild("Part");
    auto* asker = node->AddComponent<Asker>();  // in front of the enemy, so destroyed before it
    auto* enemy = node->AddComponent<BaseEnemyController>();
    asker->collider = node->GetComponent<engine::Collider>();
    ASSERT_EQ(asker->collider->BodyOwner(), enemy);
    BaseEnemyController* heard = enemy;
    asker->heard = &heard;
    node->Destroy();
    Frames(1);
    EXPECT_EQ(heard, above);
}

}  // namespace
}  // namespace cb::testing
