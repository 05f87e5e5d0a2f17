// Runs real frames on a stepped clock (60 Hz), and fails a test that logs an error it did not
// expect. Shared by the kernel's tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/clock.h"
#include "engine/log/log.h"
#include "engine/object/object.h"

namespace engine::testing {

class FrameTest : public ::testing::Test {
protected:
    FrameTest() {
        sink_ = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    ~FrameTest() override {
        app_.reset();
        Log::RemoveSink(sink_);
        EXPECT_TRUE(errors_.empty()) << "unexpected error: " << (errors_.empty() ? "" : errors_.front());
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) app_->Frame();
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    // Frames until the condition holds, at most `limit`; how many it took, or -1.
    template <class F>
    int FramesUntil(F condition, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return i;
            Frames(1);
        }
        return condition() ? limit : -1;
    }
    // The errors logged so far, which the test then owns (they no longer fail it).
    std::vector<std::string> TakeErrors() { return std::exchange(errors_, {}); }

    SteppedClock clock_{1.0 / 60.0};
    std::unique_ptr<App> app_ = std::make_unique<App>(AppSetup{.clock = &clock_, .seed = 7});

private:
    int sink_;
    std::vector<std::string> errors_;
};

}  // namespace engine::testing
