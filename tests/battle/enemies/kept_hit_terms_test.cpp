// An enemy keeps the race factor, its debuffs' factors and the global damage reduction from one hit
// to the next, and every hit still takes them as they stand at its moment.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemies_fixture.h"
#include "battle/enemies/snake/snake_body.h"
#include "engine/app/reset_registry.h"

namespace cb::testing {
namespace {

constexpr float kHit = 100;

class KeptHitTermsTest : public EnemiesTest {
protected:
    static EnemyRow WalkerRow(float humanResist = 0) {
        auto row = std::make_shared<EnemyDataSO>();
        row->enemyID = 11001;
        row->enemyType = EEnemyType::Normal;
        row->maxHealth = 1e6f;
        row->enemyResist =
            std::vector<EUnitRaceType>{EUnitRaceType::Machine, EUnitRaceType::Nature, EUnitRaceType::Human};
        row->enemyResistRate = std::vector<float>{0.95f, -0.5f, humanResist};
        return row;
    }
    BaseEnemyController* Walker() {
        auto* enemy = engine::Node::Create("Walker")->AddComponent<BaseEnemyController>();
        enemy->InitializeAsync(11001, WalkerRow()).Forget();
        return enemy;
    }
    static void Vulnerable(BaseEnemyController* enemy, int32_t stacks) {
        enemy->ApplyDebuff(EDebuffType::Vulnerable, 1, stacks, 0, {}, std::nullopt, 1);
    }
};

// Two walkers take the same hits through the same changes, all within one frame but where time
// must pass: one keeps its terms, the other works them out afresh at every hit.
TEST_F(KeptHitTermsTest, EveryHitTakesTheTermsInForceAtItsMoment) {
    BaseEnemyController* kept = Walker();
    BaseEnemyController* fresh = Walker();
    const std::vector<EUnitRaceType> stageRaces{EUnitRaceType::Human};
    const std::vector<float> stageRates{0.3f};
    struct Step {
        const char* what;
        std::function<void()> change;
        EUnitRaceType race = EUnitRaceType::Human;
    };
    auto onBoth = [&](auto change) {
        return [=] {
            change(kept);
            change(fresh);
        };
    };
    const Step steps[] = {
        {"the first hit", [] {}},
        {"the same hit again", [] {}},
        {"another race, weak", [] {}, EUnitRaceType::Nature},
        {"the first race again", [] {}},
        {"a vulnerable debuff lands", onBoth([](BaseEnemyController* e) { Vulnerable(e, 1); })},
        {"it grows", onBoth([](BaseEnemyController* e) { Vulnerable(e, 2); })},
        {"a human weakness lands", onBoth([](BaseEnemyController* e) {
             e->ApplyDebuff(EDebuffType::WeaknessHuman, 1, 1, 0, {}, std::nullopt, 1);
         })},
        {"the weakness is taken off",
         onBoth([](BaseEnemyController* e) { e->RemoveDebuff(EDebuffType::WeaknessHuman); })},
        {"a resisted race, whose factor the equipment may ease", [] {}, EUnitRaceType::Machine},
        {"the first race after it", [] {}},
        {"every debuff runs out", [&] { Seconds(6); }},
        {"the stage's resistances",
         [&] { BaseEnemyController::SetGlobalStageResistances(&stageRaces, &stageRates); }},
        {"the stage's resistances go",
         [] { BaseEnemyController::SetGlobalStageResistances(nullptr, nullptr); }},
        {"the global reduction starts", [] { BaseEnemyController::ApplyGlobalDamageReduction(40, 0.5f); }},
        {"the global reduction ends", [&] { Seconds(0.6); }},
        {"another row", onBoth([](BaseEnemyController* e) { e->EnemyData = WalkerRow(-1); })},
        {"a debuff lands again", onBoth([](BaseEnemyController* e) { Vulnerable(e, 3); })},
        {"the debuffs' holder goes",
         onBoth([](BaseEnemyController* e) { e->Debuffs()->DestroyImmediate(); })},
        {"the stage's resistances, before the game's state is reset",
         [&] { BaseEnemyController::SetGlobalStageResistances(&stageRaces, &stageRates); }},
        {"the game's state reset", [] { engine::ResetRegistry::ResetAll(); }},
    };
    float last = 0;
    for (const Step& step : steps) {
        step.change();
        fresh->ForgetHitTerms();
        kept->TakeDamage(kHit, step.race, EUnitType::Marine, {});
        fresh->TakeDamage(kHit, step.race, EUnitType::Marine, {});
        ASSERT_GT(fresh->LastAppliedDamage, 0) << step.what;
        EXPECT_EQ(kept->LastAppliedDamage, fresh->LastAppliedDamage) << step.what;
        // Each step but the repeated hit changes what the hit takes: none is idle.
        if (&step != &steps[1]) EXPECT_NE(fresh->LastAppliedDamage, last) << step.what;
        last = fresh->LastAppliedDamage;
    }
}

// A snake body's minion hits run the shared pipeline with the vanguard's resistances of bodies.
TEST_F(KeptHitTermsTest, ABodysMinionHitsFollowTheVanguardsResistances) {
    BaseSnakeController* snake = SpawnSnake();
    Seconds(6);
    SnakeBody* body = snake->FirstBody();
    ASSERT_TRUE(body && body->IsValidAttackTarget());
    auto hit = [&] {
        body->TakeMinionDamage(1, EUnitRaceType::Human, 3, {});
        return body->LastAppliedDamage;
    };
    const float plain = hit();
    SnakeBody::SetVanguardResistances({EUnitRaceType::Human}, {0.5f});
    EXPECT_FLOAT_EQ(hit(), plain * 0.5f);
    SnakeBody::SetVanguardResistances({EUnitRaceType::Human}, {-0.5f});  // a weakness, kept
    EXPECT_FLOAT_EQ(hit(), plain * 1.5f);
    SnakeBody::ClearVanguardResistances();
    EXPECT_FLOAT_EQ(hit(), plain);
}

// A pooled enemy may come back with a row made where its last one lay, which the kept terms
// cannot tell apart by its address: its terms are worked out again at its first hit. The row is
// changed in place here, as such a row would be met.
TEST_F(KeptHitTermsTest, ARespawnedEnemyTakesItsNewRowsTerms) {
    auto row = std::make_shared<EnemyDataSO>(*WalkerRow());
    auto* enemy = engine::Node::Create("Walker")->AddComponent<BaseEnemyController>();
    enemy->InitializeAsync(11001, row).Forget();
    const auto hit = [&] {
        enemy->TakeDamage(kHit, EUnitRaceType::Nature, EUnitType::Marine, {});
        return enemy->LastAppliedDamage;
    };
    const float weak = hit();
    enemy->OnDespawn();
    row->enemyResistRate = std::vector<float>{0.95f, 0, 0};
    enemy->OnSpawn();
    enemy->InitializeAsync(11001, row).Forget();
    const float taken = hit();
    EXPECT_NE(taken, weak) << "the new row's resistance moved nothing";
    enemy->ForgetHitTerms();
    EXPECT_EQ(taken, hit());
}

}  // namespace
}  // namespace cb::testing
