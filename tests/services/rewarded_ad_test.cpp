/*
 * Runs the rewarded advert manager against the desktop advert service and compares two records of
 * each attempt: the callbacks given to the show call and the AdWatched event sent to the rest of
 * the game. Each attempt must end in exactly one of reward or failure in both. The constructor
 * waits until a first advert is loaded, so a test can show one straight away. The remaining tests
 * cover the growing wait after failed loads and the text of the impression log.
 */
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/device/outside_world.h"
#include "server/network_prompts.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services_fixture.h"

namespace cb {
namespace {

class RewardedAdTest : public testing::ServicesTest {
protected:
    RewardedAdTest() {
        EventManager::Subscribe<AdWatchedEventData>(GameEventType::AdWatched, &RewardedAdTest::OnWatched);
        // The handler is a static function without access to the fixture, so its list is static
        // too and would otherwise still hold the entries of the previous test.
        watched().clear();
        adverts = root_->CreateManager<RewardedAdManager>(360, false);
        adverts->InitializeAsync().Forget();
        Seconds(engine::DesktopRewardedAds::kLoadSeconds + 0.1);
    }
    ~RewardedAdTest() override {
        EventManager::Unsubscribe<AdWatchedEventData>(GameEventType::AdWatched, &RewardedAdTest::OnWatched);
        // Reachability is set through a static call and not on the fixture, so it is put back here
        // for the tests that come after the offline one.
        NetworkPrompts::SetNetworkReachable(true);
    }
    static std::vector<std::string>& watched() {
        static std::vector<std::string> list;
        return list;
    }
    static void OnWatched(const AdWatchedEventData& data) {
        watched().push_back(data.AdPlacement + (data.IsSuccessful ? " ok" : " failed"));
    }
    engine::DesktopRewardedAds& ads() {
        return dynamic_cast<engine::DesktopRewardedAds&>(engine::OutsideWorld::Ads());
    }
    void Show(std::string page) {
        adverts->ShowRewardedAd(
            page, [this, page] { outcomes.push_back(page + " reward"); },
            [this, page] { outcomes.push_back(page + " failed"); });
    }

    RewardedAdManager* adverts = nullptr;
    std::vector<std::string> outcomes;
};

TEST_F(RewardedAdTest, AWatchedAdvertRewardsOnceAndTheClosingAddsNothing) {
    ASSERT_TRUE(ads().IsReady(adverts->adUnitId));
    Show("gacha");
    Seconds(engine::DesktopRewardedAds::kWatchSeconds + 0.1);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"gacha reward"}));
    EXPECT_EQ(watched(), (std::vector<std::string>{"gacha ok"}));
    // Once one advert has been watched, the manager asks for the next by itself; one load time
    // later it is ready without another call.
    Seconds(engine::DesktopRewardedAds::kLoadSeconds + 0.1);
    EXPECT_TRUE(ads().IsReady(adverts->adUnitId));  // the next one is loaded
}

TEST_F(RewardedAdTest, ClosingEarlyFailsOnce) {
    Show("patrol");
    ads().CloseEarly();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"patrol failed"}));
    EXPECT_EQ(watched(), (std::vector<std::string>{"patrol failed"}));
}

TEST_F(RewardedAdTest, ASecondShowIsRefusedAndTheFirstKeepsItsAnswer) {
    Show("first");
    // The refusal is reported at once, so "second failed" stands in both lists before the first
    // advert has ended. The callbacks of the first must survive the second call, or its reward
    // would be lost.
    Show("second");
    EXPECT_EQ(outcomes, (std::vector<std::string>{"second failed"}));
    ads().WatchToEnd();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"second failed", "first reward"}));
    EXPECT_EQ(watched(), (std::vector<std::string>{"second failed", "first ok"}));
}

TEST_F(RewardedAdTest, OfflineOrNotReadyFailsAtOnceWithoutAnAdvert) {
    // No time passes in this test, so every failure has to be reported inside the show call
    // itself. All three also reach the AdWatched event, hence the count of 3 at the end.
    NetworkPrompts::SetNetworkReachable(false);
    Show("offline");
    EXPECT_FALSE(ads().IsShowing());
    NetworkPrompts::SetNetworkReachable(true);
    ads().FailNextDisplay();
    Show("broken");
    EXPECT_EQ(outcomes, (std::vector<std::string>{"offline failed", "broken failed"}));
    Show("too soon");  // nothing loaded yet
    EXPECT_EQ(outcomes.back(), "too soon failed");
    EXPECT_EQ(watched().size(), 3u);
}

TEST_F(RewardedAdTest, FailedLoadsBackOffUpToAMinute) {
    Show("drain");
    ads().WatchToEnd();
    // Watching the advert above starts a new load, the first of the seven that fail.
    ads().FailNextLoads(7);
    // The wait doubles from 2 s up to 2 to the power of 6, 64 s; the seventh failure would give
    // 128 and stays at 64.
    float waits[] = {2, 4, 8, 16, 32, 64, 64};
    for (float wait : waits) {
        Seconds(engine::DesktopRewardedAds::kLoadSeconds + 0.05);
        // The load has just failed and been counted. The count must now stand still for nearly the
        // whole wait, since another failure would mean that the retry came too early.
        int before = adverts->retryAttempt;
        Seconds(wait - 0.2);
        EXPECT_EQ(adverts->retryAttempt, before) << wait;
        Seconds(0.2);
    }
    // The eighth load succeeds and sets the count back to 0; had a wait been much longer than
    // listed, it would not be finished yet.
    Seconds(engine::DesktopRewardedAds::kLoadSeconds + 0.05);
    EXPECT_EQ(adverts->retryAttempt, 0);
}

TEST_F(RewardedAdTest, TheImpressionPayloadKeepsItsOrder) {
    engine::AdInfo info{.networkName = "Net", .networkPlacement = "slot", .revenue = 0.5};
    // The payload is compared as text, so the order of the keys counts as well as their values.
    // Fields left unset in the advert's data appear as null and are not left out, and the revenue
    // is written twice, at the top and inside the partner block.
    EXPECT_EQ(LogPayloadBuilder::BuildAdImpression(info).Dump(),
              R"({"action":"Net","label":"slot","value":0.5,"currency":"USD","adPartners":{"appLovin":)"
              R"({"revenue":0.5,"country_code":"KR","network_name":"Net","network_placement":"slot",)"
              R"("adunit_identifier":null,"creative_identifier":null,"dsp_name":null,"placement":null}}})");
}

}  // namespace
}  // namespace cb
