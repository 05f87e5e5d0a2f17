#include "engine/log/error_latch.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>
#include <vector>

#include "engine/log/log.h"

namespace engine {
namespace {

TEST(ErrorLatch, KeepsTheFirstErrorUntilTakenAndThenTheNext) {
    ErrorLatch latch;
    Log::Warn("a warning is no error");
    EXPECT_EQ(latch.Take(), "");
    Log::Error("the first");
    Log::Error("the second");
    EXPECT_EQ(latch.Take(), "the first");
    EXPECT_EQ(latch.Take(), "");
    Log::Error("the third");
    EXPECT_EQ(latch.Take(), "the third");
}

// The local server and the worker log on their own threads while the main loop takes: every line
// taken is one that was logged, whole, and the errors of other threads do reach the reader.
TEST(ErrorLatch, ErrorsLoggedOnOtherThreadsReachTheReaderWhole) {
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 20000;
    ErrorLatch latch;
    std::atomic<int> running = kThreads;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &running] {
            // Long enough to live on the heap, so that a torn copy cannot pass for a whole one.
            for (int i = 0; i < kLinesEach; ++i)
                Log::Error("the local server could not answer request {} of thread {}, try again", i, t);
            --running;
        });
    const std::regex whole("the local server could not answer request \\d+ of thread \\d, try again");
    int taken = 0;
    std::vector<std::string> torn;
    auto check = [&](std::string line) {
        if (line.empty()) return;
        ++taken;
        if (!std::regex_match(line, whole)) torn.push_back(std::move(line));
    };
    while (running > 0) check(latch.Take());
    for (std::thread& thread : threads) thread.join();
    check(latch.Take());
    EXPECT_GT(taken, 0);
    EXPECT_TRUE(torn.empty()) << torn.size() << " torn lines, the first: " << torn.front();
}

}  // namespace
}  // namespace engine
