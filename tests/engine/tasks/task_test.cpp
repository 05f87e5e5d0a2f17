/*
 * Drives coroutines frame by frame and checks when they resume and how they end: with a result, an
 * error or a cancellation. A test calls a small coroutine, which runs to its first wait, then lets
 * the fixture run some frames and looks at the task's status, its result or a shared log of
 * strings. Frame counts read inside a coroutine show the exact frame it woke in. A cancelled wait
 * resumes in a later step, not inside Cancel(), whereas a game reset ends the waits on the spot.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/app/frame_fixture.h"
#include "engine/app/time.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/scheduler.h"
#include "engine/tasks/task.h"
#include "engine/tasks/waits.h"

namespace engine {
namespace {

using TaskTest = testing::FrameTest;
using Log = std::shared_ptr<std::vector<std::string>>;

// Shared, because each coroutine keeps its own copy in its frame and may still write after the
// test's handle is gone.
Log NewLog() { return std::make_shared<std::vector<std::string>>(); }

Task<int> Immediate(int v) { co_return v; }

Task<int> AfterFrames(int frames, int v) {
    // This is the engine's awaitable. Inside a TEST_F body the same name means the fixture's
    // method, which runs that many frames, so coroutines and tests use it in opposite roles.
    co_await Frames(frames);
    co_return v;
}

Task<> Steps(Log log) {
    log->push_back("before");
    co_await NextFrame();
    log->push_back("after");
}

TEST_F(TaskTest, StartsAtOnceAndRunsToItsFirstWait) {
    Log log = NewLog();
    Task<> task = Steps(log);
    EXPECT_EQ(*log, (std::vector<std::string>{"before"}));
    Frames(1);
    EXPECT_EQ(*log, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(task.Succeeded());
}

Task<int> SumOfCachedLoads() {
    int a = co_await Immediate(2);  // served from a cache: no suspension
    int b = co_await Task<int>::FromResult(3);
    co_return a + b;
}

TEST_F(TaskTest, AwaitingAFinishedTaskDoesNotYield) {
    // Both awaits find a finished task, so the sum is complete before the call returns and no
    // frame is run.
    Task<int> sum = SumOfCachedLoads();
    ASSERT_TRUE(sum.IsDone());
    EXPECT_EQ(sum.Result(), 5);
}

// The task is taken by value, so each waiter keeps a handle to the shared one after the test lets
// go of its own.
Task<> Waiter(Task<int> t, Log log, std::string id) {
    int v = co_await t;
    log->push_back(id + std::to_string(v));
}

TEST_F(TaskTest, SeveralWaitersResumeInTheOrderTheyBegan) {
    Log log = NewLog();
    Task<int> shared = AfterFrames(2, 9);
    for (const char* id : {"a", "b", "c"}) Waiter(shared, log, id).Forget();
    shared.Forget();  // let go: the waiters still get the result
    Frames(2);
    EXPECT_EQ(*log, (std::vector<std::string>{"a9", "b9", "c9"}));
}

Task<int> FailsNextFrame(std::string message) {
    co_await NextFrame();
    throw std::runtime_error(message);
}

Task<> CatchInto(Task<int> inner, Log log) {
    // Catching the error uses it up: this task itself succeeds, and the error stays out of the log
    // of unawaited ones.
    try {
        co_await inner;
    } catch (const std::runtime_error& e) {
        log->push_back(e.what());
    }
}

TEST_F(TaskTest, ErrorsTravelToTheAwaiterAndUnawaitedOnesAreLogged) {
    Log log = NewLog();
    Task<> outer = CatchInto(FailsNextFrame("no stage 9999"), log);
    FailsNextFrame("lost save").Forget();
    Task<int> heldButNeverAwaited = FailsNextFrame("held");
    Frames(1);
    EXPECT_EQ(*log, (std::vector<std::string>{"no stage 9999"}));
    EXPECT_TRUE(outer.Succeeded());
    EXPECT_EQ(heldButNeverAwaited.Status(), TaskStatus::Faulted);
    // Letting go of a failed task that nobody awaited must leave its error in the log. With "lost
    // save" from the frame before, that makes two; the error caught by CatchInto is not among
    // them.
    heldButNeverAwaited.Forget();
    auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("lost save"), std::string::npos);
    EXPECT_NE(errors[1].find("held"), std::string::npos);
}

TEST_F(TaskTest, ResultBeforeTheEndIsAnError) {
    Task<int> running = AfterFrames(1, 1);
    EXPECT_THROW((void)running.Result(), std::logic_error);
    Frames(1);
    EXPECT_EQ(running.Result(), 1);
}

Task<uint64_t> FrameAfterDelayMs(int ms) {
    co_await DelayMs(ms);
    // Read straight after the wait, so the result is the frame the coroutine woke in, however much
    // later the test looks.
    co_return Time::FrameCount();
}

Task<uint64_t> FrameAfterRealDelayMs(int ms) {
    co_await RealDelayMs(ms);
    co_return Time::FrameCount();
}

Task<uint64_t> FrameAfterFrames(int n) {
    co_await engine::Frames(n);
    co_return Time::FrameCount();
}

// A wait of 0.7 s is 700 ms, not 699: the product is taken in single precision.
TEST(Waits, WholeMillisecondsTakeTheProductInSinglePrecisionAndSaturate) {
    // 0.7f is slightly below 0.7, so a double product, about 699.99999, would be cut to 699; in
    // single precision it rounds to 700 first.
    EXPECT_EQ(WholeMilliseconds(0.7f), 700);
    // About -1.5 ms is cut towards zero, not rounded down to -2.
    EXPECT_EQ(WholeMilliseconds(-0.0015f), -1);
    // 3e9 ms is more than a 32-bit int holds, and converting such a float directly is undefined
    // behaviour, so the value is capped.
    EXPECT_EQ(WholeMilliseconds(3e6f), std::numeric_limits<int>::max());
    EXPECT_EQ(WholeMilliseconds(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(TaskTest, FrameWaitsAndZeroDelaysYieldAtLeastOneFrame) {
    uint64_t start = Time::FrameCount();
    Task<uint64_t> zeroMs = FrameAfterDelayMs(0);
    Task<uint64_t> three = FrameAfterFrames(3);
    Task<uint64_t> none = FrameAfterFrames(0);
    // Asked before any frame has run: a wait of no frames is over within the call, while a delay
    // of 0 ms still takes one frame.
    EXPECT_EQ(none.Result(), start);
    Frames(3);
    EXPECT_EQ(zeroMs.Result(), start + 1);
    EXPECT_EQ(three.Result(), start + 3);
}

// A delay that spans a whole number of frames ends on its last one, whatever the frame rate and
// the game's speed: the deltas the clock adds are rounded to single precision, and at 25, 50, 75,
// 100 or 165 frames a second, or at 1.5 and 2 times speed, their sum came a hair short of the delay
// and it waited a frame more (a 200 ms delay at 25 frames a second took 240 ms). The real clock's
// sum of steps in double precision came short too, at 60 frames a second among others.
TEST_F(TaskTest, ADelayEndsOnTheFrameThatReachesItAtAnyFrameRateAndSpeed) {
    struct Case {
        int rate;
        float speed;
        int ms;
        int frames;
    };
    // The expected count is ms divided by the game time of one frame, rounded up. At 25 frames a
    // second and speed 2 a frame adds 80 ms, so 400 ms takes 5; at 30 and speed 1, 110 ms is 3.3
    // frames and takes 4.
    const Case cases[] = {
        {25, 1, 200, 5},    {25, 1, 1000, 25}, {25, 2, 400, 5},    {30, 1, 100, 3},   {30, 1, 200, 6},
        {50, 1, 100, 5},    {50, 2, 200, 5},   {50, 1.5f, 150, 5}, {60, 1, 100, 6},   {60, 1, 450, 27},
        {75, 1.5f, 100, 5}, {100, 1, 50, 5},   {100, 2, 100, 5},   {120, 1, 200, 24}, {165, 1, 200, 33},
        {30, 1, 110, 4},    {60, 1, 110, 7},   {25, 1, 3000, 75},
    };
    for (const Case& c : cases) {
        clock_.SetStep(1.0 / c.rate);
        Time::SetScale(c.speed);
        Frames(1);
        const uint64_t start = Time::FrameCount();
        Task<uint64_t> delay = FrameAfterDelayMs(c.ms);
        // A real delay of the same length spans the same frames where the speed is 1.
        Task<uint64_t> real = FrameAfterRealDelayMs(c.ms);
        Frames(c.frames);
        // Exactly the expected number of frames has run, so a late end shows here as not done, and
        // an early one as a smaller frame count below.
        EXPECT_TRUE(delay.IsDone()) << c.ms << " ms at " << c.rate << " frames a second, speed " << c.speed;
        // Result() throws on a running task, which would end the test and leave the remaining
        // cases unchecked.
        if (delay.IsDone()) EXPECT_EQ(delay.Result(), start + c.frames) << c.ms << " ms at " << c.rate;
        // The real delay ignores the speed: 400 ms at 25 frames a second needs 10 real frames, not
        // the 5 of the scaled one, so it is still running here.
        if (c.speed != 1) continue;
        EXPECT_TRUE(real.IsDone()) << "real, " << c.ms << " ms at " << c.rate << " frames a second";
        if (real.IsDone())
            EXPECT_EQ(real.Result(), start + c.frames) << "real, " << c.ms << " ms at " << c.rate;
        Frames(1);
    }
    // The scale is set on Time, not on the test, so it is put back to normal speed at the end.
    Time::SetScale(1);
}

Task<> ScaledDelay(double s) { co_await Delay(s); }
Task<> RealDelaySeconds(double s) { co_await RealDelay(s); }

TEST_F(TaskTest, ScaledDelaysStandStillAtTimeScaleZeroRealOnesDoNot) {
    Time::SetScale(0);
    Task<> scaled = ScaledDelay(0.1);
    Task<> real = RealDelaySeconds(0.1);
    Frames(10);  // 1/6 s of real time
    EXPECT_FALSE(scaled.IsDone());
    EXPECT_TRUE(real.IsDone());
    // None of the 0.1 s has passed yet. At double speed each frame adds 1/30 s, so the third of
    // the four frames reaches it.
    Time::SetScale(2);
    Frames(4);  // 2/15 s of game time at double speed
    EXPECT_TRUE(scaled.IsDone());
    Time::SetScale(1);
}

Task<> UntilFlag(std::shared_ptr<bool> flag) {
    co_await Until([flag] { return *flag; });
}

TEST_F(TaskTest, UntilChecksOncePerFrameAndDoesNotWaitWhenAlreadyTrue) {
    auto flag = std::make_shared<bool>(false);
    Task<> waiting = UntilFlag(flag);
    Frames(2);
    EXPECT_FALSE(waiting.IsDone());
    *flag = true;
    Frames(1);
    EXPECT_TRUE(waiting.IsDone());
    // With the condition already true the task is done as the call returns, with no frame run.
    EXPECT_TRUE(UntilFlag(flag).IsDone());
}

Task<uint64_t> EndOfNextFrame() {
    co_await NextFrame();
    co_await EndOfFrame();
    co_return Time::FrameCount();
}

TEST_F(TaskTest, EndOfFrameResumesInTheSameFrame) {
    uint64_t start = Time::FrameCount();
    Task<uint64_t> task = EndOfNextFrame();
    // One frame must cover both waits. If EndOfFrame slipped to the following frame, the task
    // would still be running and Result() would throw.
    Frames(1);
    EXPECT_EQ(task.Result(), start + 1);
}

Task<> LongWork(CancelToken token, Log log) {
    try {
        // A minute is far longer than the test runs, so the cancellation is what ends this wait.
        co_await Delay(60, token);
        log->push_back("finished");
    } catch (const TaskCanceled&) {
        log->push_back("cancelled");
    }
}

Task<> NextFrameWith(CancelToken token) { co_await NextFrame(token); }

TEST_F(TaskTest, CancellingAStageTokenEndsEveryWaitWithTaskCanceled) {
    CancelSource stage;
    Log log = NewLog();
    LongWork(stage.Token(), log).Forget();
    LongWork(stage.Token(), log).Forget();
    Task<> due = NextFrameWith(stage.Token());
    // This frame lets the one-frame wait finish before the cancel, while the two long ones are
    // still pending; swapping the steps would cancel all three.
    Frames(1);
    stage.Cancel();
    EXPECT_TRUE(log->empty());  // never resumed inside Cancel()
    Frames(1);
    EXPECT_EQ(*log, (std::vector<std::string>{"cancelled", "cancelled"}));
    EXPECT_EQ(due.Status(), TaskStatus::Succeeded);  // it resumed before the cancel

    Task<> late = NextFrameWith(stage.Token());
    EXPECT_EQ(late.Status(), TaskStatus::Canceled);  // a cancelled token does not wait
    late.Forget();                                   // and cancellation is not logged
}

Task<> QuietDelay(CancelToken token, Log log) {
    log->push_back(co_await Quietly(DelayMs(100, token)) ? "ran" : "stopped");
}

Task<> QuietFailingUntil() {
    // The condition is checked, and throws, within the call itself, so the task has failed before
    // any frame runs. Quietly absorbs cancellation alone, so this error passes through.
    co_await Quietly(Until([]() -> bool { throw std::runtime_error("broken condition"); }));
}

TEST_F(TaskTest, AQuietWaitAnswersCancellationWithFalseAndLetsOtherErrorsThrough) {
    CancelSource source;
    Log log = NewLog();
    Task<> stopped = QuietDelay(source.Token(), log);
    Task<> ran = QuietDelay({}, log);
    Frames(1);
    source.Cancel();
    Frames(1);
    EXPECT_EQ(*log, (std::vector<std::string>{"stopped"}));
    EXPECT_TRUE(stopped.Succeeded());  // the task ends as it would after any other wait
    Seconds(0.2);
    EXPECT_EQ(*log, (std::vector<std::string>{"stopped", "ran"}));
    EXPECT_TRUE(QuietDelay(source.Token(), log).Succeeded());  // a cancelled token does not wait
    EXPECT_EQ(log->back(), "stopped");

    Task<> failing = QuietFailingUntil();
    EXPECT_EQ(failing.Status(), TaskStatus::Faulted);
    EXPECT_THROW(failing.Result(), std::runtime_error);
}

// A loop that never ends by itself, as a manager's countdown.
Task<> Forever(Log log) {
    // The try surrounds the whole loop, so a cancellation leaves it; caught inside, it would let
    // the loop begin another wait.
    try {
        while (true) co_await Delay(1);
    } catch (const TaskCanceled&) {
        log->push_back("ended");
    }
}

Task<> UntilEndOfFrame(Log log) {
    try {
        co_await EndOfFrame();
    } catch (const TaskCanceled&) {
        log->push_back("ended");
    }
}

Task<> Loop() {
    while (true) co_await Delay(1);
}

Task<> AwaitLoop(Log log) {
    // Loop() does not catch the cancellation, so it surfaces here and ends this task as cancelled
    // too, before the push below.
    co_await Loop();
    log->push_back("never after");
}

TEST_F(TaskTest, TheEndOfAGameEndsItsWaits) {
    Log log = NewLog();
    Forever(log).Forget();
    Task<> outer = AwaitLoop(log);
    Task<> endOfFrame = UntilEndOfFrame(log);
    // The two entries come from Forever and UntilEndOfFrame, which catch the cancellation and so
    // end normally; AwaitLoop catches nothing and ends as cancelled.
    app_->ResetGame(5);
    // Each wait ended as cancelled, on the spot: nothing of the old game runs in the new one.
    EXPECT_EQ(*log, (std::vector<std::string>{"ended", "ended"}));
    EXPECT_EQ(outer.Status(), TaskStatus::Canceled);  // and what awaited them ended with them
    EXPECT_EQ(endOfFrame.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(Scheduler::WaitingCount(), 0u);
    Frames(2);
    EXPECT_EQ(log->size(), 2u);
}

Task<int> AwaitWithToken(Task<int> t, CancelToken token) { co_return co_await t.WithCancel(token); }

TEST_F(TaskTest, AwaitingWithATokenGivesUpTheWaitNotTheTask) {
    CancelSource source;
    Task<int> slow = AfterFrames(5, 4);
    Task<int> gaveUp = AwaitWithToken(slow, source.Token());
    source.Cancel();
    Frames(1);
    EXPECT_EQ(gaveUp.Status(), TaskStatus::Canceled);
    // With the frame above this makes the five that the slow task needs; its result proves that
    // giving up the wait left it running.
    Frames(4);
    EXPECT_EQ(slow.Result(), 4);
}

TEST_F(TaskTest, LinkedSourcesFollowTheirParent) {
    CancelSource stage;
    CancelSource wave = CancelSource::Linked(stage.Token());
    stage.Cancel();
    EXPECT_TRUE(wave.IsCancelled());
    // Linking to a parent that is already cancelled gives a source cancelled from the start.
    EXPECT_TRUE(CancelSource::Linked(stage.Token()).IsCancelled());
}

TEST_F(TaskTest, ACompletionSourceFinishesOnceAndCancelsWhenDropped) {
    CompletionSource<int> source;
    Task<int> answer = source.GetTask();
    EXPECT_TRUE(source.TrySetResult(3));
    EXPECT_FALSE(source.TrySetResult(4));
    EXPECT_EQ(answer.Result(), 3);

    auto dropped = std::make_unique<CompletionSource<>>();
    Task<> never = dropped->GetTask();
    // Dropping a source that was never set cancels its task, so whoever holds the handle does not
    // wait forever.
    dropped.reset();
    EXPECT_EQ(never.Status(), TaskStatus::Canceled);
    EXPECT_THROW(never.Result(), TaskCanceled);
}

Task<> WaitFrames(int n) { co_await engine::Frames(n); }

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndWhenAnyForTheFirst) {
    // Results keep the order the tasks were passed in, not the order they ended: the second is
    // done at once, the third after one frame and the first after two, yet the answer is 1, 2, 3.
    Task<std::vector<int>> all =
        WhenAll(std::vector<Task<int>>{AfterFrames(2, 1), Immediate(2), AfterFrames(1, 3)});
    Task<std::size_t> any = WhenAny(std::vector<Task<>>{WaitFrames(3), WaitFrames(1)});
    Frames(1);
    // WhenAny answers with an index into its list; position 1 is the one-frame wait.
    EXPECT_EQ(any.Result(), 1u);
    EXPECT_FALSE(all.IsDone());
    Frames(1);
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
    // This form takes tasks of different types and gives a plain Task<>, so the int result is not
    // passed on.
    Task<> pair = WhenAll(AfterFrames(1, 0), Task<>::Completed());
    Frames(2);
    EXPECT_TRUE(pair.Succeeded());
}

}  // namespace
}  // namespace engine
