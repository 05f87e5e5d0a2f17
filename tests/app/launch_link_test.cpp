// The link that the system opens the game with: taken from the command line, handled as the
// game's link manager starts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/game_host.h"
#include "app/launch_options.h"
#include "engine/app/clock.h"
#include "engine/device/link_inbox.h"
#include "engine/log/log.h"
#include "support/scratch_folder.h"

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

// An option that the launch would leave unused is refused with the reason, not dropped unseen; the
// help is printed whatever else stands beside it.
TEST(LaunchOptionsTest, AnOptionTheLaunchWouldLeaveUnusedIsRefused) {
    struct Case {
        std::vector<std::string_view> args;
        std::string_view refusal;  // empty: the launch goes ahead
    };
    const Case cases[] = {
        {{"--port", "8080"}, "--port goes with --serve"},
        {{"--serve", "--server", "http://127.0.0.1:1"}, "not with --serve"},
        {{"--serve", "coilbreak:shop"}, "not the server alone"},
        {{"--serve", "--port", "8080", "--data", "d"}, ""},
        {{"--port", "8080", "--help"}, ""},
        {{"--server", "http://127.0.0.1:1", "coilbreak:shop"}, ""},
        // A server that no request could reach: every request would be refused unsent.
        {{"--server", "ftp://127.0.0.1:1"}, "neither an http:// nor an https:// address"},
        {{"--server", "http://example.com"}, "plain http is allowed only to this machine"},
        {{"--server", "127.0.0.1 :1"}, "is not a web address"},
        // The addresses that the README, the docs and the tools give stay usable.
        {{"--server", "https://example.com/v1"}, ""},
        {{"--server", "http://127.0.0.1:8080/v1"}, ""},
        {{"--server", "http://localhost:8080"}, ""},
        {{"--server", "HTTP://[::1]:8080/"}, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        const bool launched = ParseLaunchOptions(c.args, &error).has_value();
        EXPECT_EQ(launched, c.refusal.empty()) << c.args.front() << " " << c.args.back();
        if (!launched) EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        // The driver shares the option and its sentence: that names neither program's help.
        if (c.args.front() == "--server" && !launched)
            EXPECT_EQ(error.find("./play"), std::string::npos) << error;
    }
}

// A headless game in a folder of its own, counting the sign-in returns that its link manager
// refuses because no sign-in is under way, as it refuses any return that nobody asked for.
class LaunchedGameTest : public ::testing::Test {
protected:
    LaunchedGameTest() {
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Warning &&
                line.find("no sign-in was under way") != std::string::npos)
                ++refusals_;
        });
    }
    ~LaunchedGameTest() override {
        host_.reset();
        engine::Log::RemoveSink(sink_);
    }

    void Launch(std::string link) {
        std::string error;
        HostOptions options{.launch = {.dataFolder = folder_.String(), .link = std::move(link)},
                            .headless = true,
                            .clock = &clock_,
                            .deterministic = true,
                            .startScene = std::string(kGameStartScene)};
        host_ = GameHost::Start(options, &error);
        ASSERT_TRUE(host_) << error;
    }

    // Until a launch's link waits in the game's pipe, unread.
    void AwaitLinkInPipe() {
        const int probe = ::open((folder_ / ".links").c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(probe, 0);
        int unread = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (::ioctl(probe, FIONREAD, &unread) == 0 && unread == 0 &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::close(probe);
        ASSERT_GT(unread, 0);
    }

    cb::testing::ScratchFolder folder_{"launch-link", cb::testing::ScratchFolder::Made::Later};
    engine::SteppedClock clock_;
    std::unique_ptr<GameHost> host_;
    int refusals_ = 0;

private:
    int sink_ = 0;
};

constexpr std::string_view kSignInReturn = "coilbreak://applelogin?appleUserId=x";

// Opened by a sign-in return with no sign-in under way, the game starts and refuses the link.
TEST_F(LaunchedGameTest, TheLaunchLinkReachesTheLinkManagerAsTheGameStarts) {
    ASSERT_NO_FATAL_FAILURE(Launch(std::string(kSignInReturn)));
    for (int frame = 0; frame < 600 && refusals_ == 0; ++frame) host_->Frame();
    EXPECT_EQ(refusals_, 1);
}

// A later launch opened with a link while the game runs hands it over, as the system brings its
// links to a running app: the running game's link manager takes it, and one handed over as the
// game starts, before its link manager listens, reaches the manager once it does. One that the game
// has not taken as it ends goes back to its launch, which starts the game with it once the folder
// is free: before, the ending game's link manager took it, and the launch ended as if the player's
// link had reached a game that acts on it. Once the game has ended, a launch hands nothing over.
TEST_F(LaunchedGameTest, ALinkThatALaterLaunchHandsOverReachesTheRunningGame) {
    ASSERT_NO_FATAL_FAILURE(Launch(""));
    // What a second ./play with the link does while this one holds the folder.
    ASSERT_TRUE(engine::LinkInbox::Send(folder_.Path(), kSignInReturn));
    for (int frame = 0; frame < 600 && refusals_ == 0; ++frame) host_->Frame();
    EXPECT_EQ(refusals_, 1);
    ASSERT_TRUE(engine::LinkInbox::Send(folder_.Path(), kSignInReturn));
    host_->Frame();
    EXPECT_EQ(refusals_, 2);
    // Handed over after the last frame.
    bool sent = true;
    std::thread launch(
        [&] { sent = engine::LinkInbox::Send(folder_.Path(), kSignInReturn, engine::LinkInbox::kPatience); });
    ASSERT_NO_FATAL_FAILURE(AwaitLinkInPipe());
    host_.reset();
    launch.join();
    EXPECT_FALSE(sent);
    EXPECT_EQ(refusals_, 2);
    EXPECT_FALSE(engine::LinkInbox::Send(folder_.Path(), kSignInReturn));
}

// A link handed to a game that then fails to start goes back to its launch, which goes on as the
// first and says why the game cannot start: before, the launch ended as if the game had it.
TEST_F(LaunchedGameTest, ALinkHandedToAGameThatFailsToStartGoesBackToItsLaunch) {
    std::atomic<bool> sent = true;
    std::atomic<bool> startEnded = false;
    std::thread launch([&] {
        while (!std::filesystem::exists(folder_ / ".links") && !startEnded)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sent = engine::LinkInbox::Send(folder_.Path(), kSignInReturn, engine::LinkInbox::kPatience);
    });
    std::string error;
    // A start refused after the game has made its pipe, as one with no display or no store is.
    HostOptions options{.launch = {.dataFolder = folder_.String()}, .headless = true, .language = "xx"};
    EXPECT_FALSE(GameHost::Start(options, &error));
    startEnded = true;
    launch.join();
    EXPECT_FALSE(sent);
    EXPECT_EQ(refusals_, 0);
}
}  // namespace
}  // namespace coilbreak
