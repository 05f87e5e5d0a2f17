/*
 * Drives the loading bar's arithmetic with simulated frames and a clock owned by each test, so no
 * screen or real time is involved. SetProgress reports how far the load has come, while Step moves
 * the displayed value toward a target that gates hold back. Once the load is complete the bar
 * creeps on slowly, and RequestClose lets it run to its end.
 */
#include "boot/loading/loading_progress.h"

#include <gtest/gtest.h>

namespace cb {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Runs frames until the bar stops moving or the limit is reached; returns the frames run.
int RunFrames(LoadingProgress& bar, double& now, int limit) {
    int frames = 0;
    // Both the value and the gate must stand still before the loop stops, since a gate may advance
    // in a frame that does not move the bar. The still frame is not counted in the result, though
    // it has moved the clock.
    for (; frames < limit; ++frames) {
        float before = bar.Displayed();
        int gate = bar.CurrentGateIndex();
        now += kFrame;
        bar.Step(kFrame, now);
        if (bar.Displayed() == before && bar.CurrentGateIndex() == gate) break;
    }
    return frames;
}

TEST(LoadingProgress, RealProgressIsHeldAtNinetyPercentAndCompletionNeedsTheEnd) {
    LoadingProgress bar;
    bar.SetProgress(0.99f, 0);
    // Reported progress is scaled by 0.9: 0.99 * 0.9 = 0.891. Completion is judged apart from
    // that, as 0.99 is not enough and 0.998 is.
    EXPECT_NEAR(bar.Real(), 0.891f, 1e-6f);
    EXPECT_FALSE(bar.IsLoadCompleted());
    bar.SetProgress(0.998f, 1);
    EXPECT_TRUE(bar.IsLoadCompleted());
    // Going back below the end withdraws the completion.
    bar.SetProgress(0.5f, 2);
    EXPECT_FALSE(bar.IsLoadCompleted());
}

TEST(LoadingProgress, BarWaitsAtTheFirstGateUntilTheLoadCatchesUp) {
    LoadingProgress bar;
    double now = 0;
    RunFrames(bar, now, 600);
    EXPECT_FLOAT_EQ(bar.Displayed(), 0.3f);
    EXPECT_EQ(bar.CurrentGateIndex(), 0);

    // The real progress alone moves the target past every gate it has passed, never beyond 0.9.
    bar.SetProgress(1.0f, now);
    // The gate index has already moved inside SetProgress, before another Step runs.
    EXPECT_EQ(bar.CurrentGateIndex(), 2);
    RunFrames(bar, now, 60);
    EXPECT_GT(bar.Displayed(), 0.89f);
    EXPECT_LT(bar.Displayed(), 0.999f);
}

TEST(LoadingProgress, CompletedLoadCreepsTowardTheTopAndClosingFillsIt) {
    LoadingProgress bar;
    double now = 0;
    bar.SetProgress(1.0f, now);
    // 240 frames of 1/60 second make four seconds, and the expected value is 0.9 + 0.099 * 0.632,
    // about 0.9626.
    for (int i = 0; i < 240; ++i) {  // four seconds
        now += kFrame;
        bar.Step(kFrame, now);
    }
    // 1 - e^-1 of the way from 0.9 to 0.999.
    EXPECT_NEAR(bar.Displayed(), 0.9f + 0.099f * 0.632f, 0.003f);

    bar.RequestClose();
    int frames = RunFrames(bar, now, 120);
    EXPECT_TRUE(bar.HasReachedEnd());
    // Under ten frames means that the fill after closing takes less than a sixth of a second.
    EXPECT_LT(frames, 10);
}

TEST(LoadingProgress, WithoutGatesTheTargetIsTheEnd) {
    // With an empty gate list the bar runs to 1.0 although no progress was ever reported. The
    // index stays 0 and then refers to no gate.
    LoadingProgress bar(LoadingProgressTuning{.gateTargets = {}});
    double now = 0;
    RunFrames(bar, now, 600);
    EXPECT_FLOAT_EQ(bar.Displayed(), 1.0f);
    EXPECT_EQ(bar.CurrentGateIndex(), 0);
}

TEST(LoadingProgress, AHoldShareReachesTheLastGateAtOrBelowIt) {
    LoadingProgress bar;
    EXPECT_EQ(bar.GetMaxGateIndexForHoldProgress(0.9f), 2);
    EXPECT_EQ(bar.GetMaxGateIndexForHoldProgress(1.0f), 3);
    // A share of 0.1 lies below the first gate at 0.3, and the answer is still 0, not a negative
    // index.
    EXPECT_EQ(bar.GetMaxGateIndexForHoldProgress(0.1f), 0);
}

TEST(LoadingProgress, PercentTextRoundsHalvesToEvenAndVanishesNearTheEnd) {
    struct Case {
        float shown;
        const char* text;
    };
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true halves: one goes down to 12
    // and the other up to 38, the even neighbour each time. From 0.95 the text is empty.
    for (Case c :
         {Case{0.944f, "94%"}, Case{0.95f, ""}, Case{0.125f, "12%"}, Case{0.375f, "38%"}, Case{0, "0%"}})
        EXPECT_EQ(LoadingProgress::PercentText(c.shown), c.text) << c.shown;
}

}  // namespace
}  // namespace cb
