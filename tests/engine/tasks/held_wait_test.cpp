// A held call: cancelled through its token it calls in the next task step, as every wait resumes;
// ended by its holder it calls inside that call, once, whichever list it was in; and it waits in
// the scheduler's order among coroutines' waits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/frame_fixture.h"
#include "engine/tasks/held_wait.h"
#include "engine/tasks/scheduler.h"
#include "engine/tasks/task.h"
#include "engine/tasks/waits.h"

namespace engine {
namespace {

using HeldCallTest = testing::FrameTest;

struct Logged {
    std::string name;
    std::vector<std::string>* log;
    HeldCall wait;
    bool Begin(double seconds, CancelToken token = {}) {
        return wait.Begin(seconds, std::move(token), &Told, this);
    }
    static void Told(void* self, bool ranItsCourse) {
        auto* logged = static_cast<Logged*>(self);
        logged->log->push_back(logged->name + (ranItsCourse ? " ran" : " stopped"));
    }
};

Task<> RealDelayThenLog(std::shared_ptr<std::vector<std::string>> log, int milliseconds) {
    co_await RealDelayMs(milliseconds);
    log->push_back("coroutine");
}

TEST_F(HeldCallTest, RunsItsCourseOrEndsInTheCallThatEndsIt) {
    std::vector<std::string> log;
    Logged a{"a", &log};
    ASSERT_TRUE(a.Begin(0.05));
    EXPECT_TRUE(a.wait.Waiting());
    Seconds(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a ran"}));
    EXPECT_FALSE(a.wait.Waiting());

    const size_t waiting = Scheduler::WaitingCount();
    ASSERT_TRUE(a.Begin(HeldCall::kUntilStopped));
    EXPECT_EQ(Scheduler::WaitingCount(), waiting + 1);
    a.wait.EndNow();
    EXPECT_EQ(log.back(), "a stopped");  // inside the call, not a frame later
    EXPECT_EQ(Scheduler::WaitingCount(), waiting);
    a.wait.EndNow();  // nothing waits: nothing happens
    Frames(2);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(HeldCallTest, ACancelledWaitCallsOnceWhetherTheStepOrTheHolderEndsIt) {
    std::vector<std::string> log;
    Logged a{"a", &log};
    for (bool endNow : {false, true}) {
        SCOPED_TRACE(endNow);
        log.clear();
        CancelSource source;
        ASSERT_TRUE(a.Begin(1, source.Token()));
        source.Cancel();
        EXPECT_TRUE(log.empty());  // never called inside Cancel()
        EXPECT_TRUE(a.wait.Waiting());
        if (endNow) {
            a.wait.EndNow();
            EXPECT_EQ(log, (std::vector<std::string>{"a stopped"}));
        }
        Frames(2);
        EXPECT_EQ(log, (std::vector<std::string>{"a stopped"}));
        EXPECT_FALSE(a.wait.Waiting());
    }
    CancelSource cancelled;
    cancelled.Cancel();
    EXPECT_FALSE(a.Begin(1, cancelled.Token()));  // a cancelled token does not wait
    EXPECT_FALSE(a.wait.Waiting());
    EXPECT_EQ(log.size(), 1u);
}

// Due in the same step, a held call and coroutines' waits end in the order they began.
TEST_F(HeldCallTest, EndsInTheOrderItBeganAmongCoroutinesWaits) {
    auto log = std::make_shared<std::vector<std::string>>();
    Logged a{"held", log.get()};
    Task<> first = RealDelayThenLog(log, 50);
    ASSERT_TRUE(a.Begin(0.05));
    Task<> second = RealDelayThenLog(log, 50);
    Seconds(0.1);
    EXPECT_EQ(*log, (std::vector<std::string>{"coroutine", "held ran", "coroutine"}));
}

// A holder that goes while its call waits takes the wait out of the scheduler's lists with it.
TEST_F(HeldCallTest, AHolderGoneLeavesNoWaitBehind) {
    std::vector<std::string> log;
    const size_t waiting = Scheduler::WaitingCount();
    {
        Logged a{"a", &log};
        ASSERT_TRUE(a.Begin(0.05));
    }
    EXPECT_EQ(Scheduler::WaitingCount(), waiting);
    Seconds(0.1);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine
