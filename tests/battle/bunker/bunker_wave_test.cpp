// The bunker's waves over the real detection registry and damage calculator: a strike lands on the
// enemy its wave found, and never on another enemy that a pooled object became meanwhile.
#include <gtest/gtest.h>

#include <vector>

#include "battle/bunker/base_controller.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/units/units_fixture.h"

namespace cb::testing {
namespace {

class StruckEnemy : public BaseEnemyController {
public:
    std::vector<float> hits;
    void TakeDamage(float damage, EUnitRaceType, bool, EUnitType, engine::Vec2) override {
        hits.push_back(damage);
    }
};

class BunkerWaveTest : public UnitsTest {
protected:
    BunkerWaveTest() : UnitsTest(false) {
        row_.id = 1;
        row_.maxHealth = 1000;
        bunker_ = engine::Node::Create("Bunker")->AddComponent<BaseController>();
        bunker_->Initialize(&row_);
    }
    // An enemy 6 units from the bunker: a wave reaches it half a second after it starts.
    StruckEnemy* EnemyInReach() {
        auto* enemy = engine::Node::Create("Enemy")->AddComponent<StruckEnemy>();
        enemy->GetNode()->SetPosition({0, 6});
        enemy->CurrentHealth = enemy->FinalMaxHealth = 1000;
        enemy->IsInitialized = true;
        Get<DetectionManager>().RegisterEnemy(enemy);
        Seconds(0.2);  // until the registry has measured it
        return enemy;
    }

    BaseDataSO row_;
    BaseController* bunker_ = nullptr;
};

TEST_F(BunkerWaveTest, AStrikeLandsOnlyOnTheEnemyItsWaveFound) {
    StruckEnemy* found = EnemyInReach();
    bunker_->TriggerBunkerWaves(1);
    Seconds(0.3);
    EXPECT_TRUE(found->hits.empty()) << "the wave is still on its way";
    Seconds(0.4);
    ASSERT_EQ(found->hits.size(), 1u);
    EXPECT_FLOAT_EQ(found->hits[0], 70 * 0.25f);

    StruckEnemy* reused = EnemyInReach();
    bunker_->TriggerBunkerWaves(1);
    Seconds(0.1);
    reused->NextSpawnVersion();  // it died and the pool handed the object out again
    Seconds(0.6);
    EXPECT_TRUE(reused->hits.empty());
}

}  // namespace
}  // namespace cb::testing
