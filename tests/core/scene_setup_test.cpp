#include <gtest/gtest.h>

#include "battle/flow/field/game_speed_constants.h"
#include "core/managers/managers.h"
#include "core_fixture.h"
#include "engine/app/time.h"
#include "engine/device/key_value_store.h"
#include "engine/scene/node.h"

namespace cb {
namespace {

using SceneSetUpTest = testing::CoreTest;

// Every finished load puts the game at the player's saved battle speed (the lobby is always at 1,
// which the speed table decides).
TEST_F(SceneSetUpTest, AFinishedLoadRestoresTheSavedSpeed) {
    std::vector<ManagerDefinition> none;
    Managers::UseDefinitionsForNextRoot(&none);
    Managers* root = engine::Node::Create("Managers")->AddComponent<Managers>();
    Frames(1);
    device_->Settings().SetInt(GameSpeedConstants::kSpeedIndexKey, 2);
    engine::Time::SetScale(0);
    root->HandleSceneLoadCompleted("GameScene");
    EXPECT_FLOAT_EQ(engine::Time::Scale(), GameSpeedConstants::SPEED_VALUES[2]);
    device_->Settings().SetInt(GameSpeedConstants::kSpeedIndexKey, 99);  // out of the table
    root->HandleSceneLoadCompleted("TitleScene");
    EXPECT_FLOAT_EQ(engine::Time::Scale(), GameSpeedConstants::SPEED_VALUES[0]);
}

}  // namespace
}  // namespace cb
