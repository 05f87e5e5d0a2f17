// The battle reaches the Ark through the part it registers by its game mode: off until the manager
// enters its mode, then answering from the manager's record and state.
#include <gtest/gtest.h>

#include "battle/mode/battle_modes.h"
#include "modes/ark/ark_fixture.h"

namespace cb::testing {
namespace {

class ArkBattleModeTest : public ArkFixture {
protected:
    ArkBattleModeTest() : ArkFixture("ark-battle-mode") { StartArk(); }
};

TEST_F(ArkBattleModeTest, ThePartFollowsTheManagersModeAndRecord) {
    BattleMode& part = BattleModes::Of(GameModeType::Ark);
    ASSERT_TRUE(BattleModes::IsRegistered(GameModeType::Ark));
    EXPECT_FALSE(part.IsOn());
    EXPECT_FALSE(part.CanUseRevival());

    Record().equippedUnits = {{0, static_cast<int32_t>(EUnitType::Turret)}, {2, kArkNoUnit}};
    Record().unlockedUnitSlots = std::vector<int32_t>{0, 2};
    ark->EnterArkMode();
    EXPECT_TRUE(part.IsOn());
    EXPECT_TRUE(part.CanUseRevival());
    std::optional<BattleLineUp> lineUp = part.LineUp();
    ASSERT_TRUE(lineUp);
    ASSERT_EQ(lineUp->slots.size(), 2u);
    EXPECT_EQ(lineUp->slots[0].unitType, static_cast<int32_t>(EUnitType::Turret));
    EXPECT_EQ(lineUp->slots[1].slotIndex, 2);
    EXPECT_EQ(lineUp->unlockedSlots, (std::vector<int32_t>{0, 2}));

    ark->ExitArkMode();
    EXPECT_FALSE(part.IsOn());
}

TEST(BattleModesTest, AModeWithoutAPartPlaysAsTheStandardBattle) {
    BattleMode& none = BattleModes::Of(static_cast<GameModeType>(99));
    EXPECT_FALSE(none.IsOn());
    EXPECT_FALSE(none.LineUp());
    EXPECT_FALSE(none.TryGameOverRevival());
    EXPECT_EQ(none.PercentageDamageBonus(EUnitType::Marine), 0);
}

}  // namespace
}  // namespace cb::testing
