// The mode's configurator: every mode builds the same managers in one order, and the guild raid's
// own step plays the boss's entrance at normal speed, capped in real time, before the fight.
#include <gtest/gtest.h>

#include <typeinfo>

#include "battle/flow/configurators/game_mode_configurator.h"
#include "flow_fixture.h"

namespace cb {
namespace {

using testing::FlowTest;

class ConfiguratorTest : public FlowTest {
protected:
    static engine::Ref<IGameModeConfigurator> Make(GameModeType mode) {
        return engine::Ref<IGameModeConfigurator>(MakeGameModeConfigurator(mode));
    }
};

TEST_F(ConfiguratorTest, EveryModeBuildsTheSameManagersAndOnlyTheRaidHasAStepOfItsOwn) {
    struct Case {
        GameModeType mode;
        const std::type_info& type;
    };
    const std::vector<std::string_view> order(std::begin(kGameplayManagersInOrder),
                                              std::end(kGameplayManagersInOrder));
    ASSERT_EQ(order.size(), 14u);
    for (const Case& c : {Case{GameModeType::Standard, typeid(StandardModeConfigurator)},
                          Case{GameModeType::Endless, typeid(EndlessModeConfigurator)},
                          Case{GameModeType::GuildRaid, typeid(GuildRaidModeConfigurator)},
                          Case{GameModeType::Ark, typeid(StandardModeConfigurator)},
                          Case{GameModeType::Vanguard, typeid(StandardModeConfigurator)}}) {
        engine::Ref<IGameModeConfigurator> configurator = Make(c.mode);
        ASSERT_TRUE(configurator);
        const IGameModeConfigurator& made = *configurator.Get();
        EXPECT_EQ(typeid(made), c.type) << static_cast<int>(c.mode);
        const auto listed = configurator->GetGameplayManagersInOrder();
        EXPECT_EQ(std::vector<std::string_view>(listed.begin(), listed.end()), order);
        if (c.mode != GameModeType::GuildRaid) {
            auto step = configurator->OnBeforeGameStartAsync(Managers::Instance());
            EXPECT_TRUE(step.IsDone());
        }
        configurator->Destroy();
    }
}

// No entrance spawner in the scene: the entrance is a wait of 8 s of real time, at normal speed
// whatever the player had chosen, and the chosen speed comes back after it.
TEST_F(ConfiguratorTest, TheRaidEntranceRunsAtNormalSpeedForAtMostEightRealSeconds) {
    engine::Ref<IGameModeConfigurator> raid = Make(GameModeType::GuildRaid);
    engine::Time::SetScale(2.8f);
    auto step = raid->OnBeforeGameStartAsync(Managers::Instance());
    Frames(470);
    EXPECT_FALSE(step.IsDone());
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1);
    Frames(20);
    EXPECT_TRUE(step.IsDone());
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 2.8f);
    raid->Destroy();
}

}  // namespace
}  // namespace cb
