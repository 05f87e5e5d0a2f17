// The event calendar over rows set by the test and the real clock, profile and event bus: windows,
// the order of the active set, the ends it tells and when, the unlock test and the queries.
#include <gtest/gtest.h>

#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "events/schedule/event_schedule_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using E = EEventType;
// Unix seconds. The windows below are offsets from this instant and TickAt moves the server clock
// to match, so the results do not hang on the machine's date.
constexpr int64_t kNow = 1800000000;

// Start and end go in as given, with no check that they are in order. Level 3 and stage 3 are
// fixed here; the unlock test overwrites both on its own rows.
EventScheduleSO Row(int32_t index, E type, int64_t start, int64_t end, int32_t season = 1) {
    EventScheduleSO row;
    row.index = index;
    row.eventType = type;
    row.seasonNumber = season;
    row.unlockLevel = 3;
    row.unlockStage = 3;
    row.startTimestamp = start;
    row.endTimestamp = end;
    return row;
}

// Notes every end, and what the calendar answers for that type while the end is being told.
struct EndRecorder : engine::Component {
    engine::Ref<EventScheduleManager> calendar;
    std::vector<std::string> log;
    void OnEnded(const EventScheduleEndedEventData& e) {
        // Asking the calendar from inside the handler pins the order of a tick: the end is told
        // while the old active set still stands. Were the set replaced first, the log would read
        // "(still none)" or name the row that took over.
        EventScheduleRef during = calendar->GetActiveEventByType(e.Schedule->eventType);
        log.push_back(std::to_string(e.Schedule->index) + " (still " +
                      (during ? std::to_string(during->index) : std::string("none")) + ")");
    }
};

class EventScheduleTest : public PlayerTest {
protected:
    EventScheduleTest() {
        server->newAccount = true;
        StartUp();
        calendar = engine::Ref<EventScheduleManager>(root->CreateManager<EventScheduleManager>(356, false));
        RunUntilDone(calendar->InitializeAsync());
        // The recorder asks the same calendar that the test drives, so it is handed the reference
        // before it subscribes and can be called.
        recorder = engine::Node::Create("recorder")->AddComponent<EndRecorder>();
        recorder->calendar = calendar;
        EventManager::Subscribe<EventScheduleEndedEventData>(GameEventType::EventScheduleEnded, recorder,
                                                             &EndRecorder::OnEnded);
    }
    // The tick is given 0 whatever the second, so the time it judges by comes from the server
    // clock set just before. With the two lines swapped, the windows would be judged at the
    // previous instant.
    void TickAt(int64_t seconds) {
        clock->ApplyServerTime(engine::DateTime::FromUnixSeconds(seconds));
        calendar->OnTimeTicked(0);
    }
    // Keeps the calendar's own order, so a comparison with this list checks the order of the
    // active rows as well as which they are.
    std::vector<int32_t> Active() const {
        std::vector<int32_t> indices;
        for (const EventScheduleRef& row : calendar->GetActiveEventSchedules()) indices.push_back(row->index);
        return indices;
    }

    engine::Ref<EventScheduleManager> calendar;
    EndRecorder* recorder = nullptr;
};

TEST_F(EventScheduleTest, BothEndsOfAWindowAreInsideItAndTheEndIsToldAtTheNextTick) {
    calendar->UseRowsForTest({Row(1, E::LuckyRoll, kNow, kNow + 10)});
    TickAt(kNow - 1);
    EXPECT_TRUE(Active().empty());
    TickAt(kNow);
    EXPECT_EQ(Active(), std::vector<int32_t>{1});
    TickAt(kNow + 10);
    EXPECT_EQ(Active(), std::vector<int32_t>{1});
    // At kNow + 10 the window's last second has come but not passed, so no end has been told yet.
    EXPECT_TRUE(recorder->log.empty());
    TickAt(kNow + 11);
    EXPECT_TRUE(Active().empty());
    EXPECT_EQ(recorder->log, std::vector<std::string>{"1 (still 1)"});
    TickAt(kNow + 12);
    EXPECT_EQ(recorder->log.size(), 1u) << "a row is told once per time it was active";
}

