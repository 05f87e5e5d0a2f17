// A game's end, as the next launch meets it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/game_host.h"
#include "engine/app/clock.h"
#include "engine/device/data_folder.h"
#include "support/scratch_folder.h"

namespace coilbreak {
namespace {

// The files inside `folder` that this process has open now.
int FilesOpenIn(const std::filesystem::path& folder) {
    int open = 0;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ignored)) {
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), ignored);
        if (target.native().starts_with(folder.native() + "/")) ++open;
    }
    return open;
}

// The next launch takes the data folder the moment a game lets go of it, and starts its own local
// server on the store there: by then the game's local server has stopped. It stopped after the
// folder before, and a launch in that moment found the store in use ("The local server could not
// open its store: sql: database is locked"). Here the next launch waits on the folder's lock and,
// woken as it is let go, looks whether the game still has the store open.
TEST(LaunchEndTest, AGameLetsGoOfItsFolderOnlyOnceItsLocalServerHasStopped) {
    cb::testing::ScratchFolder folder{"launch-end", cb::testing::ScratchFolder::Made::Later};
    engine::SteppedClock clock;
    std::string error;
    HostOptions options{.launch = {.dataFolder = folder.String()},
                        .headless = true,
                        .clock = &clock,
                        .deterministic = true,
                        .startScene = std::string(kGameStartScene)};
    std::unique_ptr<GameHost> host = GameHost::Start(options, &error);
    ASSERT_TRUE(host) << error;
    for (int frame = 0; frame < 10; ++frame) host->Frame();
    ASSERT_TRUE(host->LocalServer());
    const int lock = ::open((folder / engine::DataFolder::kLockFileName).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    const std::filesystem::path store = folder / "localserver";
    ASSERT_GT(FilesOpenIn(store), 0);
    int openAsTheFolderWent = 0;
    std::thread next([&] {
        ::flock(lock, LOCK_EX);
        openAsTheFolderWent = FilesOpenIn(store);
        ::close(lock);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the next launch waits
    host.reset();
    next.join();
    EXPECT_EQ(openAsTheFolderWent, 0);
}

}  // namespace
}  // namespace coilbreak
