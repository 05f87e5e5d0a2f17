// A launch asked for a window where no display answers says which display it could not reach.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_host.h"
#include "support/scratch_folder.h"

namespace coilbreak {
namespace {

// The display that DISPLAY names does not answer (a number far above those that the checks' own X
// servers take): the game said to start it with DISPLAY set, which it was. In a fresh process: the
// video layer keeps the driver it first started with.
TEST(LaunchDisplayDeathTest, ADisplayNamedButNotAnsweringIsNamed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    cb::testing::ScratchFolder folder{"launch-display", cb::testing::ScratchFolder::Made::Later};
    EXPECT_EXIT(
        {
            for (const char* name : {"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) unsetenv(name);
            setenv("DISPLAY", ":9999", 1);
            std::string error;
            HostOptions options{.launch = {.dataFolder = folder.String()}};
            if (GameHost::Start(options, &error)) std::_Exit(1);
            std::fprintf(stderr, "%s\n", error.c_str());
            std::_Exit(2);
        },
        ::testing::ExitedWithCode(2), "could not reach the display that DISPLAY names \\(:9999\\)");
}

}  // namespace
}  // namespace coilbreak
