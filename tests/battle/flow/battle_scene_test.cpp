// The road into a battle through the scene service: the battlefield is built, the mode's
// configurator makes the battle's managers, the start request runs the stage, and its waves come.
#include <gtest/gtest.h>

#include "battle/flow/field/collider_box_setter.h"
#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/field/in_game_background_setter.h"
#include "battle/flow/field/in_game_mode_variant.h"
#include "battle/flow/field/wall_boundary_physics_body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/signals/message_broker.h"
#include "flow_fixture.h"
#include "services/camera/camera_load_completed.h"

namespace cb {
namespace {

using testing::FlowTest;

class BattleSceneTest : public FlowTest {
protected:
    void EnterBattle(int32_t stageId, GameModeType mode = GameModeType::Standard) {
        Get<SceneManager>().LoadGameSceneAsync(mode, stageId).Forget();
        Seconds(1.5);  // each battle loads the tables again, a few rows a frame
        engine::MessageBroker::Publish(OnCameraLoadCompleted{});
        Frames(2);
    }
    template <class T>
    T* InScene() {
        return engine::Scenes::Active().FindComponent<T>();
    }
};

TEST_F(BattleSceneTest, TheSceneServiceOpensABattleThatRunsItsStage) {
    EnterBattle(2001);
    EXPECT_EQ(engine::Scenes::Active().Name(), "GameScene");
    ASSERT_TRUE(Get<StageManager>().IsStageActive);
    EXPECT_EQ(Get<StageManager>().CurrentStageData->stageID, 2001);
    EXPECT_EQ(log_->Count("started 2001"), 1);
    Seconds(3);
    EXPECT_GT(Get<EnemyManager>().AliveEnemyCount(), 0);

    auto* walls = InScene<Kestrel::Physics::WallBoundaryPhysicsBody>();
    ASSERT_NE(walls, nullptr);
    ASSERT_EQ(walls->WallObjects().size(), 4u);
    EXPECT_EQ(walls->WallObjects()[0]->Tag(), "Reflection");
    EXPECT_EQ(walls->WallObjects()[1]->Tag(), "Untagged");
    auto* field = InScene<InGameBackgroundSetter>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->_backgroundImage->sprite, "Sprites/Battle/field_night");
    EXPECT_EQ(InScene<ColliderBoxSetter>()->AppliedMode(), EColliderMode::Standard);
    EXPECT_FALSE(InScene<InGameModeVariant>()->IsWidened());
}

// Nothing hears an enemy touch another enemy, a wall, the bunker, an enemy's shot or the field's
// box, which every enemy in the field touches on every step: the enemy layer pairs with none of
// them, and meets the player's shots still.
TEST_F(BattleSceneTest, TheEnemiesPairWithThePlayersShotsAlone) {
    EnterBattle(2001);
    Seconds(3);
    ASSERT_GT(Get<EnemyManager>().AliveEnemyCount(), 0);
    const engine::PhysicsLayers& layers = engine::Physics::World().Layers();
    const std::optional<int> enemy = layers.Find("Enemy"), box = layers.Find("FieldBox");
    ASSERT_TRUE(enemy && box);
    for (const char* other :
         {"Enemy", "Wall", "Base", "EnemyProjectile", "ProjectileDetection", "FieldBox"}) {
        const std::optional<int> layer = layers.Find(other);
        ASSERT_TRUE(layer) << other;
        EXPECT_FALSE(layers.Collides(*enemy, *layer)) << other;
    }
    for (const char* shots : {"Default", "Marine"}) {
        const std::optional<int> layer = layers.Find(shots);
        if (layer) EXPECT_TRUE(layers.Collides(*enemy, *layer)) << shots;
    }
    EXPECT_TRUE(layers.Collides(*box, engine::PhysicsLayers::kDefault));

    auto* setter = InScene<ColliderBoxSetter>();
    ASSERT_TRUE(setter && !setter->_standardColliders.empty() && !setter->_circularColliders.empty());
    for (const auto& set : {setter->_standardColliders, setter->_circularColliders})
        for (const auto& collider : set) {
            ASSERT_TRUE(collider);
            EXPECT_EQ(collider->GetNode()->Layer(), *box) << collider->GetNode()->Name();
        }
}

// A retry loads the same scene again: the old stage must give way at once, many times in a row.
TEST_F(BattleSceneTest, ACentreStageWidensTheViewAndTheNextStageIsNormalAgain) {
    EnterBattle(2003);
    ASSERT_TRUE(Get<StageManager>().Is360AttackModeEnabled);
    Frames(2);
    EXPECT_TRUE(InScene<InGameModeVariant>()->IsWidened());
    EXPECT_EQ(InScene<ColliderBoxSetter>()->AppliedMode(), EColliderMode::Circular360);
    // The field is the stage's landscape, as on every ladder stage.
    EXPECT_EQ(InScene<InGameBackgroundSetter>()->_backgroundImage->sprite, "Sprites/Battle/field_night");

    for (int retry = 0; retry < 3; ++retry) {
        EnterBattle(2001);
        ASSERT_EQ(Get<StageManager>().CurrentStageData->stageID, 2001) << retry;
        EXPECT_FALSE(Get<StageManager>().Is360AttackModeEnabled);
        EXPECT_FALSE(InScene<InGameModeVariant>()->IsWidened());
        EXPECT_EQ(InScene<ColliderBoxSetter>()->AppliedMode(), EColliderMode::Standard);
    }
    EXPECT_EQ(log_->Count("started 2001"), 3);
}

// A ladder stage shows its landscape's field; a stage that names none shows its mode's.
TEST_F(BattleSceneTest, EachLandscapeHasItsField) {
    struct Case {
        int32_t stage;
        GameModeType mode;
        const char* field;
    };
    for (Case c : {Case{2011, GameModeType::Standard, "field_moss"},
                   {2021, GameModeType::Standard, "field_dune"},
                   {2031, GameModeType::Standard, "field_ember"},
                   {2041, GameModeType::Standard, "field_reef"},
                   {2060, GameModeType::Standard, "field_frost"},
                   {3030, GameModeType::Elite, "field_frost"},
                   {4101, GameModeType::Horde, "field_moss"}}) {
        EnterBattle(c.stage, c.mode);
        EXPECT_EQ(InScene<InGameBackgroundSetter>()->_backgroundImage->sprite,
                  std::string("Sprites/Battle/") + c.field)
            << c.stage;
    }
}

TEST_F(BattleSceneTest, SpeedStepsChangeThePaceOfSpawns) {
    struct Case {
        int step;
        float scale;
    };
    for (Case c : {Case{0, 1.0f}, Case{1, 1.5f}, Case{2, 2.0f}, Case{3, 2.8f}, Case{7, 1.0f}, Case{-1, 1.0f}})
        EXPECT_FLOAT_EQ(GameSpeedConstants::GetSpeedValue(c.step), c.scale) << c.step;
    EnterBattle(2001);
    // The first wave brings a crawler every spawn interval of game time: at the top speed a real
    // second holds 2.8 of them.
    const WaveDataSO* wave = Get<StageManager>().CurrentWaveData;
    ASSERT_TRUE(wave && !wave->spawnIntervals.empty());
    auto alive = [this] { return Get<EnemyManager>().AliveEnemyCount(); };
    const int before = alive();
    engine::Time::SetScale(2.8f);
    Seconds(4 * wave->spawnIntervals.front() / 2.8);
    EXPECT_GE(alive() - before, 3);
    engine::Time::SetScale(0);
    const int paused = alive();
    Seconds(2);
    EXPECT_EQ(alive(), paused);  // a pause stops the spawns
}

}  // namespace
}  // namespace cb
