// The lifetime cases game code leans on: a screen destroyed inside its own handler while its task
// waits, and an owner destroyed while its task is suspended. Run under the sanitizers too.
#include <gtest/gtest.h>

#include "engine/app/frame_fixture.h"
#include "engine/object/ref.h"
#include "engine/scene/node.h"
#include "engine/signals/signal.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/routine.h"
#include "engine/tasks/task.h"
#include "engine/tasks/timers.h"
#include "engine/tasks/waits.h"

namespace engine {
namespace {

using LifetimeTest = testing::FrameTest;

// A popup whose close button destroys the popup from inside the click, while the popup's own task
// is still waiting for an answer.
class Popup : public Component {
public:
    Signal<> onClose;
    std::string title = "Coupon";
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();

    Task<> ShowAsync() {
        log->push_back("shown " + title);
        co_await answer_.GetTask().WithCancel(DestroyToken());  // ends when the popup goes
        log->push_back("answered " + title);
    }
    Task<> FadeOutAsync() {
        co_await NextFrame();
        log->push_back("faded " + title);  // reads members after the popup is gone
        co_await NextFrame();
        (void)GetNode()->Name();  // the node's memory is still held too
        log->push_back("done " + title);
    }
    void Close() { GetNode()->Destroy(); }

private:
    CompletionSource<> answer_;
};

TEST_F(LifetimeTest, AScreenDestroyedInsideItsOwnClickHandlerWhileItsTaskWaits) {
    Node* node = Node::Create("Popup");
    Popup* popup = node->AddComponent<Popup>();
    auto log = popup->log;
    Task<> shown = popup->ShowAsync();
    popup->onClose.Connect(popup, &Popup::Close);
    Ref<Popup> ref = popup;

    popup->onClose.Emit();  // destroys the popup inside its own signal
    EXPECT_TRUE(ref);       // until the end of the frame
    Frames(1);
    EXPECT_FALSE(ref);
    Frames(1);
    EXPECT_EQ(shown.Status(), TaskStatus::Canceled);
    EXPECT_EQ(*log, (std::vector<std::string>{"shown Coupon"}));
}

TEST_F(LifetimeTest, AnOwnerDestroyedWhileItsTaskIsSuspendedLetsTheTaskRunOn) {
    Node* node = Node::Create("Popup");
    Popup* popup = node->AddComponent<Popup>();
    auto log = popup->log;
    Task<> fading = popup->FadeOutAsync();
    node->Destroy();
    Frames(3);
    EXPECT_TRUE(fading.Succeeded());
    EXPECT_EQ(*log, (std::vector<std::string>{"faded Coupon", "done Coupon"}));
}

// Keeps its own load's task, as a manager shares one load with every caller.
class Loader : public Component {
public:
    static inline int freed = 0;
    ~Loader() override { ++freed; }
    Task<> load;
    Task<> LoadAsync() { co_await NextFrame(); }
};

TEST_F(LifetimeTest, AnObjectThatKeepsItsOwnFinishedTaskIsStillFreed) {
    int before = Loader::freed;
    Node* node = Node::Create("Loader");
    Loader* loader = node->AddComponent<Loader>();
    loader->load = loader->LoadAsync();
    Frames(2);
    ASSERT_TRUE(loader->load.Succeeded());
    node->Destroy();
    Frames(1);
    EXPECT_EQ(Loader::freed, before + 1);
}

class Walker : public Component {
public:
    Ref<Node> target;
    Task<> FollowAsync() {
        co_await engine::Frames(2);
        (void)target->Position();  // the target is gone: MissingObject ends the task
    }
    Task<> BrokenAsync() {
        co_await engine::Frames(2);
        (void)target->Position();
    }
};

TEST_F(LifetimeTest, AMissingObjectEndingATaskIsSilentOnlyWhenItsOwnerIsGone) {
    Node* a = Node::Create("A");
    Node* b = Node::Create("B");
    Node* target = Node::Create("Target");
    Walker* gone = a->AddComponent<Walker>();
    Walker* alive = b->AddComponent<Walker>();
    gone->target = target;
    alive->target = target;
    gone->FollowAsync().Forget();
    alive->BrokenAsync().Forget();
    target->Destroy();
    a->Destroy();
    Frames(3);
    auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);  // only the task whose owner lives reports
    EXPECT_NE(errors[0].find("destroyed"), std::string::npos);
}

class Quiet : public Component {};

class Blinker : public Component {
public:
    std::shared_ptr<int> blinks = std::make_shared<int>(0);
    Routine BlinkForever() {
        auto counter = blinks;  // locals are cleaned up when the routine stops
        while (true) {
            co_await NextFrame();
            ++*counter;
        }
    }
};

TEST_F(LifetimeTest, RoutinesStopWithTheirHostAndWhenItsNodeGoesInactive) {
    Node* node = Node::Create("Badge");
    Blinker* blinker = node->AddComponent<Blinker>();
    auto blinks = blinker->blinks;
    Routine routine = blinker->BlinkForever();
    Frames(2);
    EXPECT_EQ(*blinks, 2);
    EXPECT_TRUE(routine.IsRunning());
    node->SetActive(false);
    EXPECT_FALSE(routine.IsRunning());
    Frames(2);
    EXPECT_EQ(*blinks, 2);

    node->SetActive(true);
    Routine again = blinker->BlinkForever();
    Frames(1);
    node->Destroy();
    Frames(2);
    EXPECT_EQ(*blinks, 4);             // it still runs in the frame of the Destroy call
    EXPECT_EQ(blinks.use_count(), 1);  // the stopped frame released its copy
}

class Spawner : public Component {
public:
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    CompletionSource<int> wave;
    Routine self;

    Routine AwaitWave() {
        int n = co_await wave.GetTask();  // a task awaited inside a routine
        log->push_back("wave " + std::to_string(n));
    }
    Routine StopsItself() {
        co_await NextFrame();  // by now `self` holds this routine's handle
        log->push_back("begin");
        self.Stop();  // running now: takes effect at the next wait
        log->push_back("still running");
        co_await NextFrame();
        log->push_back("never");
    }
};

TEST_F(LifetimeTest, ARoutineWaitingOnATaskStopsCleanlyAndOneCanStopItself) {
    Node* node = Node::Create("Spawner");
    Spawner* spawner = node->AddComponent<Spawner>();
    auto log = spawner->log;
    Routine waiting = spawner->AwaitWave();
    spawner->self = spawner->StopsItself();
    waiting.Stop();
    EXPECT_FALSE(waiting.IsRunning());
    spawner->wave.TrySetResult(3);  // the stopped routine is no longer among the waiters
    Frames(3);
    EXPECT_EQ(*log, (std::vector<std::string>{"begin", "still running"}));
    EXPECT_FALSE(spawner->self.IsRunning());
}

TEST_F(LifetimeTest, TimersBelongToTheirOwner) {
    Node* node = Node::Create("Countdown");
    Quiet* owner = node->AddComponent<Quiet>();
    auto calls = std::make_shared<int>(0);
    After(*owner, 0.05, [calls] { *calls += 100; }).Forget();
    Routine tick = Every(*owner, 1.0 / 60, [calls] { ++*calls; });
    Frames(4);  // 1/15 s: the delayed call once, the tick every frame
    EXPECT_EQ(*calls, 104);
    tick.Stop();
    Frames(1);
    EXPECT_EQ(*calls, 104);
    Every(*owner, 0, [calls] { ++*calls; }).Forget();
    node->Destroy();
    Frames(3);
    EXPECT_EQ(*calls, 105);  // ran in the frame of the Destroy call, then stopped with its owner
}

}  // namespace
}  // namespace engine
