#include "app/idle_pace.h"

#include <gtest/gtest.h>

#include "boot/scenes/scene_names.h"

namespace coilbreak {
namespace {

// A screen left alone outside a battle slows to the idle rate; a touch, a battle or a rate that
// is already lower keeps what the game asked for.
TEST(IdlePaceTest, SlowsOnlyAScreenLeftAloneOutsideABattle) {
    constexpr double kIdle = IdlePace::kIdleAfterSeconds;
    const struct {
        const char* name;
        std::string_view scene;
        int requested;
        double touchedAt, now;
        int expected;
    } cases[] = {
        {"lobby just touched", cb::scenes::kLobby, 60, 10, 10 + kIdle / 2, 60},
        {"lobby left alone", cb::scenes::kLobby, 60, 10, 10 + kIdle, IdlePace::kIdleFrameRate},
        {"title left alone", cb::scenes::kTitle, 60, 10, 10 + kIdle * 3, IdlePace::kIdleFrameRate},
        {"battle watched", cb::scenes::kGame, 60, 10, 10 + kIdle * 3, 60},
        {"raid watched", cb::scenes::kGuildBoss, 60, 10, 10 + kIdle * 3, 60},
        {"a lower rate asked", cb::scenes::kLobby, 20, 10, 10 + kIdle, 20},
        {"the display's pace", cb::scenes::kLobby, 0, 10, 10 + kIdle, 0},
    };
    for (const auto& c : cases) {
        IdlePace pace;
        pace.Seen(1, c.touchedAt);
        pace.Seen(1, c.now);  // no new event since
        EXPECT_EQ(pace.FrameRate(c.requested, c.scene, c.now), c.expected) << c.name;
    }
    IdlePace pace;
    pace.Seen(1, 0);
    pace.Seen(2, 10 + kIdle);  // touched again
    EXPECT_EQ(pace.FrameRate(60, cb::scenes::kLobby, 10 + kIdle), 60);
}

}  // namespace
}  // namespace coilbreak
