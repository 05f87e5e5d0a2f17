// A held delay: cancelled through its token it resumes in the next task step, as every wait does;
// ended through its hold it resumes inside that call, once, whichever list it was in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/frame_fixture.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/tasks/held_wait.h"
#include "engine/tasks/routine.h"
#include "engine/tasks/scheduler.h"
#include "engine/tasks/task.h"

namespace engine {
namespace {

using HeldWaitTest = testing::FrameTest;
using Log = std::shared_ptr<std::vector<std::string>>;

Task<> HeldDelay(std::shared_ptr<WaitHold> hold, CancelToken token, Log log, std::string name, int ms) {
    const bool ran = co_await HeldRealDelayMs(ms, std::move(token), *hold);
    log->push_back(name + (ran ? " ran" : " stopped"));
}

TEST_F(HeldWaitTest, RunsItsCourseOrEndsInTheCallThatEndsIt) {
    auto hold = std::make_shared<WaitHold>();
    auto log = std::make_shared<std::vector<std::string>>();
    Task<> ran = HeldDelay(hold, {}, log, "a", 50);
    EXPECT_TRUE(hold->Waiting());
    Seconds(0.1);
    EXPECT_EQ(*log, (std::vector<std::string>{"a ran"}));
    EXPECT_FALSE(hold->Waiting());

    const size_t waiting = Scheduler::WaitingCount();
    Task<> ended = HeldDelay(hold, {}, log, "b", 1000);
    hold->EndNow();
    EXPECT_EQ(log->back(), "b stopped");  // inside the call, not a frame later
    EXPECT_TRUE(ended.Succeeded());
    EXPECT_EQ(Scheduler::WaitingCount(), waiting);
    hold->EndNow();  // nothing waits: nothing happens
    Frames(2);
    EXPECT_EQ(log->size(), 2u);
}

TEST_F(HeldWaitTest, ACancelledWaitResumesOnceWhetherTheStepOrTheHoldEndsIt) {
    auto hold = std::make_shared<WaitHold>();
    auto log = std::make_shared<std::vector<std::string>>();
    for (bool endNow : {false, true}) {
        SCOPED_TRACE(endNow);
        log->clear();
        CancelSource source;
        Task<> task = HeldDelay(hold, source.Token(), log, "a", 1000);
        source.Cancel();
        EXPECT_TRUE(log->empty());  // never resumed inside Cancel()
        if (endNow) {
            hold->EndNow();
            EXPECT_EQ(*log, (std::vector<std::string>{"a stopped"}));
        }
        Frames(2);
        EXPECT_EQ(*log, (std::vector<std::string>{"a stopped"}));
        EXPECT_TRUE(task.Succeeded());
        EXPECT_FALSE(hold->Waiting());
    }
    CancelSource cancelled;
    cancelled.Cancel();
    Task<> late = HeldDelay(hold, cancelled.Token(), log, "late", 1000);
    EXPECT_EQ(log->back(), "late stopped");  // a cancelled token does not wait
    EXPECT_FALSE(hold->Waiting());
}

// A wait cancelled through its token sits woken until the next step; a wait of the same holder
// that begins meanwhile takes the hold, and the woken one, resuming, must leave it there.
TEST_F(HeldWaitTest, AWokenWaitLeavesTheHoldToTheWaitThatCameAfterIt) {
    auto hold = std::make_shared<WaitHold>();
    auto log = std::make_shared<std::vector<std::string>>();
    CancelSource first;
    Task<> a = HeldDelay(hold, first.Token(), log, "a", 1000);
    first.Cancel();
    Task<> b = HeldDelay(hold, {}, log, "b", 1000);
    Frames(1);
    EXPECT_EQ(*log, (std::vector<std::string>{"a stopped"}));
    ASSERT_TRUE(hold->Waiting());
    hold->EndNow();
    EXPECT_EQ(*log, (std::vector<std::string>{"a stopped", "b stopped"}));
    EXPECT_TRUE(b.Succeeded());
}

// A routine's frame goes with its wait when the routine stops, so the hold must not keep the
// wait: ending it afterwards would resume a frame that is gone.
class HeldBlinker : public Component {
public:
    WaitHold hold;
    int ended = 0;
    Routine Blink() {
        while (co_await HeldRealDelayMs(1000, {}, hold)) {
        }
        ++ended;
    }
};

TEST_F(HeldWaitTest, AStoppedRoutineLeavesNoWaitInItsHold) {
    Node* node = Node::Create("Blinker");
    auto* blinker = node->AddComponent<HeldBlinker>();
    Routine blink = blinker->Blink();
    ASSERT_TRUE(blinker->hold.Waiting());
    blink.Stop();
    EXPECT_FALSE(blinker->hold.Waiting());
    blinker->hold.EndNow();  // nothing left to end
    EXPECT_EQ(blinker->ended, 0);

    blinker->Blink().Forget();
    node->SetActive(false);  // a switched-off host stops its routines too
    EXPECT_FALSE(blinker->hold.Waiting());
    blinker->hold.EndNow();
    EXPECT_EQ(blinker->ended, 0);
}

}  // namespace
}  // namespace engine
