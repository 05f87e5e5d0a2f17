// The standing popup after a match plays the gauge as the ladder moved. A demotion drains what the
// old division held down to nothing, fades the emblem out and back, and lands on the lower tier's
// points (the lower tier stands full for that instant, and the gauge then shows the new points); a
// tap skips to the end, a second closes the popup and runs its close action once.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "modes/vanguard/screens/vanguard_tier_progress_popup.h"
#include "server/services/vanguard_tier.h"
#include "support/game_templates.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class VanguardTierProgressTest : public UITest {
protected:
    VanguardTierProgressTest() { LoadTemplateFoldersOnce({"vanguard"}); }

    VanguardTierProgressPopup* Open(EVanguardTier from, int32_t fromPoints, EVanguardTier to,
                                    int32_t toPoints, std::function<void()> onClosed = nullptr) {
        VanguardTierProgressData data;
        data.prevTier = static_cast<int32_t>(from);
        data.prevPoints = fromPoints;
        data.newTier = static_cast<int32_t>(to);
        data.newPoints = toPoints;
        data.scoreEntries = {{"defeat", fromPoints - toPoints, 0}};
        data.onClosed = std::move(onClosed);
        return ui_->Show<VanguardTierProgressPopup>({data});
    }
    static float Gauge(const VanguardTierProgressPopup* popup) { return popup->_pointsSlider->value; }
    static std::string Points(const VanguardTierProgressPopup* popup) { return popup->_pointsText->text; }
};

TEST_F(VanguardTierProgressTest, ADemotionDrainsTheOldDivisionThenLandsOnTheLowerTiersPoints) {
    // Silver 2 at 50 loses 62: Bronze 1, whose promotion needs 300, at 288.
    VanguardTierProgressPopup* popup = Open(EVanguardTier::Silver2, 50, EVanguardTier::Bronze1, 288);
    ASSERT_NE(popup, nullptr);
    Frames(1);
    EXPECT_NEAR(Gauge(popup), 0.5f, 0.02f) << "the old division's points first";
    float last = Gauge(popup);
    // half a segment drains in (2.3 + 0.2) x 0.5 s
    for (int frame = 0; frame < 70; ++frame) {
        Frames(1);
        EXPECT_LE(Gauge(popup), last + 1e-4f) << "drains, never rises, at frame " << frame;
        last = Gauge(popup);
    }
    EXPECT_LT(Gauge(popup), 0.05f);
    EXPECT_FALSE(popup->IsFinished());
    Seconds(1);
    EXPECT_TRUE(popup->IsFinished()) << "after the emblem's fade out and back";
    EXPECT_NEAR(Gauge(popup), 0.88f, 1e-3f);
    EXPECT_EQ(Points(popup), "88/100");
}

TEST_F(VanguardTierProgressTest, ALossInsideADivisionDrainsItsSegmentAndAWholeOneLeavesTheGaugeStill) {
    VanguardTierProgressPopup* popup = Open(EVanguardTier::Bronze1, 288, EVanguardTier::Bronze1, 276);
    ASSERT_NE(popup, nullptr);
    Frames(30);
    EXPECT_LT(Gauge(popup), 0.88f);
    EXPECT_GT(Gauge(popup), 0.0f);
    Seconds(3);
    EXPECT_TRUE(popup->IsFinished());
    EXPECT_EQ(Points(popup), "76/100");
    ui_->Hide<VanguardTierProgressPopup>();
    Frames(2);

    popup = Open(EVanguardTier::Silver2, 0, EVanguardTier::Bronze1, 288);
    ASSERT_NE(popup, nullptr);
    Frames(6);
    EXPECT_EQ(Gauge(popup), 0.0f) << "nothing to drain at a whole hundred";
    EXPECT_EQ(Points(popup), "0/100");
}

TEST_F(VanguardTierProgressTest, TheFirstTapSkipsAndTheSecondClosesOnce) {
    int closed = 0;
    VanguardTierProgressPopup* popup =
        Open(EVanguardTier::Silver2, 50, EVanguardTier::Bronze1, 288, [&closed] { ++closed; });
    ASSERT_NE(popup, nullptr);
    Frames(2);
    ASSERT_TRUE(popup->_dimButton);
    popup->_dimButton->onClick.Emit();
    Frames(2);
    EXPECT_TRUE(popup->IsSkipped());
    EXPECT_EQ(Points(popup), "88/100");
    EXPECT_EQ(closed, 0);
    popup->_dimButton->onClick.Emit();
    Frames(30);
    popup = nullptr;
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace cb::testing
