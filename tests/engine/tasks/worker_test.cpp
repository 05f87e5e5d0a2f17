#include <gtest/gtest.h>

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

int g_loads = 0;

Task<int> LoadOnce() {
    ++g_loads;
    co_await NextFrame();
    co_return 12;
}

TEST_F(WorkerTest, ALazyTaskStartsOnFirstUseAndIsShared) {
    LazyTask<int> table(&LoadOnce);
    EXPECT_FALSE(table.Started());
    Task<int> a = table.Get();
    Task<int> b = table.Get();
    Frames(1);
    EXPECT_EQ(a.Result() + b.Result(), 24);
    EXPECT_EQ(g_loads, 1);
}

}  // namespace
}  // namespace engine