// A type keeps the place of its first row in its window, and the later overlapping row wins there;
// when the later one ends first the earlier comes back, and is told again when it ends.
TEST_F(EventScheduleTest, OverlappingRowsOfATypeTakeTurnsAtTheFirstRowsPlace) {
    // Row 11 lies inside row 10's window and is of the same type, while row 20 is another type
    // that runs throughout. Row 20 shows whether the place of LuckyCapsule in the list moves when
    // its row changes.
    calendar->UseRowsForTest({Row(10, E::LuckyCapsule, kNow, kNow + 100),
                              Row(20, E::LuckyRoll, kNow, kNow + 100),
                              Row(11, E::LuckyCapsule, kNow + 10, kNow + 50, 2)});
    TickAt(kNow);
    EXPECT_EQ(Active(), (std::vector<int32_t>{10, 20}));
    TickAt(kNow + 10);
    EXPECT_EQ(Active(), (std::vector<int32_t>{11, 20}));
    // Giving way counts as an end: row 10's own window runs to kNow + 100, yet its end is told at
    // kNow + 10, when row 11 takes its place.
    EXPECT_EQ(recorder->log, std::vector<std::string>{"10 (still 10)"});
    TickAt(kNow + 51);
    EXPECT_EQ(Active(), (std::vector<int32_t>{10, 20}));
    TickAt(kNow + 101);
    // Row 10 is told twice because it was active twice, before row 11 and after it. At kNow + 101
    // rows 10 and 20 run out in the same tick and are told in the order of the active list.
    EXPECT_EQ(recorder->log,
              (std::vector<std::string>{"10 (still 10)", "11 (still 11)", "10 (still 10)", "20 (still 20)"}));
    EXPECT_EQ(calendar->GetActiveEventByType(E::LuckyCapsule), nullptr);
}

TEST_F(EventScheduleTest, TheListIsFreshAndCleanUpEndsNothingAloud) {
    calendar->UseRowsForTest({Row(1, E::LuckyRoll, kNow, kNow + 10)});
    TickAt(kNow);
    auto list = calendar->GetActiveEventSchedules();
    list.clear();
    EXPECT_EQ(Active(), std::vector<int32_t>{1});
    // Cleanup drops the active rows without telling their ends, unlike a tick past the window, so
    // a subscriber must not count on an end for each row that was active.
    calendar->Cleanup();
    EXPECT_TRUE(Active().empty());
    EXPECT_EQ(calendar->GetActiveEventByType(E::LuckyRoll), nullptr);
    EXPECT_TRUE(recorder->log.empty());
}

// Steps in order: each adds its cleared stage to the player's records before it asks.
TEST_F(EventScheduleTest, ARowUnlocksAtItsLevelWithItsStageCleared) {
    struct Step {
        int32_t clear;  // 0: none added
        int32_t unlockLevel, unlockStage, level;
        bool unlocked;
    };
    // The stage asked for is 2000 + unlockStage, and that very record must exist. Stage 5 needs
    // 2005, so 2004 fails even at level 11, and 2005 at level 9 still falls one short of level 10.
    // By the fifth step 2001, 2004 and 2005 are all cleared, yet stage 0 stays locked until 2000
    // itself is added.
    const Step steps[] = {
        {0, 10, 5, 10, false}, {2004, 10, 5, 11, false}, {2005, 10, 5, 9, false},
        {0, 10, 5, 10, true},  {2001, 0, 0, 1, false},  // stage 2000 is asked even for 0
        {2000, 0, 0, 1, true},
    };
    for (const Step& step : steps) {
        // Records pile up from step to step, which is why the fourth step can add none and still
        // pass on the 2005 of the third. Reordering the steps changes their answers.
        if (step.clear) profile->AddStageClearRecord(step.clear, 100, false);
        EventScheduleSO row = Row(1, E::LuckyRoll, kNow, kNow + 10);
        row.unlockLevel = step.unlockLevel;
        row.unlockStage = step.unlockStage;
        profile->CurrentLevel = step.level;
        // The row is handed over directly and never put in the calendar's table, so the answer
        // rests on the row and the player alone.
        EXPECT_EQ(calendar->IsScheduleUnlockedForPlayer(&row), step.unlocked)
            << "after clearing " << step.clear << ", level " << step.level;
    }
    EXPECT_FALSE(calendar->IsScheduleUnlockedForPlayer(nullptr));
}

