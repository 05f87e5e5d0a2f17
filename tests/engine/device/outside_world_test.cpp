/*
 * Drives the desktop versions of the advert, push, notification and review services that
 * OutsideWorld hands out, failures included. Each test takes a service from OutsideWorld and casts
 * it down to its desktop type, for switches such as FailNextLoads. Adverts report through signals
 * as frames pass, so those tests step time with Seconds, and two of them compare the order an
 * AdListener heard. Push and review answers are read from a task's Result, and notifications from
 * Pending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/frame_fixture.h"
#include "engine/device/outside_world.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

class OutsideWorldTest : public testing::FrameTest {
protected:
    // The services are reached through statics, so they are reset after each test, even one
    // stopped by an ASSERT, to keep an armed failure or a pending notification from the next test.
    ~OutsideWorldTest() override { OutsideWorld::Reset(); }
};

// Writes down, in order, what the advert service reported.
class AdListener : public Component {
public:
    std::vector<std::string> heard;
    // Drops the signals' arguments and keeps one word for each, so a single comparison of heard
    // checks which signals fired, how often and in what order. Attach before the first Load, or
    // early signals go unrecorded.
    void Attach(RewardedAds& ads) {
        ads.onLoaded.Connect(this, [this](const std::string&) { heard.push_back("loaded"); });
        ads.onLoadFailed.Connect(
            this, [this](const std::string&, const AdError&) { heard.push_back("load failed"); });
        ads.onDisplayed.Connect(this, [this](const AdInfo&) { heard.push_back("displayed"); });
        ads.onDisplayFailed.Connect(
            this, [this](const AdError&, const AdInfo&) { heard.push_back("display failed"); });
        ads.onReceivedReward.Connect(this,
                                     [this](const AdReward&, const AdInfo&) { heard.push_back("reward"); });
        ads.onHidden.Connect(this, [this](const AdInfo&) { heard.push_back("hidden"); });
    }
};

TEST_F(OutsideWorldTest, DesktopAdvertRewardsBeforeItHidesAndClosingEarlyGrantsNothing) {
    auto* ads = dynamic_cast<DesktopRewardedAds*>(&OutsideWorld::Ads());
    ASSERT_NE(ads, nullptr);
    auto* listener = Node::Create("Listener")->AddComponent<AdListener>();
    listener->Attach(*ads);
    ads->Initialize("key");

    ads->Load("unit");
    // The load finishes as frames run; the extra tenth carries time past its end instead of
    // exactly onto it.
    Seconds(DesktopRewardedAds::kLoadSeconds + 0.1);
    ASSERT_TRUE(ads->IsReady("unit"));
    ads->Show("unit");
    EXPECT_TRUE(ads->IsShowing());
    Seconds(DesktopRewardedAds::kWatchSeconds + 0.1);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"loaded", "displayed", "reward", "hidden"}));

    // Emptied so that the next comparison covers the second showing alone.
    listener->heard.clear();
    ads->Load("unit");
    Seconds(DesktopRewardedAds::kLoadSeconds + 0.1);
    ads->Show("unit");
    // No frames run between Show and this call, so the watch time has not passed and no reward is
    // due; "hidden" must be heard before the call returns.
    ads->CloseEarly();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"loaded", "displayed", "hidden"}));
}

// Every desktop launch starts its adverts without a key: they run, and nothing is logged as a fault.
TEST_F(OutsideWorldTest, DesktopAdvertsRunWithoutAKeyAndWarnOfNothing) {
    auto* ads = dynamic_cast<DesktopRewardedAds*>(&OutsideWorld::Ads());
    ASSERT_NE(ads, nullptr);
    std::vector<std::string> warned;
    // The sink writes to a local by reference, so it must be removed before the test returns; that
    // is why no ASSERT stands between adding and removing it.
    const int sink = Log::AddSink([&warned](LogLevel level, std::string_view line) {
        if (level >= LogLevel::Warning) warned.emplace_back(line);
    });
    ads->Initialize("");
    ads->Load("unit");
    Seconds(DesktopRewardedAds::kLoadSeconds + 0.1);
    Log::RemoveSink(sink);
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_TRUE(ads->IsReady("unit"));
    EXPECT_EQ(warned, std::vector<std::string>{});
}

TEST_F(OutsideWorldTest, DesktopAdvertFailsLoadsAndDisplaysWhenTold) {
    auto* ads = dynamic_cast<DesktopRewardedAds*>(&OutsideWorld::Ads());
    auto* listener = Node::Create("Listener")->AddComponent<AdListener>();
    listener->Attach(*ads);
    ads->Initialize("key");
    // Arms one failure, which the first load uses up: the listener hears "load failed", then
    // "loaded" from the second load.
    ads->FailNextLoads(1);
    ads->Load("unit");
    Seconds(DesktopRewardedAds::kLoadSeconds + 0.1);
    EXPECT_FALSE(ads->IsReady("unit"));
    ads->Load("unit");
    Seconds(DesktopRewardedAds::kLoadSeconds + 0.1);
    ads->FailNextDisplay();
    ads->Show("unit");
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"load failed", "loaded", "display failed"}));
}

TEST_F(OutsideWorldTest, DesktopPushTokenFailsWhenToldAndThenComesFromTheDevice) {
    auto* push = dynamic_cast<DesktopPushMessaging*>(&OutsideWorld::Push());
    ASSERT_NE(push, nullptr);
    push->FailNextTokenRequests(1);
    Task<std::string> failed = push->GetTokenAsync();
    // The failure travels in the task and is thrown by Result, not by GetTokenAsync, which is
    // called outside the EXPECT_THROW.
    EXPECT_THROW(failed.Result(), std::runtime_error);
    Task<std::string> token = push->GetTokenAsync();
    EXPECT_EQ(token.Result().rfind("desktop-", 0), 0u);
    // The failed request counts too: one failed and one answered make 2.
    EXPECT_EQ(push->TokenRequests(), 2);
}

TEST_F(OutsideWorldTest, DesktopNotificationsNeedTheirChannelAndCancelClearsThePending) {
    auto* notes = dynamic_cast<DesktopLocalNotifications*>(&OutsideWorld::Notifications());
    ASSERT_NE(notes, nullptr);
    LocalNotification note{"Full", "Come back", "icon_0", "icon_1", DateTime::Make(2030, 1, 2)};
    // A refused note must not be kept either: after the one accepted Send below, Pending holds 1,
    // not 2.
    EXPECT_THROW(notes->Send(note, "missing"), std::runtime_error);
    ASSERT_TRUE(notes->RegisterChannel({.id = "channel", .name = "Channel"}));
    notes->Send(note, "channel");
    ASSERT_EQ(notes->Pending().size(), 1u);
    EXPECT_EQ(notes->Pending()[0].notification.fireTime, DateTime::Make(2030, 1, 2));
    notes->CancelAllScheduled();
    EXPECT_TRUE(notes->Pending().empty());
}

TEST_F(OutsideWorldTest, DesktopReviewRefusesOnceWhenTold) {
    auto* review = dynamic_cast<DesktopStoreReview*>(&OutsideWorld::Review());
    ASSERT_NE(review, nullptr);
    review->FailNextRequest();
    // A refusal comes back as an empty optional, not as an exception, and the next request yields
    // the flow that the launch needs.
    EXPECT_FALSE(review->RequestReviewFlowAsync().Result().has_value());
    auto flow = review->RequestReviewFlowAsync().Result();
    ASSERT_TRUE(flow.has_value());
    EXPECT_TRUE(review->LaunchReviewFlowAsync(*flow).Result());
}

}  // namespace
}  // namespace engine
