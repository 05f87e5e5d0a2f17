/*
 * Plays a rewarded advert through its overlay screen at 60 frames a second and records which of
 * the two callbacks arrives. One test lets the countdown run out for the reward, the other clicks
 * the advert and then closes it early for a failure.
 */
#include <gtest/gtest.h>

#include "engine/device/outside_world.h"
#include "engine/device/rewarded_ads.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services/adverts/screens/rewarded_ad_overlay_ui.h"
#include "services_templates.h"
#include "ui/ui_fixture.h"

namespace cb {
namespace {

constexpr int kFramesPerSecond = 60;

class RewardedAdOverlayTest : public testing::UITest {
protected:
    RewardedAdOverlayTest() {
        testing::LoadServicesTemplatesOnce();
        adverts = Managers::Instance()->CreateManager<RewardedAdManager>(360, false);
        adverts->InitializeAsync().Forget();
        Frames(kFramesPerSecond);  // the first advert loads
    }
    void Show() {
        adverts->ShowRewardedAd(
            "patrol", [this] { outcomes.push_back("reward"); }, [this] { outcomes.push_back("failed"); });
        Frames(2);
    }
    // Null while the overlay is closed, so the tests assert it before reading its widgets and
    // expect it to be false after the end.
    RewardedAdOverlayUI* Overlay() { return ui_->IsOpened<RewardedAdOverlayUI>(); }

    RewardedAdManager* adverts = nullptr;
    std::vector<std::string> outcomes;
};

TEST_F(RewardedAdOverlayTest, TheAdvertCountsDownToItsRewardAndCloses) {
    Show();
    ASSERT_TRUE(Overlay());
    EXPECT_EQ(Overlay()->_countdownText->text, "Reward in 5 s");
    Frames(2 * kFramesPerSecond);
    EXPECT_EQ(Overlay()->_countdownText->text, "Reward in 3 s");
    // With the 2 frames in Show() and the 120 above, this makes 304 frames, just past the 300 of
    // the five-second countdown.
    Frames(3 * kFramesPerSecond + 2);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"reward"}));
    EXPECT_FALSE(Overlay());
}

TEST_F(RewardedAdOverlayTest, ClosingItEarlyGivesNothingAndTheAdvertCanBeClicked) {
    Show();
    ASSERT_TRUE(Overlay());
    auto& desktop = dynamic_cast<engine::DesktopRewardedAds&>(engine::OutsideWorld::Ads());
    int clicks = 0;
    desktop.onClicked.Connect(adverts, [&clicks](const engine::AdInfo&) { ++clicks; });
    // The click is counted but does not end the advert, so the overlay is still there for its
    // close button.
    Overlay()->_adButton->onClick.Emit();
    EXPECT_EQ(clicks, 1);
    Overlay()->_closeButton->onClick.Emit();
    Frames(2);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed"}));
    EXPECT_FALSE(Overlay());
}

}  // namespace
}  // namespace cb
