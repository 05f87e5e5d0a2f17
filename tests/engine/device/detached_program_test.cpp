#include "engine/device/detached_program.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

// Whether the process table still holds `pid`: a child that ended and was not collected stays
// there, a zombie, until its parent waits for it.
bool StillListed(pid_t pid) { return std::filesystem::exists("/proc/" + std::to_string(pid)); }

}  // namespace

TEST(DetachedProgram, AChildThatEndsIsCollected) {
    pid_t pid = 0;
    ASSERT_EQ(engine::StartDetached({"/bin/sh", "-c", "exit 3"}, &pid), 0);
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 500 && StillListed(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(StillListed(pid));
}

TEST(DetachedProgram, AStartThatFailsGivesItsError) {
    EXPECT_EQ(engine::StartDetached({}), EINVAL);
    EXPECT_EQ(engine::StartDetached({"/nonexistent/program", "x"}), ENOENT);
}
