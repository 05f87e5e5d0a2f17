// A mode's part of the battle is found by its game mode; a mode whose value the battle has no room
// for refuses at registration rather than playing as the standard battle.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "battle/mode/battle_modes.h"

namespace cb {
namespace {

TEST(BattleModesTest, AModePastTheRoomIsRefusedAndLeavesTheOthersAlone) {
    ASSERT_TRUE(BattleModes::IsRegistered(GameModeType::Ark));
    BattleMode& ark = BattleModes::Of(GameModeType::Ark);
    constexpr GameModeType kPastTheRoom{1000};
    EXPECT_THROW(BattleModes::Register(kPastTheRoom, std::make_unique<BattleMode>()), std::logic_error);
    EXPECT_FALSE(BattleModes::IsRegistered(kPastTheRoom));
    EXPECT_EQ(&BattleModes::Of(GameModeType::Ark), &ark);
}

}  // namespace
}  // namespace cb
