#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "engine/app/frame_fixture.h"
#include "engine/tasks/lazy_task.h"
#include "engine/tasks/waits.h"
#include "engine/tasks/worker.h"

namespace engine {
namespace {

class WorkerTest : public testing::FrameTest {
protected:
    WorkerTest() { app_ = std::make_unique<App>(AppSetup{.clock = &clock_, .deterministic = true}); }
};

TEST_F(WorkerTest, RunsOffTheMainThreadAndFinishesInTheNextTaskStep) {
    std::thread::id main = std::this_thread::get_id();
    Task<bool> offMain = RunOnWorker([main] { return std::this_thread::get_id() != main; });
    Task<int> failing = RunOnWorker([]() -> int { throw std::runtime_error("corrupt document"); });
    EXPECT_FALSE(offMain.IsDone());  // results only land on the main loop
    Frames(1);                       // a deterministic run waits for work in flight
    EXPECT_TRUE(offMain.Result());
    EXPECT_THROW((void)failing.Result(), std::runtime_error);
}

// What became of a wait on the worker: its result, or -1 once it ended as cancelled.
Task<> AwaitWork(Task<int> work, std::shared_ptr<int> outcome) {
    try {
        *outcome = co_await work;
    } catch (const TaskCanceled&) {
        *outcome = -1;
    }
}

// Whether the thread `id` of this process sleeps, as the kernel lists it: its state follows its
// name, which is in brackets and may hold spaces.
bool Sleeps(pid_t id) {
    std::ifstream file(fmt::format("/proc/self/task/{}/stat", id));
    std::string line;
    std::getline(file, line);
    const std::size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && line.substr(nameEnd + 1, 3) == " S ";
}

// Work that is still on the worker when its game ends: it answers only once the end has begun (the
// test says so) and the main thread sleeps, which in a game's end it does for work on the worker
// alone. It waits ten seconds at most, and tells whether it saw that.
struct HeldWork {
    const pid_t mainThread = ::gettid();
    std::atomic<bool> ending = false, sawTheEndWait = false;

    int Answer() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(ending && Sleeps(mainThread)) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawTheEndWait = ending && Sleeps(mainThread);
        return 12;
    }
};

// The worker runs its jobs in order, so once a job queued behind another has run, that one has
// finished and handed its result to the main loop.
bool WorkerDrained() {
    return StartOnWorker([] {}).wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

// A game that ends (a relaunch, a kill) while work it began is still on the worker, or whose
// result has not yet landed: its waiter ends with it, as every other wait does, and the result
// never resumes old code in the next game.
TEST_F(WorkerTest, AGameThatEndsMeanwhileEndsTheWaitAndTheNextGameNeverSeesTheResult) {
    for (bool landedFirst : {false, true}) {
        SCOPED_TRACE(landedFirst ? "done on the worker, not yet landed" : "still on the worker");
        auto outcome = std::make_shared<int>(0);
        auto held = std::make_shared<HeldWork>();
        AwaitWork(RunOnWorker([held, landedFirst] { return landedFirst ? 12 : held->Answer(); }), outcome)
            .Forget();
        if (landedFirst) ASSERT_TRUE(WorkerDrained());
        held->ending = true;
        app_.reset();
        if (!landedFirst)
            EXPECT_TRUE(held->sawTheEndWait) << "the work was not held until the end waited for it";
        EXPECT_EQ(*outcome, -1);
        app_ = std::make_unique<App>(AppSetup{.clock = &clock_, .deterministic = true});
        Frames(2);
        EXPECT_EQ(*outcome, -1);
    }
}

Task<int> CountedLoad(std::shared_ptr<int> loads) {
    ++*loads;
    co_await NextFrame();
    co_return 12;
}

TEST_F(WorkerTest, ALazyTaskStartsOnFirstUseAndIsShared) {
    auto loads = std::make_shared<int>(0);
    LazyTask<int> table([loads] { return CountedLoad(loads); });
    EXPECT_FALSE(table.Started());
    Task<int> a = table.Get();
    Task<int> b = table.Get();
    Frames(1);
    EXPECT_EQ(a.Result() + b.Result(), 24);
    EXPECT_EQ(*loads, 1);
}

}  // namespace
}  // namespace engine
