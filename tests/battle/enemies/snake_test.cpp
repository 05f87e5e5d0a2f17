#include <gtest/gtest.h>

#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemies_fixture.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/enemies/snake/snake_body.h"
#include "battle/enemies/snake/snake_head.h"
#include "battle/enemies/snake/snake_messages.h"
#include "battle/enemies/snake/snake_segment.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/marine/marine_projectile_controller.h"
#include "core/text/text_utility.h"
#include "engine/app/time.h"
#include "engine/physics/circle_collider.h"
#include "engine/signals/message_broker.h"
#include "engine/text/world_text.h"

namespace cb::testing {
namespace {

class SnakeTest : public EnemiesTest {
protected:
    struct FrontBodies {
        BaseSnakeController* snake;
        SnakeBody* first;
        SnakeBody* second;
        SnakeBody* third;
    };

    // A snake that has crawled in for the given time, with its first three bodies on the field.
    FrontBodies SnakeWithThreeBodies(float seconds) {
        BaseSnakeController* snake = SpawnSnake();
        Seconds(seconds);
        EXPECT_GE(snake->AliveBodies().size(), 3u);
        if (snake->AliveBodies().size() < 3) return {snake, nullptr, nullptr, nullptr};
        return {snake, snake->AliveBodies()[0].Get(), snake->AliveBodies()[1].Get(),
                snake->AliveBodies()[2].Get()};
    }
};

TEST_F(SnakeTest, RushesInWithItsBodiesFadingInOneByOne) {
    BaseSnakeController* snake = SpawnSnake();
    ASSERT_TRUE(snake->IsReady());
    EXPECT_EQ(snake->MaxBodyCount(), 36);
    EXPECT_FLOAT_EQ(snake->BerserkSpeed(), 3 * 0.01f);
    // At first only the head moves; every body waits at the start, hidden and untargetable.
    Frames(10);
    SnakeBody* first = snake->FirstBody();
    ASSERT_NE(first, nullptr);
    EXPECT_GT(snake->Head()->CurrentPositionT(), 0);
    EXPECT_FALSE(first->IsValidAttackTarget());
    EXPECT_TRUE(first->IsStealthed());
    Seconds(6);
    EXPECT_TRUE(first->IsValidAttackTarget());
    EXPECT_FALSE(first->IsStealthed());
    EXPECT_EQ(first->hpText->text, "92");
    // Gaps hold: the first body one head space behind, the second one body space behind it.
    SnakeBody* second = snake->AliveBodies()[1].Get();
    EXPECT_NEAR(snake->Head()->CurrentPositionT() - first->CurrentPositionT(), snake->HeadSpaceT(), 0.01f);
    EXPECT_NEAR(first->CurrentPositionT() - second->CurrentPositionT(), snake->BodySpaceT(), 1e-4f);
    EXPECT_LT(snake->AliveBodies().back()->CurrentPositionT(), 0);
    // A minion's hit runs the shared formula, and the number on the body follows it too.
    first->TakeMinionDamage(10, EUnitRaceType::Human, 3, {});
    EXPECT_LT(first->CurrentHealth, 92);
    Frames(10);
    EXPECT_EQ(first->hpText->text, TextUtility::FormatDamageText(first->CurrentHealth, false));
}

// A snake keeps no health of its own; its bodies do. Every revive pushes it back all the same:
// 0.3 of its path for the first, 0.4 after that, with the battle standing still meanwhile.
TEST_F(SnakeTest, ARevivePushesTheSnakeBackAlongItsPath) {
    BaseSnakeController* snake = SpawnSnake();
    Seconds(8);
    for (const auto& [reviveCount, distance] : {std::pair{0, 0.3f}, std::pair{1, 0.4f}}) {
        const float before = snake->Head()->CurrentPositionT();
        OnClickAdContinue answer;
        answer.Retry = true;
        answer.ReviveCount = reviveCount;
        engine::MessageBroker::Publish(answer);
        EXPECT_FLOAT_EQ(engine::Time::Scale(), 0);
        EXPECT_NEAR(snake->Head()->CurrentPositionT(), before - distance, 1e-4f);
        Seconds(1);
        EXPECT_GT(engine::Time::Scale(), 0);
    }
}

// Leaving a battle destroys its pooled bodies while their snake may still move for a frame.
TEST_F(SnakeTest, ADestroyedBodyLeavesNoLinkToItselfInTheChain) {
    auto [snake, first, second, third] = SnakeWithThreeBodies(8);
    ASSERT_NE(third, nullptr);
    second->GetNode()->DestroyImmediate();
    EXPECT_EQ(first->NextNode(), third);
    EXPECT_EQ(third->PrevNode(), first);
    snake->Head()->GetNode()->DestroyImmediate();
    EXPECT_EQ(first->PrevNode(), nullptr);
    Frames(3);
}

TEST_F(SnakeTest, KillingAMiddleBodyClosesTheGapAndTheLastBodyEndsTheSnake) {
    BaseSnakeController* snake = SpawnSnake();
    Seconds(8);
    SnakeBody* body1 = snake->AliveBodies()[0].Get();
    SnakeBody* body2 = snake->AliveBodies()[1].Get();
    ASSERT_TRUE(body2->IsValidAttackTarget());
    float headBefore = snake->Head()->CurrentPositionT();
    float body2Before = body2->CurrentPositionT();
    body2->TakeDamage(1e6f, EUnitRaceType::Human, EUnitType::Marine, {});
    EXPECT_TRUE(snake->IsMovementLocked());
    EXPECT_EQ(snake->RemainingBodyCount(), 35);
    Frames(20);
    EXPECT_FALSE(snake->IsMovementLocked());
    EXPECT_NEAR(snake->Head()->CurrentPositionT(), headBefore - snake->BodySpaceT(), 0.003f);
    EXPECT_NEAR(body1->CurrentPositionT(), body2Before, 0.003f);
    EXPECT_EQ(body1->NextNode(), snake->AliveBodies()[1].Get());
}

// The head's gap belongs to whichever body is behind the head now: once the first body dies, the
// second closes up to the head's gap, and the third keeps a body's gap behind it.
TEST_F(SnakeTest, TheBodyThatComesToFollowTheHeadKeepsTheHeadsGap) {
    auto [snake, first, second, third] = SnakeWithThreeBodies(10);
    ASSERT_NE(third, nullptr);
    ASSERT_TRUE(first->IsValidAttackTarget());
    first->TakeDamage(1e6f, EUnitRaceType::Human, EUnitType::Marine, {});
    Seconds(3);
    ASSERT_EQ(second->PrevNode(), snake->Head());
    const float headGap = snake->HeadSpaceT();
    ASSERT_GT(snake->BodySpaceT() - headGap, 0.5f * headGap);
    EXPECT_NEAR(snake->Head()->CurrentPositionT() - second->CurrentPositionT(), headGap, 0.25f * headGap);
    EXPECT_NEAR(second->CurrentPositionT() - third->CurrentPositionT(), snake->BodySpaceT(), 1e-4f);
}

// A shot's contact finds the enemy whose collider it met: each of a body's hit circles is the body,
// a part hung below a body, even a hidden one, is the body, and the head, which is no enemy, is its
// snake's.
TEST_F(SnakeTest, AColliderBelongsToTheNearestEnemyAtOrAboveIt) {
    BaseSnakeController* snake = SpawnSnake();
    Seconds(8);
    for (size_t i = 0; i < 2; ++i) {
        SnakeBody* body = snake->AliveBodies()[i].Get();
        std::vector<engine::CircleCollider*> circles =
            body->GetNode()->GetComponents<engine::CircleCollider>();
        ASSERT_EQ(circles.size(), body->segments.size());
        for (engine::CircleCollider* circle : circles) EXPECT_EQ(EnemyBodyOf(circle), body);
        engine::Node* part = body->segments[0]->GetNode()->AddChild("Part");
        part->SetActive(false);
        EXPECT_EQ(EnemyBodyOf(part->AddComponent<engine::CircleCollider>()), body);
    }
    auto* onHead = snake->Head()->GetNode()->AddComponent<engine::CircleCollider>();
    EXPECT_EQ(EnemyBodyOf(onHead), snake);
    EXPECT_EQ(EnemyBodyOf(engine::Node::Create("Loose")->AddComponent<engine::CircleCollider>()), nullptr);
    EXPECT_EQ(EnemyBodyOf(nullptr), nullptr);
}

TEST_F(SnakeTest, TheLastBodysDeathRemovesTheSnakeWithItsBodies) {
    BaseSnakeController* snake = SpawnSnake(SnakeRow("Normal_01", 4002));
    engine::Ref<BaseSnakeController> alive(snake);
    std::vector<engine::Ref<SnakeBody>> bodies = snake->AliveBodies();
    ASSERT_EQ(bodies.size(), 4u);
    for (int second = 0; second < 30 && alive && snake->RemainingBodyCount() > 0; ++second) {
        for (auto& body : bodies)
            if (body && body->IsAlive() && body->IsValidAttackTarget())
                body->TakeDamage(1e6f, EUnitRaceType::Human, {});
        Seconds(1);
    }
    EXPECT_FALSE(alive);
    for (auto& body : bodies) EXPECT_FALSE(body);
}

TEST_F(SnakeTest, ABodyThatDiesHiddenIsStillUnlinkedAndCounted) {
    BaseSnakeController* snake = SpawnSnake(SnakeRow("Normal_01", 4002));
    Seconds(6);
    std::vector<engine::Ref<SnakeBody>> bodies = snake->AliveBodies();
    ASSERT_EQ(bodies.size(), 4u);
    bodies[1]->GetNode()->SetActive(false);
    bodies[1]->Die();
    Frames(1);
    EXPECT_EQ(snake->RemainingBodyCount(), 3);
    EXPECT_EQ(bodies[0]->NextNode(), bodies[2].Get());
    EXPECT_EQ(bodies[2]->PrevNode(), bodies[0].Get());
    engine::Ref<BaseSnakeController> alive(snake);
    for (size_t i : {0u, 2u, 3u}) {
        bodies[i]->GetNode()->SetActive(false);
        bodies[i]->Die();
    }
    Frames(2);
    EXPECT_FALSE(alive);
}

TEST_F(SnakeTest, OneParalysedBodyStopsTheSnakeAndOneSlowedBodySlowsIt) {
    BaseSnakeController* snake = SpawnSnake();
    Seconds(8);
    float crawl = snake->MoveSpeed();
    ASSERT_GT(crawl, 0);
    SnakeBody* tail = snake->AliveBodies().back().Get();
    tail->ApplyDebuff(EDebuffType::Paralysis, 1, 1, 0, {}, 1.0f, 1);
    Frames(1);
    EXPECT_EQ(snake->MoveSpeed(), 0);
    float t = snake->Head()->CurrentPositionT();
    Seconds(0.5);
    EXPECT_EQ(snake->Head()->CurrentPositionT(), t);
    Seconds(1);
    tail->ApplyDebuff(EDebuffType::Slow, 1, 1, 0, {}, 1.0f, 0.4f);
    Frames(1);
    EXPECT_NEAR(snake->MoveSpeed(), 0.6f * snake->CurrentBaseSpeed(), 1e-6f);
}

TEST_F(SnakeTest, ASnakeWithoutPathOrBodiesFailsItsSpawnAndLeavesNothing) {
    struct Case {
        EnemyRow row;
        int32_t stage;  // 7001 is a punch king stage: no snake heads there
    };
    const int32_t usual = Managers::Find<SceneManager>()->SelectedStageID;
    for (const Case& c : {Case{SnakeRow("NoSuchPath"), usual}, Case{SnakeRow("Normal_01", 999999), usual},
                          Case{SnakeRow(), 7001}}) {
        Managers::Find<SceneManager>()->SelectedStageID = c.stage;
        auto* snake = SnakePrefabs::InstantiateSnake()->GetComponent<BaseSnakeController>();
        engine::Ref<BaseSnakeController> ref(snake);
        std::vector<engine::Ref<engine::Node>> parts;
        snake->InitializeAsync(c.row->enemyID, c.row).Forget();
        for (engine::Node* child : snake->GetNode()->Children()) parts.emplace_back(child);
        EXPECT_TRUE(snake->InitializationFailed()) << c.row->splinePath << " " << c.stage;
        EXPECT_FALSE(snake->IsReady());
        Frames(1);
        EXPECT_FALSE(ref);
        for (const auto& part : parts) EXPECT_FALSE(part);
    }
    Managers::Find<SceneManager>()->SelectedStageID = usual;
}

// A gap closing and a push-back overlap: the snake stays held until the last of them lets go.
TEST_F(SnakeTest, TheSnakeStaysLockedUntilEveryHolderLetsGo) {
    BaseSnakeController* snake = SpawnSnake();
    Seconds(8);
    SnakeBody* second = snake->AliveBodies()[1].Get();
    ASSERT_TRUE(second->IsValidAttackTarget());
    second->TakeDamage(1e6f, EUnitRaceType::Human, EUnitType::Marine, {});
    snake->PushAllBackwardWithoutTimeScale(-0.05f).Forget();
    Seconds(0.35);  // the gap has closed, the push-back still slides
    EXPECT_TRUE(snake->IsMovementLocked());
    Seconds(0.3);
    EXPECT_FALSE(snake->IsMovementLocked());
}

TEST_F(SnakeTest, HitsInTheStartAreaDoNothingAndTheHeadChangesLookByQuarters) {
    BaseSnakeController* snake = SpawnSnake();
    SnakeBody* waiting = snake->AliveBodies().back().Get();
    waiting->TakeDamage(50, EUnitRaceType::Human, {});
    waiting->TakeMinionDamage(50, EUnitRaceType::Human, 3, {});
    EXPECT_FLOAT_EQ(waiting->CurrentHealth, 1267);
    EXPECT_EQ(snake->Head()->Heads().size(), 4u);
    EXPECT_EQ(snake->CurrentBerserkStage(), 0);
    // 36 bodies: more than 27 left is look 0, more than 18 look 1, more than 9 look 2, then 3.
    Seconds(14);
    int killed = 0;
    while (snake->RemainingBodyCount() > 27) {
        SnakeBody* first = snake->FirstBody();
        for (int frame = 0; frame < 600 && !first->IsValidAttackTarget(); ++frame) Frames(1);
        ASSERT_TRUE(first->IsValidAttackTarget());
        first->TakeDamage(1e6f, EUnitRaceType::Human, {});
        ++killed;
        Frames(20);
    }
    EXPECT_EQ(snake->CurrentBerserkStage(), 1);
    EXPECT_EQ(killed, 9);
    // The kill that crossed the quarter also slid the head back: the slide must not cut the
    // change of look short.
    Seconds(1);
    SnakeHead* head = snake->Head();
    EXPECT_EQ(head->CurrentLook(), head->Heads()[1].node.Get());
    EXPECT_TRUE(head->CurrentLook()->ActiveSelf());
    EXPECT_FALSE(head->Heads()[0].node->ActiveSelf());
    EXPECT_NEAR(head->GetNode()->LocalScale().x, 1, 1e-4f);
}

// A body waiting in the start area is out of the fight, and out of every shot's reach too: a bullet
// fired through the bodies piled there flies on (it was spent on the first of them, as a hammer's
// throw was ended there), and a body that has come out is met as before.
TEST_F(SnakeTest, ShotsPassThroughTheBodiesWaitingAtTheStart) {
    LoadTemplateFoldersOnce({"battle/units"});
    StartEffects();
    // A road that starts above the camera and leaves its start downwards (the first road now comes
    // in from beyond the right wall, where a bullet meets the wall before any body).
    BaseSnakeController* snake = SpawnSnake(SnakeRow("Center_01"));
    Seconds(5);  // the second body has left the start, the third is a second away from it
    SnakeBody* out = snake->FirstBody();
    SnakeBody* waiting = snake->AliveBodies().back().Get();
    ASSERT_TRUE(out->IsValidAttackTarget());
    ASSERT_FALSE(waiting->IsValidAttackTarget());
    engine::Node* bullet = PrefabLibrary::Load("Prefabs/Units/MarineBullet");
    ASSERT_NE(bullet, nullptr);
    auto* pool =
        Managers::Find<ObjectPoolManager>()->GetPool(bullet->GetComponent<MarineProjectileController>());
    // Up from the body's own point: the road leaves the start downwards, so nothing else stands there.
    auto shootUpFrom = [&](const SnakeBody* body) {
        MarineProjectileController* shot = pool->Get();
        DamageResult damage;
        damage.finalDamage = 10;
        shot->InitializeAsAuxiliaryWithDamageResult(body->Position(), {0, 1}, damage, 10, 0, 0.2f,
                                                    EUnitRaceType::Human, {}, 0, false, false);
        return shot;
    };
    const float waitingHealth = waiting->CurrentHealth;
    MarineProjectileController* past = shootUpFrom(waiting);
    Seconds(0.4);
    EXPECT_EQ(past->HitCount, 0);
    EXPECT_TRUE(past->IsActive);
    EXPECT_GT(past->GetNode()->Position().y, waiting->Position().y + 0.5f);
    EXPECT_FLOAT_EQ(waiting->CurrentHealth, waitingHealth);

    const float outHealth = out->CurrentHealth;
    MarineProjectileController* spent = shootUpFrom(out);
    Seconds(0.4);
    EXPECT_EQ(spent->HitCount, 1);
    EXPECT_FALSE(spent->IsActive);
    EXPECT_FLOAT_EQ(out->CurrentHealth, outHealth - 10);
}

// A push-back that takes a body that had come out back to the start takes its circles off the
// field with it, and they stand again once it crawls out.
TEST_F(SnakeTest, ABodyPushedBackToTheStartLeavesTheShotsReachUntilItComesOutAgain) {
    BaseSnakeController* snake = SpawnSnake();
    Seconds(5);
    SnakeBody* body = snake->FirstBody();
    auto circlesOn = [body] {
        size_t on = 0;
        for (const auto* circle : body->GetNode()->GetComponents<engine::CircleCollider>())
            on += circle->Enabled() ? 1 : 0;
        return on;
    };
    const size_t circles = body->GetNode()->GetComponents<engine::CircleCollider>().size();
    ASSERT_TRUE(body->IsValidAttackTarget());
    ASSERT_GT(circles, 0u);
    ASSERT_EQ(circlesOn(), circles);
    snake->PushAllBackwardWithoutTimeScale(-1).Forget();
    Seconds(1);
    ASSERT_FALSE(body->IsValidAttackTarget());
    EXPECT_EQ(circlesOn(), 0u);
    Seconds(6);
    ASSERT_TRUE(body->IsValidAttackTarget());
    EXPECT_EQ(circlesOn(), circles);
}

// Past the start zone the snake crawls; after ten seconds in the middle of the path it bursts, for
// as long as the head's place at the start of the wait gives (4 s from t = 0.6), then crawls again.
TEST_F(SnakeTest, AfterTenSecondsOfCrawlingTheSnakeBurstsForTheTimeItsPlaceGives) {
    BaseSnakeController* snake = SpawnSnake();
    snake->Head()->SetCurrentPositionT(0.6f);
    Seconds(1);
    EXPECT_FLOAT_EQ(snake->CurrentBaseSpeed(), snake->NormalSpeed());
    Seconds(9.5);
    EXPECT_FLOAT_EQ(snake->CurrentBaseSpeed(), snake->BerserkSpeed());
    Seconds(3.5);
    EXPECT_FLOAT_EQ(snake->CurrentBaseSpeed(), snake->BerserkSpeed());
    Seconds(1);
    EXPECT_FLOAT_EQ(snake->CurrentBaseSpeed(), snake->NormalSpeed());
}

// A body table whose kinds run out before its health values: the bodies past the end are plain.
TEST_F(SnakeTest, ABodyTableWithFewerKindsThanBodiesMakesTheRestPlain) {
    EnemySnakeHPDataSO table;
    table.SnakeBodyType = {ESnakeBodyType::Chest};
    table.BodyHP = {10, 20, 30};
    EXPECT_EQ(table.KindAt(0), ESnakeBodyType::Chest);
    EXPECT_EQ(table.KindAt(2), ESnakeBodyType::Normal);
}

}  // namespace
}  // namespace cb::testing
