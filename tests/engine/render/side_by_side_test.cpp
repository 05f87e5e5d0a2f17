// Jobs run side by side: each once, on no more threads than allowed, and a job's exception thrown
// in the caller rather than ending the process from the thread it ran on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/render/side_by_side.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

TEST(SideBySide, RunsEveryJobOnceOnNoMoreThreadsThanAllowed) {
    for (auto [count, mostThreads] : {std::pair{40, 4}, {3, 8}, {5, 1}, {1, 0}}) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        std::atomic<int> running{0}, mostRunning{0};
        RunSideBySide(count, mostThreads, [&](int job) {
            const int now = ++running;
            for (int seen = mostRunning; now > seen && !mostRunning.compare_exchange_weak(seen, now);) {
            }
            std::this_thread::sleep_for(1ms);
            ++runs[static_cast<size_t>(job)];
            --running;
        });
        for (const std::atomic<int>& run : runs) EXPECT_EQ(run, 1) << count << " jobs";
        EXPECT_LE(mostRunning, std::max(mostThreads, 1)) << count << " jobs";
    }
}

TEST(SideBySide, AJobThrowingOnAnotherThreadThrowsInTheCaller) {
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> thrownElsewhere{false};
    const auto job = [&](int) {
        std::this_thread::sleep_for(2ms);
        if (std::this_thread::get_id() == caller) return;
        thrownElsewhere = true;
        throw std::runtime_error("band failed");
    };
    EXPECT_THROW(RunSideBySide(16, 4, job), std::runtime_error);
    EXPECT_TRUE(thrownElsewhere);
}

}  // namespace
}  // namespace engine