TEST_F(EventScheduleTest, TheCurrentRowIsTheFirstInTheTableAndTheNextTheSoonestStart) {
    calendar->UseRowsForTest(
        {Row(1, E::LuckyCapsule, kNow - 5, kNow + 5), Row(2, E::LuckyRoll, kNow - 5, kNow + 5),
         Row(3, E::LuckyRoll, kNow + 20, kNow + 30), Row(4, E::LuckyRoll, kNow + 10, kNow + 30),
         Row(5, E::LuckyRoll, kNow + 10, kNow + 40), Row(6, E::LuckyRoll, kNow, kNow + 40)});
    TickAt(kNow);
    // Rows 1, 2 and 6 all run at kNow, since a start is inside its window; table order picks row 1
    // whatever its type.
    EXPECT_EQ(calendar->GetCurrentEventData()->index, 1);
    // Of the LuckyRoll rows still to start, row 3 comes at +20 and rows 4 and 5 both at +10. Row 4
    // wins by its place in the table, and row 5's later end plays no part.
    EXPECT_EQ(calendar->GetNextEventData(E::LuckyRoll)->index, 4)
        << "on a tie the earlier row; now does not count";
    EXPECT_EQ(calendar->GetNextEventData(E::LuckyRoll2), nullptr);
}

TEST(EventScheduleRowsTest, ABalanceTableCountsOnlyWithRows) {
    EXPECT_FALSE(EventScheduleSOParser::FromJsonList(""));
    EXPECT_FALSE(EventScheduleSOParser::FromJsonList(R"({"datas": []})"));
    EXPECT_FALSE(EventScheduleSOParser::FromJsonList(R"({"rows": [{"index": 1}]})"));
    EXPECT_FALSE(EventScheduleSOParser::FromJsonList("{not json"));
    // A null entry is no row, so a list holding nothing else counts as an empty one.
    EXPECT_FALSE(EventScheduleSOParser::FromJsonList(R"({"datas": [null]})"));
    auto rows = EventScheduleSOParser::FromJsonList(
        R"({"datas": [null, {"index": 7, "eventType": 42, "seasonNumber": 3, "unlockLevel": 2, "unlockStage": 4,
                       "startTimestamp": 1800000000000, "endTimestamp": 1800000000999}]})");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(static_cast<int32_t>((*rows)[0].eventType), 42) << "an unknown type is kept as it stands";
    // Timestamps come through as written, unscaled and in 64 bits; this one would not fit in 32.
    EXPECT_EQ((*rows)[0].endTimestamp, 1800000000999);
}

// Without a balance table the packed rows stand in; they all lie in the past.
TEST_F(EventScheduleTest, ThePackedRowsStandInAndRunNothing) {
    // A second calendar is made after this manager, because the fixture's own calendar had
    // finished initialising before it was created.
    root->CreateManager<ResourceManager>(100, false)->InitializeAsync().Forget();
    auto packed = engine::Ref<EventScheduleManager>(root->CreateManager<EventScheduleManager>(357, false));
    RunUntilDone(packed->InitializeAsync());
    EXPECT_EQ(packed->RowCount(), 3u);
    packed->OnTimeTicked(0);
    EXPECT_TRUE(packed->GetActiveEventSchedules().empty());
}

}  // namespace
}  // namespace cb::testing
