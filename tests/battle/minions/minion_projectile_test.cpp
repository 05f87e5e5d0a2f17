// The minion shot: a swept hit at speed, piercing a set number of enemies once each, a homing shot
// whose target is gone flying on straight, and a homing shot that spares a pooled enemy's next life.
#include <gtest/gtest.h>

#include "battle/minions/minion_projectile.h"
#include "minion_field_fixture.h"

namespace cb::testing {
namespace {

class MinionProjectileTest : public MinionFieldTest {
protected:
    MinionProjectile* Shot(const char* templateName, engine::Vec2 at) {
        engine::Node* node = PrefabLibrary::Load(std::string("Prefabs/Minions/") + templateName);
        EXPECT_NE(node, nullptr);
        return MinionProjectile::Spawn(node->GetComponent<MinionProjectile>(), at);
    }
};

TEST_F(MinionProjectileTest, AFastShotHitsWhatItPassesWithinOneFrame) {
    BaseEnemyController* target = Walker({0, 2});
    MinionProjectile* shot = Shot("ZealotBlade", {0, 0});
    shot->_speed = 30;  // 0.5 a frame, past a hit radius of 0.3
    shot->Initialize(target->GetNode(), 40, EUnitRaceType::Human, 2501);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(Lost(target), 40);
    EXPECT_FALSE(shot->IsFlying());
}

TEST_F(MinionProjectileTest, APierceOfTwoHitsThreeEnemiesOnceEachAndEndsOnTheThird) {
    std::vector<BaseEnemyController*> line = {Walker({0, 1}), Walker({0, 2}), Walker({0, 3}), Walker({0, 4})};
    MinionProjectile* shot = Shot("PelkSpear", {0, 0});
    shot->Initialize(engine::Vec2{0, 1}, 10, EUnitRaceType::None, 2502);
    shot->SetPierce(2);
    Seconds(1);
    EXPECT_FLOAT_EQ(Lost(line[0]), 10);
    EXPECT_FLOAT_EQ(Lost(line[1]), 10);
    EXPECT_FLOAT_EQ(Lost(line[2]), 10);
    EXPECT_FLOAT_EQ(Lost(line[3]), 0);
    EXPECT_FALSE(shot->IsFlying());
}

TEST_F(MinionProjectileTest, AShotWhoseTargetDiedFliesOnStraightAndHitsTheNextInItsWay) {
    BaseEnemyController* target = Walker({0, 4});
    BaseEnemyController* behind = Walker({0, 3}, 50);
    MinionProjectile* shot = Shot("TurtleShell", {0, 0});
    shot->Initialize(target->GetNode(), 20, EUnitRaceType::Nature, 2401);
    Frames(2);
    target->TakeDamage(1e9f, EUnitRaceType::None, engine::Vec2{});
    Seconds(1);
    EXPECT_FLOAT_EQ(Lost(behind), 20);
}

// The object is handed out again as another enemy while the shot flies: that life is not the one
// aimed at, and the shot flies on past it.
TEST_F(MinionProjectileTest, AHomingShotSparesTheNextLifeOfItsPooledTarget) {
    BaseEnemyController* target = Walker({0, 3});
    MinionProjectile* shot = Shot("ScvBolt", {0, 0});
    shot->Initialize(target->GetNode(), 25, EUnitRaceType::Machine, 2202);
    Frames(2);
    target->NextSpawnVersion();
    target->GetNode()->SetPosition({2.5f, 3});  // off the line the shot was on
    Seconds(1);
    EXPECT_FLOAT_EQ(Lost(target), 0);
}

TEST_F(MinionProjectileTest, AShotTakenAgainStartsWithoutTheLastFlightsSettings) {
    MinionProjectile* shot = Shot("DazuVaziShot", {0, 0});
    shot->Initialize(engine::Vec2{1, 0}, 5, EUnitRaceType::Alien, 2402);
    shot->SetPierce(-1);
    shot->SetPathDamage(3, 0, 0.1f);
    int hits = 0;
    shot->OnHit.Connect(hero, [&hits](engine::Vec2) { ++hits; });
    shot->Initialize(engine::Vec2{0, 1}, 5, EUnitRaceType::Alien, 2402);
    EXPECT_EQ(shot->PierceCount(), 0);
    EXPECT_FALSE(shot->HasPathDamage());
    Walker({0, 1});
    Seconds(0.5);
    EXPECT_EQ(hits, 0);  // the callback went with the first flight
}

}  // namespace
}  // namespace cb::testing
