#include "engine/log/log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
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
// it began with, each once, and the next line the sinks as they stand.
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

}  // namespace
}  // namespace engine
