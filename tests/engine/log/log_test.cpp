#include "engine/log/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/tasks/cancel.h"

namespace engine {
namespace {

struct Written {
    LogLevel level;
    std::string line;
};

class LogTest : public ::testing::Test {
protected:
    LogTest() {
        Log::SetMinimumLevel(LogLevel::Debug);
        sink_ = Log::AddSink(
            [this](LogLevel level, std::string_view line) { written.push_back({level, std::string(line)}); });
    }
    ~LogTest() override {
        Log::RemoveSink(sink_);
        Log::SetMinimumLevel(LogLevel::Info);
    }

    // What a handler that takes any failure writes: a warning, then an error.
    void FailWith(std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            Log::Warn("closing the screen failed: {}", error.what());
            Log::Error("the rewards could not be saved: {}", error.what());
        }
    }

    std::vector<Written> written;

private:
    int sink_ = 0;
};

// A task's cancellation is its ordinary stop: what a handler writes while handling one is no
// failure, whatever level it asks for. Any other failure keeps its level, and so does a line
// written once the cancellation has been handled.
TEST_F(LogTest, WhatAHandlerWritesOfACancellationIsADebugLine) {
    const struct {
        const char* name;
        std::exception_ptr failure;
        LogLevel warning, error;
        int errorsCounted;
    } cases[] = {
        {"cancelled", std::make_exception_ptr(TaskCanceled()), LogLevel::Debug, LogLevel::Debug, 0},
        {"failed", std::make_exception_ptr(std::runtime_error("disk full")), LogLevel::Warning,
         LogLevel::Error, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        written.clear();
        const int errors = Log::ErrorCount();
        FailWith(c.failure);
        Log::Warn("afterwards");
        ASSERT_EQ(written.size(), 3u);
        EXPECT_EQ(written[0].level, c.warning);
        EXPECT_EQ(written[1].level, c.error);
        EXPECT_EQ(written[2].level, LogLevel::Warning);
        EXPECT_EQ(Log::ErrorCount(), errors + c.errorsCounted);
    }
}

// Only what tells of the cancellation becomes a debug line. A failure of other work that the handler
// sets off (a screen it shows, a task it wakes, a nested handler of a real failure) keeps its level.
TEST_F(LogTest, AFailureOfOtherWorkWhileACancellationIsHandledKeepsItsLevel) {
    const int errors = Log::ErrorCount();
    try {
        throw TaskCanceled();
    } catch (const std::exception&) {
        Log::Error("Sprite Sprites/UI/missing not found");
        try {
            throw std::runtime_error("disk full");
        } catch (const std::exception& error) {
            Log::Warn("saving failed: {}", error.what());
        }
    }
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].level, LogLevel::Error);
    EXPECT_EQ(written[1].level, LogLevel::Warning);
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
}

// A sink may add or remove sinks, itself too, while a line is written: that line reaches the sinks
// it began with that are still there when their turn comes, each once, and the next line the sinks
// as they stand.
TEST_F(LogTest, SinksChangedWhileALineIsWrittenTakeEffectFromTheNextLine) {
    std::vector<std::string> seen;
    int later = 0;
    int changing = 0;
    changing = Log::AddSink([&](LogLevel, std::string_view line) {
        seen.push_back("changing: " + std::string(line));
        Log::RemoveSink(changing);
        later = Log::AddSink(
            [&](LogLevel, std::string_view line) { seen.push_back("later: " + std::string(line)); });
    });
    Log::Info("first");
    Log::Info("second");
    Log::RemoveSink(later);
    Log::Info("third");
    EXPECT_EQ(seen, (std::vector<std::string>{"changing: first", "later: second"}));
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[2].line, "third");
}

// What a sink points at, which its owner marks gone once the sink is removed, as a destructor would
// free it.
struct SinkOwner {
    std::atomic<bool> gone{false};
    std::atomic<int> usedAfterGone{0};
    void Use() { usedAfterGone += gone.load(); }
};

// Another thread writes a line while the sink is removed: once RemoveSink has returned the sink
// runs no more for that line, whether the line had yet to reach it (an earlier sink still ran) or
// was running it (RemoveSink waits until it returns), so its owner may go at once.
TEST(LogSinkRemovalTest, ARemovedSinkRunsNoMoreOnAnotherThreadOnceRemoved) {
    for (const bool removedWhileRunning : {false, true}) {
        SCOPED_TRACE(removedWhileRunning ? "removed while it runs" : "removed before the line reaches it");
        SinkOwner owner;
        std::latch entered(1);
        std::latch release(1);
        // The line waits in the first sink, or in the removed one itself.
        const int first = Log::AddSink([&](LogLevel, std::string_view line) {
            if (line == "held" && !removedWhileRunning) {
                entered.count_down();
                release.wait();
            }
        });
        const int removed = Log::AddSink([&](LogLevel, std::string_view line) {
            if (line == "held" && removedWhileRunning) {
                entered.count_down();
                release.wait();
            }
            owner.Use();
        });
        std::thread writer([] { Log::Info("held"); });
        entered.wait();
        std::atomic<bool> returned{false};
        std::thread remover([&] {
            Log::RemoveSink(removed);
            owner.gone = true;
            returned = true;
        });
        if (removedWhileRunning) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(returned.load()) << "RemoveSink returned while the sink still ran";
        } else {
            remover.join();
        }
        release.count_down();
        writer.join();
        if (remover.joinable()) remover.join();
        Log::RemoveSink(first);
        EXPECT_EQ(owner.usedAfterGone.load(), 0);
    }
}

}  // namespace
}  // namespace engine
