// The frame-rate monitor: a two-second window in which half the frames or more run below 35 per
// second lowers the effects to Medium, once per stage; a window of mostly quick frames does not.
#include <gtest/gtest.h>

#include "battle/flow/performance/performance_manager.h"
#include "flow_fixture.h"

namespace cb {
namespace {

using testing::FlowTest;

class PerformanceTest : public FlowTest {
protected:
    PerformanceTest() {
        Managers::Instance()->CreateManager<EffectManager>(235, true);
        Managers::Instance()->CreateManager<PerformanceManager>(270, true);
        Frames(3);
    }
    // One measured window of frames of the given lengths, in turn, until two seconds are full.
    void Window(float slow, float quick, int slowEvery) {
        PerformanceManager& monitor = Get<PerformanceManager>();
        float elapsed = 0;
        for (int i = 0; elapsed < PerformanceManager::MONITORING_DURATION; ++i) {
            const float frame = i % slowEvery == 0 ? slow : quick;
            monitor.MonitorFrameRate(frame);
            elapsed += frame;
        }
    }
};

TEST_F(PerformanceTest, ASlowWindowLowersTheEffectsOnceAndAQuickOneDoesNot) {
    PerformanceManager& monitor = Get<PerformanceManager>();
    StartStage();
    ASSERT_TRUE(monitor.IsMonitoringActive());
    Window(1 / 30.0f, 1 / 60.0f, 3);  // one frame in three below 35 per second
    EXPECT_FALSE(monitor.HasTriggeredThisSession());
    EXPECT_EQ(Get<EffectManager>().GetEffectQuality(), EEffectQuality::High);
    Window(1 / 30.0f, 1 / 60.0f, 1);
    EXPECT_TRUE(monitor.HasTriggeredThisSession());
    EXPECT_FALSE(monitor.IsMonitoringActive());
    EXPECT_EQ(Get<EffectManager>().GetEffectQuality(), EEffectQuality::Medium);
}

}  // namespace
}  // namespace cb
