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

}  // namespace
}  // namespace cb
