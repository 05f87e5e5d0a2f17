#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/display_settings.h"
#include "engine/app/frame_fixture.h"
#include "engine/app/frame_phase.h"
#include "engine/app/random.h"
#include "engine/app/startup.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/scheduler.h"
#include "engine/tasks/task.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"
#include "engine/values/date_time.h"

namespace engine {
namespace {

using AppTest = testing::FrameTest;

TEST_F(AppTest, PhasesRunInTheFrameOrderAndFixedStepsFollowScaledTime) {
    std::vector<std::string> seen;
    std::vector<int> ids;
    for (Phase phase : {Phase::Draw, Phase::Input, Phase::LateUpdate, Phase::Update})
        ids.push_back(
            FramePhases::Add(phase, "probe", [&seen, phase] { seen.emplace_back(PhaseName(phase)); }));
    ids.push_back(FramePhases::AddFixedStep("probe", [&seen] { seen.emplace_back("step"); }));
    ids.push_back(
        FramePhases::Add(Phase::Update, "early probe", [&seen] { seen.emplace_back("first"); }, -1));

    clock_.SetStep(0.05);  // 2.5 fixed steps of 0.02 per frame
    Frames(1);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"input", "step", "step", "first", "update", "late update", "draw"}));
    seen.clear();
    Time::SetScale(0);
    Frames(1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "step"), 0);
    Time::SetScale(1);
    for (int id : ids) FramePhases::Remove(id);
    seen.clear();
    Frames(1);
    EXPECT_TRUE(seen.empty());
}

TEST_F(AppTest, GameTimeCountsFromLaunchAndIsNeverReset) {
    double before = Time::GameTime();
    uint64_t frame = Time::FrameCount();
    Frames(6);
    EXPECT_NEAR(Time::GameTime() - before, 0.1, 1e-6);
    app_->ResetGame(3);
    Frames(1);
    EXPECT_GT(Time::GameTime(), before + 0.1);
    EXPECT_EQ(Time::FrameCount(), frame + 7);
    Time::SetScale(-2);
    EXPECT_EQ(Time::Scale(), 0);
    Time::SetScale(1);
}

int g_endedAfterTween = 0;

Task<> WaitAfterTween(Ref<Tween> tween) {
    try {
        co_await tween->AsTask();
        co_await RealDelayMs(100);
    } catch (const TaskCanceled&) {
        ++g_endedAfterTween;
    }
}

// A tween still running when the game ends is killed with the game's static state, which resumes
// its awaiter; a wait that the awaiter begins then must not run on in the next game.
TEST_F(AppTest, TheEndOfAGameAlsoEndsTheWaitsBegunByItsLastTweens) {
    Node* node = Node::Create("Finger");
    Ref<Tween> tween = Tweens::ScaleTo(node, {2, 2}, 1.0f);
    Task<> waiting = WaitAfterTween(tween);
    Frames(2);
    const int ended = g_endedAfterTween;
    app_.reset();
    EXPECT_EQ(g_endedAfterTween, ended + 1);
    EXPECT_EQ(Scheduler::WaitingCount(), 0u);
}

int g_startups = 0;
const StartupRegistration kCountStartups("count start-ups", [] { ++g_startups; });

TEST_F(AppTest, StartUpWorkRunsOnceOnTheFirstFrame) {
    int before = g_startups;
    Frames(3);
    EXPECT_EQ(g_startups, before + 1);
}

TEST(Random, IsThePublishedPcg32Sequence) {
    // The reference generator's demonstration: seed 42, stream 54.
    Random random(42, 54);
    for (uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
        EXPECT_EQ(random.NextU32(), expected);
}

TEST(Random, RangesStayInBoundsAndOneSeedGivesOneRun) {
    Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        int n = a.Range(-3, 4);
        EXPECT_EQ(n, b.Range(-3, 4));
        EXPECT_GE(n, -3);
        EXPECT_LT(n, 4);
        float f = a.Range(0.5f, 1.5f);
        b.Range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Below(0), 0u);
}

// Screens show dates and count down to resets; a run the driver repeats must see the same times.
TEST(DeterministicRun, TheDateFollowsTheRunsOwnClock) {
    SteppedClock clock(0.25);
    {
        App app({.clock = &clock, .deterministic = true});
        DateTime start = DateTime::SystemUtcNow();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(DateTime::SystemUtcNow(), start) << "the wall clock does not reach a deterministic run";
        app.Frame();
        app.Frame();
        EXPECT_EQ(DateTime::SystemUtcNow() - start, TimeSpan::FromSeconds(0.5));
        EXPECT_EQ(DateTime::SystemUtcNow().Kind(), DateTimeKind::Utc);
    }
    // Outside it, the system's date again.
    EXPECT_GE(DateTime::SystemUtcNow().Year(), 2025);
    DateTime before = DateTime::SystemUtcNow();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GT(DateTime::SystemUtcNow(), before);
}

// The local server answers on a thread of its own while the loop runs frames: it sees a date the
// loop has set, never the wall clock's. (That it reads it without a data race, a thread sanitizer
// build of this test shows.)
TEST(DeterministicRun, AnotherThreadReadsTheDateTheLoopSet) {
    SteppedClock clock(0.25);
    App app({.clock = &clock, .deterministic = true});
    const DateTime start = DateTime::SystemUtcNow();
    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, strays{0};
    std::thread server([&] {
        while (!done.load()) {
            const TimeSpan since = DateTime::SystemUtcNow() - start;
            if (since < TimeSpan() || since.Ticks() % TimeSpan::FromSeconds(0.25).Ticks() != 0) ++strays;
            ++reads;
        }
    });
    int frames = 0;
    for (; frames < 200 || reads.load() < 100; ++frames) app.Frame();
    done = true;
    server.join();
    EXPECT_EQ(strays.load(), 0) << "of " << reads.load() << " dates read on the other thread";
    EXPECT_EQ(DateTime::SystemUtcNow() - start, TimeSpan::FromSeconds(0.25 * frames));
}

TEST(FramePacerTest, WaitsOutTheRestOfEachFrameAndCatchesUpByAtMostABeat) {
    struct Case {
        double now;
        int rate;
        double wait;
    };
    // At 50 frames a second the beat is 0.02 s. Times are the ends of frames.
    const Case cases[] = {
        {10.000, 50, 0.000},  // the first frame sets the beat: the next one is due now
        {10.005, 50, 0.015},  // a frame of 5 ms waits the rest of its 20
        {10.030, 50, 0.010},  // one of 10 ms waits 10: the beat holds
        {10.070, 50, 0.000},  // a frame of 30 ms, 10 past its beat: the next starts at once
        {10.091, 50, 0.000},  // one of 21 ms, 11 past: at once again
        {10.096, 50, 0.004},  // a short one takes up what the two ran over: the beat is kept,
        {10.110, 50, 0.010},  // and holds again (six frames in six beats)
        {10.200, 50, 0.000},  // a stall, 60 ms past its beat: at once,
        {10.205, 50, 0.000},  // and the frames after it make up one beat of it, not three:
        {10.210, 50, 0.010},  // the next waits again
        {10.240, 0, 0.000},   // no rate: no wait, and the beat is forgotten
        {10.250, 50, 0.000},  // a new beat from here
        {10.260, 50, 0.010},
    };
    FramePacer pacer;
    for (const Case& c : cases)
        EXPECT_NEAR(pacer.WaitAfterFrame(c.now, c.rate), c.wait, 1e-9) << "at " << c.now;
}

}  // namespace
}  // namespace engine
