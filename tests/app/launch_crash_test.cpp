// A launch that crashes before its first frame, once it has its data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_host.h"
#include "engine/device/atomic_file.h"
#include "engine/log/fatal_signal.h"
#include "support/scratch_folder.h"

namespace coilbreak {
namespace {

// Read from memory, so that the compiler sees no fault to warn of or to take away.
volatile std::uintptr_t s_nowhere = 16;

[[gnu::noinline]] void AccessNowhere() { *reinterpret_cast<volatile int*>(s_nowhere) = 1; }

std::string Read(const std::filesystem::path& file) { return engine::ReadWholeFile(file).value_or(""); }

class LaunchCrashDeathTest : public ::testing::Test {
protected:
    // In the child: the launch opened headless over the test's folder, then the crash.
    void OpenAndCrash() const {
        std::string error;
        HostOptions options{.launch = {.dataFolder = folder_.String()}, .headless = true};
        std::unique_ptr<GameHost> host = GameHost::Start(options, &error);
        if (!host) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::_Exit(1);
        }
        AccessNowhere();
    }

    cb::testing::ScratchFolder folder_{"launch-crash", cb::testing::ScratchFolder::Made::Later};
};

// Opened as the game opens, up to its first frame (the content read, the window and the local
// server up), then a bad access: it is reported in the data folder's crash reports. The reports
// caught fatal signals only from the first frame on, so a launch that crashed in its heaviest
// work ended by its signal with no report.
TEST_F(LaunchCrashDeathTest, ACrashBeforeTheFirstFrameIsReportedInTheDataFolder) {
    if (!engine::FatalSignalReport::kBuilt) GTEST_SKIP() << "the sanitizers report these signals themselves";
    EXPECT_EXIT(OpenAndCrash(), testing::KilledBySignal(SIGSEGV), "");
    const std::string reports = Read(folder_ / "logs" / "crash_reports.log");
    EXPECT_NE(reports.find("fatal\nFatal signal 11 (SIGSEGV): a bad memory access at 0x10\n"),
              std::string::npos)
        << reports;
}

}  // namespace
}  // namespace coilbreak
