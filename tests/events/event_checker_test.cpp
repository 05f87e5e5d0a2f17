// The lobby's live-event button over the real calendar, profile, exchange shop and event bus: which
// event it shows, when it hides, and that the shop hears each change of an event's state once.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/ui/button.h"
#include "events/event_shop/event_reward_probability_popup.h"
#include "events/event_shop/event_shop_manager.h"
#include "events/schedule/event_checker.h"
#include "events/schedule/event_schedule_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using E = EEventType;
// The clock is set to this moment, and each row runs from 100 seconds before it to 100 after, so
// every event handed to the calendar is running.
constexpr int64_t kNow = 1800000000;

// The default locks, level 3 and stage 3, are met by the account of the fixture. A test locks an
// event by asking for a higher level.
EventScheduleSO Row(int32_t index, E type, int32_t unlockLevel = 3) {
    EventScheduleSO row;
    row.index = index;
    row.eventType = type;
    row.seasonNumber = 1;
    row.unlockLevel = unlockLevel;
    row.unlockStage = 3;
    row.startTimestamp = kNow - 100;
    row.endTimestamp = kNow + 100;
    return row;
}

// Logs the event type of each notice by name, in the order of arrival, so that a repeated or
// missing notice shows in a plain comparison.
struct ShopNotices : engine::Component {
    std::vector<std::string> log;
    void OnUpdated(const EventShopUpdatedEventData& e) { log.push_back(engine::EnumName(e.EventType)); }
};

class EventCheckerTest : public PlayerTest {
protected:
    EventCheckerTest() {
        server->newAccount = true;
        StartUp();
        // Progress and clock are set before the calendar is created, so its first look at the
        // schedule already has the right level and time.
        profile->CurrentLevel = 3;
        profile->AddStageClearRecord(2003, 100, false);
        clock->ApplyServerTime(engine::DateTime::FromUnixSeconds(kNow));
        calendar = engine::Ref<EventScheduleManager>(root->CreateManager<EventScheduleManager>(356, false));
        RunUntilDone(calendar->InitializeAsync());
        shop = engine::Ref<EventShopManager>(root->CreateManager<EventShopManager>(360, false));
        RunUntilDone(shop->InitializeAsync());
        notices = engine::Node::Create("notices")->AddComponent<ShopNotices>();
        EventManager::Subscribe<EventShopUpdatedEventData>(GameEventType::EventShopUpdated, notices,
                                                           &ShopNotices::OnUpdated);
    }
    // The lobby's row, which stays active, with its button hidden until the checker shows it.
    void MakeButton() {
        // The checker sits on the row and not on the button's own node: hiding the button switches
        // that node off, and the checker has to go on to show it again. Its button is set before
        // the first frame runs.
        engine::Node* row = engine::Node::Create("EventButtons");
        engine::Node* live = row->AddChild("LiveEvent");
        live->SetActive(false);
        checkerButton = live->AddComponent<engine::Button>();
        checker = row->AddComponent<EventChecker>();
        checker->button = engine::Ref<engine::Button>(checkerButton);
        Frames(1);
    }
    // The rows replace those of the last tick. The calendar must tick before the checker looks, or
    // the checker would judge by the events of the tick before.
    void Tick(std::vector<EventScheduleSO> rows) {
        calendar->UseRowsForTest(std::move(rows));
        calendar->OnTimeTicked(0);
        checker->CheckEventTime(0);
    }
    bool Shown() const { return checkerButton->GetNode()->ActiveSelf(); }

    engine::Ref<EventScheduleManager> calendar;
    engine::Ref<EventShopManager> shop;
    ShopNotices* notices = nullptr;
    engine::Button* checkerButton = nullptr;
    EventChecker* checker = nullptr;
};

TEST_F(EventCheckerTest, TheButtonShowsTheFirstUnlockedEventOfTheLobbysOrder) {
    MakeButton();
    EXPECT_FALSE(Shown());
    // A locked event is passed over and the search goes on, so the button falls to the capsule
    // instead of hiding.
    Tick({Row(1, E::LuckyCapsule), Row(2, E::CurtainCall, 99)});
    EXPECT_TRUE(Shown());
    EXPECT_EQ(checker->DisplayedEventType(), E::LuckyCapsule) << "CurtainCall is locked at level 3";
    // LuckyRoll stands second in the rows and still wins: the lobby's order decides, not the order
    // of the schedule.
    Tick({Row(1, E::LuckyCapsule), Row(3, E::LuckyRoll)});
    EXPECT_EQ(checker->DisplayedEventType(), E::LuckyRoll);
    Tick({Row(4, E::RevoruzeDazer), Row(5, E::SkinPass)});
    EXPECT_FALSE(Shown()) << "neither drives the button";
    EXPECT_EQ(checker->DisplayedEventType(), std::nullopt);
}

// Every running type is active for the shop, locked or not, and it hears each change once.
TEST_F(EventCheckerTest, TheShopHearsEachChangeOfAnEventsStateOnce) {
    MakeButton();
    // Drops what arrived during the set-up, so that the log holds only the changes made below.
    notices->log.clear();
    const std::vector<EventScheduleSO> rows{Row(1, E::LuckyRoll), Row(2, E::LuckyCapsule, 99),
                                            Row(3, E::Zozavuzu)};
    Tick(rows);
    // The same rows a second time change no state, so this tick must add nothing to the log.
    Tick(rows);
    EXPECT_EQ(notices->log, (std::vector<std::string>{"LuckyRoll", "LuckyCapsule"})) << "Zozavuzu has no tab";
    notices->log.clear();
    // Two events end here, and the one with a tab is told. LuckyCapsule runs on unchanged and is
    // not told again.
    Tick({Row(2, E::LuckyCapsule, 99)});
    EXPECT_EQ(notices->log, std::vector<std::string>{"LuckyRoll"});
}

TEST(EventRewardProbabilityTest, ChancesAreTwoDecimalPercentsWithATinyFloor) {
    struct Case {
        int32_t weight, total;
        const char* shown;
    };
    // 1 in 20000 is 0.005%, which two decimals cannot show, so it reads as below the floor; 1 in
    // 10000 is exactly 0.01% and is shown as it is. A total of 0 or less gives 0% and is never
    // divided by.
    const Case cases[] = {{1, 20000, "<0.01%"}, {1, 10000, "0.01%"}, {1, 3, "33.33%"},
                          {7, 7, "100.00%"},    {5, 0, "0%"},        {1, -4, "0%"}};
    for (const Case& c : cases)
        EXPECT_EQ(EventRewardProbabilityPopup::FormatProbability(c.weight, c.total), c.shown)
            << c.weight << "/" << c.total;
    using S = EventRewardProbabilitySource;
    // A source given outright is used as it is; otherwise the event type picks one. With neither,
    // the Dozedove table is the default.
    EXPECT_EQ(EventRewardProbabilityPopup::ResolveSource({S::LuckyCapsuleRoulette}), S::LuckyCapsuleRoulette);
    EXPECT_EQ(EventRewardProbabilityPopup::ResolveSource({EEventType::CurtainCall}), S::CurtainCallRoulette);
    EXPECT_EQ(EventRewardProbabilityPopup::ResolveSource({EEventType::LuckyRoll}), S::Dozedove);
    EXPECT_EQ(EventRewardProbabilityPopup::ResolveSource({}), S::Dozedove);
}

}  // namespace
}  // namespace cb::testing
