/*
 * Starts the push messaging manager on stepped frames and checks how it gets its token from the
 * desktop push service: by retrying, by taking a token the service delivers later, or not at all
 * when the service is unavailable. A token that arrives is also looked up in the attribution
 * service's record.
 */
#include <gtest/gtest.h>

#include "engine/device/outside_world.h"
#include "services/push/push_messaging_manager.h"
#include "services_fixture.h"

namespace cb {
namespace {

class PushMessagingTest : public testing::ServicesTest {
protected:
    engine::DesktopAttribution& attribution() {
        return dynamic_cast<engine::DesktopAttribution&>(engine::OutsideWorld::Attribution());
    }
    engine::DesktopPushMessaging& push() {
        return dynamic_cast<engine::DesktopPushMessaging&>(engine::OutsideWorld::Push());
    }
    PushMessagingManager* Start() {
        auto* manager = root_->CreateManager<PushMessagingManager>(362, false);
        manager->InitializeAsync().Forget();
        Frames(1);
        return manager;
    }
};

TEST_F(PushMessagingTest, ThePushTokenIsRetriedTwiceThenWaitsForTheService) {
    // Three failures use up the first request and both retries. One request has been made by about
    // 2.9 s, three by 6.1 s, and still three at 10.1 s.
    push().FailNextTokenRequests(3);
    auto* messaging = Start();
    EXPECT_TRUE(messaging->IsMessagingInitialized());
    Seconds(2.9);
    EXPECT_EQ(push().TokenRequests(), 1);
    Seconds(3.2);
    EXPECT_EQ(push().TokenRequests(), 3);
    Seconds(4);
    EXPECT_EQ(push().TokenRequests(), 3);
    EXPECT_FALSE(messaging->FcmToken());
    push().RotateToken("fresh");
    EXPECT_EQ(messaging->FcmToken().value_or(""), "fresh");
    EXPECT_EQ(attribution().Record().Lines().back(), "push token fresh");
}

TEST_F(PushMessagingTest, PushWithoutItsDependenciesStaysQuiet) {
    // Set before Start(), so the manager meets the missing service while initialising; it still
    // finishes, only without messaging.
    push().SetAvailable(false);
    auto* messaging = Start();
    EXPECT_TRUE(messaging->IsInitialized());
    EXPECT_FALSE(messaging->IsMessagingInitialized());
    EXPECT_EQ(push().TokenRequests(), 0);
}

}  // namespace
}  // namespace cb
