// The battle's pool service: one pool per template with its first sizes, prewarming within the
// pool's maximum, the sweep at a game over that switches the field off without giving anything
// back, and the return of everything live but the enemies.
#include <gtest/gtest.h>

#include "battle/flow/pools/object_pool_manager.h"
#include "core/managers/pooled_object.h"
#include "flow_fixture.h"

namespace cb {
namespace {

using testing::FlowTest;

class Token : public PooledObject<Token> {
public:
    void OnSpawn() override {}
    void OnDespawn() override {}
};

class PoolsTest : public FlowTest {
protected:
    PoolsTest() {
        engine::Node* node = engine::Node::Create("TokenTemplate");
        node->SetActive(false);
        token = node->AddComponent<Token>();
    }
    ObjectPoolManager& Pools() { return Get<ObjectPoolManager>(); }
    Token* token = nullptr;
};

TEST_F(PoolsTest, ATemplateKeepsItsFirstPoolAndPrewarmingStaysWithinItsMaximum) {
    ObjectPool<Token>* pool = Pools().GetPool(token, 3, 10);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(Pools().GetPool(token, 30, 500), pool);
    EXPECT_EQ(pool->MaxSize(), 10);
    auto prewarm = Pools().PrewarmPoolAsync(engine::Ref<Token>(token), 12);
    Frames(1);
    EXPECT_FALSE(prewarm.IsDone());  // a frame after every fifth object
    Frames(3);
    ASSERT_TRUE(prewarm.IsDone());
    EXPECT_EQ(pool->CountInactive(), 10);

    engine::Node* other = engine::Node::Create("OtherTemplate");
    other->SetActive(false);
    EXPECT_EQ(Pools().GetPool(other->AddComponent<Token>())->MaxSize(), 100);
}

// A battle left within its first frames clears the pools while a prewarm still fills one: the
// prewarm stops at its next frame, where it went on taking from the pool that was gone.
TEST_F(PoolsTest, APrewarmStopsWhenItsPoolIsClearedBetweenItsFrames) {
    ASSERT_NE(Pools().GetPool(token, 10, 100), nullptr);
    auto prewarm = Pools().PrewarmPoolAsync(engine::Ref<Token>(token), 40);
    Frames(1);
    ASSERT_FALSE(prewarm.IsDone());
    Pools().Cleanup();
    const size_t made = Pools().Container()->ChildCount();
    Frames(12);
    EXPECT_TRUE(prewarm.IsDone());
    EXPECT_EQ(Pools().Container()->ChildCount(), made) << "nothing taken from the cleared pool";
    EXPECT_EQ(Pools().GetPoolCount(), 0);
}

TEST_F(PoolsTest, AGameOverSwitchesTheFieldOffAndTheOwnersGiveBackLater) {
    ObjectPool<Token>* pool = Pools().GetPool(token);
    ASSERT_NE(pool, nullptr);
    Token* held = pool->Get();
    Token* carried = pool->Get();
    ASSERT_TRUE(held && carried);
    carried->GetNode()->SetParent(nullptr);  // its user took it out from under the holder
    EXPECT_EQ(Pools().ActiveCount(), 2u);

    EventManager::Dispatch(GameEventType::GameOver, GameOverEventData{});
    EXPECT_EQ(Pools().ActiveCount(), 0u);
    EXPECT_FALSE(held->GetNode()->ActiveSelf());
    EXPECT_TRUE(carried->GetNode()->ActiveSelf());
    EXPECT_EQ(pool->CountInactive(), 0);  // swept, not given back
    held->ReturnToPool();
    EXPECT_EQ(pool->CountInactive(), 1);

    // Between rounds everything live goes back, but the enemies stay.
    Token* shot = pool->Get();
    auto crawler = Get<EnemyManager>().SpawnSingleEnemyAtPositionAsync(1001, {0, 5}, true);
    Frames(2);
    ASSERT_TRUE(shot && crawler.IsDone() && crawler.Result());
    Pools().ReturnAllActiveProjectiles();
    EXPECT_FALSE(shot->GetNode()->ActiveSelf());
    EXPECT_EQ(pool->CountInactive(), 1);
    EXPECT_TRUE(crawler.Result()->GetNode()->ActiveSelf());
    EXPECT_EQ(Get<EnemyManager>().AliveEnemyCount(), 1);
}

// Hundreds taken and most given back in a jumbled order: the live set holds exactly the rest, in
// the order they were taken, which is the order everything live goes back in.
TEST_F(PoolsTest, TheLiveSetKeepsTheObjectsOutInTheOrderTaken) {
    ObjectPool<Token>* pool = Pools().GetPool(token, 10, 1000);
    ASSERT_NE(pool, nullptr);
    std::vector<Token*> taken;
    for (int i = 0; i < 300; ++i) taken.push_back(pool->Get());
    std::vector<Token*> out;
    for (size_t i = 0; i < taken.size(); ++i)
        if (i % 3 == 1) out.push_back(taken[i]);
    for (size_t step = 0; step < taken.size(); ++step) {
        const size_t i = (step * 7) % taken.size();  // every object once, jumbled
        if (i % 3 != 1) taken[i]->ReturnToPool();
    }
    EXPECT_EQ(Pools().ActiveCount(), out.size());
    ASSERT_EQ(pool->CountInactive(), 200);
    for (int i = 0; i < 200; ++i) pool->Get()->ReturnToPool();  // taken and given back again
    EXPECT_EQ(Pools().ActiveCount(), out.size());

    Pools().ReturnAllActiveProjectiles();
    EXPECT_EQ(Pools().ActiveCount(), 0u);
    for (auto last = out.rbegin(); last != out.rend(); ++last)
        EXPECT_EQ(pool->Get(), *last);  // last given back, first out
}

// An object destroyed while out leaves its entry in the live set. A new object that the
// allocator puts at its address, under its slot, is a new life: it is tracked, and goes back.
TEST_F(PoolsTest, ANewObjectWhereADestroyedOneStoodIsTracked) {
    ObjectPool<Token>* pool = Pools().GetPool(token, 10, 1000);
    ASSERT_NE(pool, nullptr);
    for (int round = 0; round < 8; ++round) {
        Token* gone = pool->Get();
        ASSERT_NE(gone, nullptr);
        gone->GetNode()->DestroyImmediate();
        Token* next = pool->Get();  // often made where the destroyed one stood
        ASSERT_NE(next, nullptr);
        Pools().ReturnAllActiveProjectiles();
        EXPECT_FALSE(next->GetNode()->ActiveSelf()) << "round " << round;
        EXPECT_EQ(pool->Get(), next) << "round " << round;
        next->ReturnToPool();
    }
}

}  // namespace
}  // namespace cb
