// The link that the system opens the game with: taken from the command line, handled as the
// game's link manager starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/launch_options.h"
#include "engine/app/clock.h"
#include "engine/log/log.h"

namespace coilbreak {
namespace {

TEST(LaunchLinkTest, TheGamesOwnLinkIsTakenAndOtherWordsAreRefused) {
    struct Case {
        std::vector<std::string_view> args;
        std::string link;  // empty with `refused`: no launch
        bool refused = false;
    };
    const Case cases[] = {
        {{"coilbreak://applelogin?appleUserId=a"}, "coilbreak://applelogin?appleUserId=a"},
        {{"--data", "d", "CoilBreak:shop"}, "CoilBreak:shop"},
        {{"https://applelogin?appleUserId=a"}, "", true},
        {{"coilbreak"}, "", true},
        {{"coilbreak:a", "coilbreak:b"}, "", true},  // a launch has one link
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<LaunchOptions> options = ParseLaunchOptions(c.args, &error);
        ASSERT_EQ(!options, c.refused) << c.args.back();
        if (options) EXPECT_EQ(options->link, c.link);
        if (!options) EXPECT_NE(error.find("Unknown option"), std::string::npos) << error;
    }
}

// Opened by a sign-in return with no sign-in under way, the game starts and refuses the link, as
// it refuses any return that nobody asked for.
TEST(LaunchLinkTest, TheLaunchLinkReachesTheLinkManagerAsTheGameStarts) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("cb_launch_link_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::vector<std::string> warnings;
    const int sink = engine::Log::AddSink([&warnings](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    auto refused = [&warnings] {
        for (const std::string& line : warnings)
            if (line.find("no sign-in was under way") != std::string::npos) return true;
        return false;
    };
    {
        engine::SteppedClock clock;
        std::string error;
        HostOptions options{
            .launch = {.dataFolder = folder.string(), .link = "coilbreak://applelogin?appleUserId=x"},
            .headless = true,
            .clock = &clock,
            .deterministic = true,
            .startScene = std::string(kGameStartScene)};
        std::unique_ptr<GameHost> host = GameHost::Start(options, &error);
        ASSERT_TRUE(host) << error;
        for (int frame = 0; frame < 600 && !refused(); ++frame) host->Frame();
    }
    engine::Log::RemoveSink(sink);
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(refused());
}

}  // namespace
}  // namespace coilbreak
