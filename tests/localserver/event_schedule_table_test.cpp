// The local server's event calendar: the weeks it lists, the editions' turns and seasons, and an
// operator's edit that stops following the clock.
#include <gtest/gtest.h>

#include "engine/records/json.h"
#include "localserver/families/balance_tables.h"
#include "localserver/families/event_schedule_table.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

// Checks the calendar at chosen weeks instead of the real date. InWeek turns a week number,
// counted from kEventWeekEpoch, into an instant one hour into that week unless told otherwise; a
// negative offset reaches back into the week before. The first test reads the generated text
// directly, while the other two go through BalanceTableText and a database in memory, which needs
// the endpoints' schemas before it can be asked.
engine::DateTime InWeek(int64_t week, int64_t secondsIn = 3600) {
    return engine::DateTime::FromUnixSeconds(kEventWeekEpoch + week * kSecondsPerWeek + secondsIn);
}

TEST(EventScheduleTableTest, TheEditionsTakeTurnsAndTheCapsuleRunsEveryWeek) {
    const engine::Json table = engine::Json::Parse(EventScheduleTableText(InWeek(10)));
    const auto& rows = table["datas"].AsArray();
    // Four events in each of ten weeks make 40 rows, three events in five weeks each make 15, and
    // the last two add 3 and 4: 62. The assertion also keeps the row lookups below in range.
    ASSERT_EQ(rows.size(), 62u)
        << "weeks 9 to 18: one edition, the capsule, Zozavuzu and the golden-Dozedove board each, "
           "CurtainCall in odd weeks, LuckyMinion and RevoruzeDazer in even ones, BurgerPyramid in weeks "
           "10, 14 and 18, and the watering event's two-week seasons from weeks 9, 12, 15 and 18";
    // The list begins one week before the week asked for.
    EXPECT_EQ(rows.front()["startTimestamp"].AsInt(), kEventWeekEpoch + 9 * kSecondsPerWeek);
    struct Expected {
        // The row's place in the list: rows 0 to 5 are week 9 and 6 to 12 are week 10, by rising
        // event type within a week.
        size_t at;
        // The index is type * 100000 + season, so type 4 in season 5 is 400005. A weekly event's
        // season is its week plus one; one that runs in odd weeks has season (9 + 1) / 2 = 5 in
        // week 9.
        int64_t type, season, index;
    };
    // Week 9 (odd): the Dozedove board's tenth season, the watering event's fourth, CurtainCall's and
    // LuckyRoll2's fifth, the capsule's and Zozavuzu's tenth; week 10: LuckyRoll's and LuckyMinion's
    // sixth, BurgerPyramid's third, and RevoruzeDazer's sixth (a season every even week) last.
    for (const Expected& e :
         {Expected{0, 0, 10, 10}, Expected{1, 1, 4, 100004}, Expected{2, 4, 5, 400005},
          Expected{3, 7, 5, 700005}, Expected{4, 9, 10, 900010}, Expected{5, 10, 10, 1000010},
          Expected{6, 0, 11, 11}, Expected{7, 5, 6, 500006}, Expected{8, 8, 6, 800006},
          Expected{9, 9, 11, 900011}, Expected{10, 10, 11, 1000011}, Expected{11, 11, 3, 1100003},
          Expected{12, 13, 6, 1300006}}) {
        EXPECT_EQ(rows[e.at]["eventType"].AsInt(), e.type) << e.at;
        EXPECT_EQ(rows[e.at]["seasonNumber"].AsInt(), e.season) << e.at;
        EXPECT_EQ(rows[e.at]["index"].AsInt(), e.index) << e.at;
    }
    // End times are inclusive: 604799 is the last second of a week of 604800.
    EXPECT_EQ(rows[7]["endTimestamp"].AsInt(), rows[7]["startTimestamp"].AsInt() + 604799);
    EXPECT_EQ(rows[1]["endTimestamp"].AsInt(), rows[1]["startTimestamp"].AsInt() + 2 * 604800 - 1)
        << "the watering event runs from a Monday to the second Sunday";
    EXPECT_EQ(rows[5]["unlockLevel"].AsInt(), 3);
    EXPECT_EQ(rows[5]["unlockStage"].AsInt(), 3);
    // Season 4 covers weeks 9 and 10 and ends one second before week 11; the next begins with week
    // 12.
    EXPECT_EQ(SeasonWindowOf(1, 4)->end, kEventWeekEpoch + 11 * kSecondsPerWeek - 1);
    EXPECT_EQ(LatestEventSeason(1, InWeek(11)), 4) << "its off week still belongs to the season before";
    EXPECT_EQ(SeasonWindowOf(4, 5)->start, kEventWeekEpoch + 9 * kSecondsPerWeek);
    // 600000 seconds is still short of the week's 604800, so both instants lie in week 10.
    EXPECT_EQ(EventScheduleTableText(InWeek(10)), EventScheduleTableText(InWeek(10, 600000)))
        << "one week, one text: a relaunch resets no season";
    // One second before the epoch is week -1; a division that rounds toward zero would say 0.
    EXPECT_EQ(EventWeekOf(InWeek(0, -1)), -1);
}

TEST(EventScheduleTableTest, AnEditKeepsTheTextOfItsMomentWhileTheClockMoves) {
    LocalDatabase db(":memory:");
    for (const std::string& schema : LocalEndpoints::Schemas()) db.Execute(schema);
    const auto served = BalanceTableText(db, "EventSchedule", InWeek(10));
    ASSERT_TRUE(served);
    // Shows that the table follows the clock before the edit, without which the last check would
    // prove nothing.
    EXPECT_NE(*served, *BalanceTableText(db, "EventSchedule", InWeek(11)));
    // The replacement is the very text that was served: storing it is enough to pin the table,
    // even with nothing changed in it.
    ASSERT_TRUE(ReplaceBalanceTable(db, "EventSchedule", *served, InWeek(10)));
    EXPECT_EQ(*BalanceTableText(db, "EventSchedule", InWeek(11)), *served);
}

TEST(EventScheduleTableTest, EachZozavuzuSeasonOfTheCalendarHasItsTargetKind) {
    LocalDatabase db(":memory:");
    for (const std::string& schema : LocalEndpoints::Schemas()) db.Execute(schema);
    const engine::Json table = engine::Json::Parse(*BalanceTableText(db, "JackpotTargetData", InWeek(10)));
    const auto& rows = table["datas"].AsArray();
    ASSERT_EQ(rows.size(), 10u) << "the seasons of weeks 9 to 18";
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["season"].AsInt(), static_cast<int64_t>(10 + i));
        // The kinds repeat every five seasons: season 10 has 0, season 14 has 4, season 15 has 0
        // again.
        EXPECT_EQ(rows[i]["target"].AsInt(), static_cast<int64_t>((10 + i) % 5));
    }
}

}  // namespace
}  // namespace cb::local
