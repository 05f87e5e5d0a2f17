// The alive-enemy registry: an enemy enters once however often it is registered, a punching bag's
// death changes nothing, and only elites and bosses count as such (a punching bag does not).
#include <gtest/gtest.h>

#include "flow_fixture.h"

namespace cb {
namespace {

using testing::FlowTest;

struct SpawnCounter : engine::Component {
    int spawned = 0;
    void OnSpawned(const EnemyEventData&) { ++spawned; }
};

class RegistryTest : public FlowTest {
protected:
    RegistryTest() {
        counter = engine::Node::Create("SpawnCounter")->AddComponent<SpawnCounter>();
        EventManager::Subscribe<EnemyEventData>(GameEventType::EnemySpawned, counter,
                                                &SpawnCounter::OnSpawned);
    }
    ~RegistryTest() override {
        EventManager::Unsubscribe<EnemyEventData>(GameEventType::EnemySpawned, counter,
                                                  &SpawnCounter::OnSpawned);
    }
    BaseEnemyController* Spawn(int32_t id) {
        auto task = Get<EnemyManager>().SpawnSingleEnemyAtPositionAsync(id, {0, 5}, true);
        Frames(2);
        return task.IsDone() ? task.Result().Get() : nullptr;
    }
    SpawnCounter* counter = nullptr;
};

TEST_F(RegistryTest, AnEnemyEntersOnceAndAPunchingBagNeitherDiesNorCountsAsABoss) {
    EnemyManager& enemies = Get<EnemyManager>();
    BaseEnemyController* crawler = Spawn(1001);
    ASSERT_NE(crawler, nullptr);
    const int32_t counted = enemies.LastWaveActualSpawnCount();
    enemies.RegisterEnemy(crawler);
    EXPECT_EQ(enemies.AliveEnemyCount(), 1);
    EXPECT_EQ(counter->spawned, 1);
    EXPECT_EQ(enemies.LastWaveActualSpawnCount(), counted);

    BaseEnemyController* bag = Spawn(13501);
    ASSERT_NE(bag, nullptr);
    EXPECT_FALSE(enemies.HasEliteOrBossAlive());
    enemies.HandleEnemyDeath(bag);
    EXPECT_EQ(enemies.AliveEnemyCount(), 2);
    EXPECT_TRUE(log_->deaths.empty());

    ASSERT_NE(Spawn(1101), nullptr);
    EXPECT_TRUE(enemies.HasEliteOrBossAlive());
    EXPECT_EQ(enemies.GetAttackingEnemyCount(), 0);  // walkers never attack as snake bodies do
}

}  // namespace
}  // namespace cb
