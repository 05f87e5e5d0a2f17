// The target registry: a new enemy is out of the bunker-measured queries for its first tenth of a
// second, the priority goes boss, elite, others, ties go to the enemy registered first, and the
// nearest from a point is the nearest that may be targeted.
#include <gtest/gtest.h>

#include <optional>

#include "engine/physics/physics.h"
#include "flow_fixture.h"

namespace cb {
namespace {

using testing::FlowTest;

class DetectionTest : public FlowTest {
protected:
    DetectionTest() {
        Managers::Instance()->CreateManager<DetectionManager>(230, true);
        Frames(2);
    }
    DetectionManager& Detection() { return Get<DetectionManager>(); }
    BaseEnemyController* Spawn(int32_t id, engine::Vec2 at) {
        auto task = Get<EnemyManager>().SpawnSingleEnemyAtPositionAsync(id, at, true);
        Frames(1);
        EXPECT_TRUE(task.IsDone());
        BaseEnemyController* enemy = task.IsDone() ? task.Result().Get() : nullptr;
        if (enemy) enemy->GetNode()->SetPosition(at);
        return enemy;
    }
};

TEST_F(DetectionTest, ANewEnemyIsOutOfTheBunkersReachForATenthOfASecond) {
    BaseEnemyController* crawler = Spawn(1001, {0, 3});
    ASSERT_NE(crawler, nullptr);
    EXPECT_EQ(Detection().RegisteredCount(), 1u);
    EXPECT_TRUE(Detection().GetEnemiesInRange(50).empty());
    EXPECT_TRUE(Detection().GetNearestEnemyFromPosition({0, 3}, 1.0f, false));  // measured from a point: seen
    Seconds(0.12);
    EXPECT_EQ(Detection().GetEnemiesInRange(50).size(), 1u);
}

TEST_F(DetectionTest, PriorityGoesToEliteOverANearerEnemyAndTiesToTheFirstRegistered) {
    BaseEnemyController* near = Spawn(1001, {0, 2});
    BaseEnemyController* twin = Spawn(1002, {0, 2});
    BaseEnemyController* elite = Spawn(1101, {0, 6});
    ASSERT_TRUE(near && twin && elite);
    Seconds(0.12);
    // They walked meanwhile; put them back where the test wants them, before any measurement.
    near->GetNode()->SetPosition({0, 2});
    twin->GetNode()->SetPosition({0, 2});
    elite->GetNode()->SetPosition({0, 6});
    EXPECT_EQ(Detection().GetNearestEnemy(50, false, false).Get(), near);
    EXPECT_EQ(Detection().GetPriorityTarget(50, false, true, false).Get(), elite);
    EXPECT_EQ(Detection().GetPriorityTarget(50, false, false, false).Get(), near);
}

// The nearest from a point is the nearest that may be targeted: a fallen enemy nearer still does
// not shorten the search, and of two at one distance the first registered stays.
TEST_F(DetectionTest, TheNearestFromAPointPassesOverAFallenEnemyAndTiesToTheFirstRegistered) {
    BaseEnemyController* far = Spawn(1001, {0, 3});
    BaseEnemyController* fallen = Spawn(1001, {0, 1});
    BaseEnemyController* near = Spawn(1001, {0, 2});
    BaseEnemyController* twin = Spawn(1002, {0, 2});
    ASSERT_TRUE(far && fallen && near && twin);
    far->GetNode()->SetPosition({0, 3});
    fallen->GetNode()->SetPosition({0, 1});
    near->GetNode()->SetPosition({0, 2});
    twin->GetNode()->SetPosition({0, 2});
    fallen->CurrentHealth = 0;
    EXPECT_EQ(Detection().GetNearestEnemyFromPosition({0, 0}, 5, false).Get(), near);
    EXPECT_EQ(Detection().GetNearestEnemyFromPosition({0, 0}, 1.5f, false).Get(), nullptr);
    EXPECT_EQ(Detection().GetNearestEnemyFromPosition({0, 0}, 2.5f, false).Get(), near);
}

TEST(ProjectileSweepTest, ALongStepHitsATargetBesideItsMiddle) {
    EXPECT_TRUE(ProjectileCollisionHelper::NeedsSweepCheck({0, 0}, {0, 2}, 0.5f));
    EXPECT_FALSE(ProjectileCollisionHelper::NeedsSweepCheck({0, 0}, {0, 0.4f}, 0.5f));
    EXPECT_TRUE(ProjectileCollisionHelper::DidPassThrough({0, 0}, {0, 4}, {0.3f, 2}, 0.5f));
    EXPECT_FALSE(ProjectileCollisionHelper::DidPassThrough({0, 0}, {0, 0}, {2, 0}, 0.5f));
}

// Units may ask for the enemies' mask before the battle scene defines their layer.
TEST(PhysicsQueryTest, TheEnemyMaskAskedBeforeItsLayerExistsIsLookedUpAgain) {
    PhysicsQueryUtil::ResetCache();
    engine::PhysicsLayers& layers = engine::Physics::World().Layers();
    if (!layers.Find("Enemy")) EXPECT_EQ(PhysicsQueryUtil::EnemyLayerMask(), 0);
    std::optional<int> layer = layers.Define("Enemy");
    ASSERT_TRUE(layer);
    EXPECT_EQ(PhysicsQueryUtil::EnemyLayerMask(), static_cast<int>(engine::LayerMask::Of(*layer).bits));
}

}  // namespace
}  // namespace cb
