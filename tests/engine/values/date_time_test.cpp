/*
 * Checks DateTime and TimeSpan: calendar arithmetic, the packed binary form, ISO text, week
 * numbers, format patterns and Unix time. Both types count ticks of 100 nanoseconds in 64 bits, so
 * many cases sit at the ends of that range. Parsing and formatting return results that may be
 * empty, which the tests dereference for good input and expect to be false for bad. The DateTime
 * tests run under a fixed local offset, while the TimeSpan test needs none.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/values/date_time.h"

using namespace engine;

// The local offset is static state shared by the whole process. Pinning it to nine hours makes
// local-time results the same on any machine, and TearDown leaves zero for the tests that follow.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override { DateTime::SetLocalUtcOffset(TimeSpan::FromHours(9)); }
    void TearDown() override { DateTime::SetLocalUtcOffset(TimeSpan::Zero()); }
};

TEST_F(DateTimeTest, TicksFromYearOneAndCalendarParts) {
    EXPECT_EQ(DateTime::MinValue().Ticks(), 0);
    EXPECT_EQ(DateTime::Make(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
    // Make stops at whole seconds, so the remaining 9,999,999 ticks are added to reach the last
    // representable instant.
    EXPECT_EQ(DateTime::Make(9999, 12, 31, 23, 59, 59).Ticks() + TimeSpan::kTicksPerSecond - 1,
              DateTime::kMaxTicks);
    DateTime leap = DateTime::Make(2024, 2, 29, 13, 45, 30);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    // 31 days of January plus 29 of February.
    EXPECT_EQ(leap.DayOfYear(), 60);
    EXPECT_EQ(leap.WeekDay(), DayOfWeek::Thursday);
    EXPECT_EQ(DateTime::MinValue().WeekDay(), DayOfWeek::Monday);
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24));
    // February has no 31st, so the day is clamped to the month's last instead of spilling into
    // March.
    EXPECT_EQ(DateTime::Make(2024, 1, 31).AddMonths(1), DateTime::Make(2024, 2, 29));
    EXPECT_EQ(DateTime::Make(2024, 3, 1) - DateTime::Make(2024, 2, 28), TimeSpan::FromDays(2));
}

TEST_F(DateTimeTest, ArithmeticSaturatesAtTheEnds) {
    EXPECT_EQ(DateTime::MinValue() - TimeSpan::FromDays(1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddMonths(-1), DateTime::MinValue());
    EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan(1), TimeSpan::MaxValue());
    // The smallest 64-bit value has no positive twin; its negation clamps to the largest.
    EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan::Zero());
    // A 60 Hz frame is not rounded to whole milliseconds.
    EXPECT_EQ(TimeSpan::FromSeconds(1.0 / 60).Ticks(), 166667);
}

TEST_F(DateTimeTest, BinaryFormKeepsTheKindInTheTopBits) {
    DateTime utc = DateTime::Make(2025, 6, 1, 12, 0, 0, DateTimeKind::Utc);
    // The two top bits hold the kind: 0 for unspecified, 1 for UTC, 2 for local. The ticks fill
    // the 62 bits below.
    EXPECT_EQ(utc.ToBinary(), utc.Ticks() + (int64_t{1} << 62));
    // Above 2^53 a double can't hold every integer, so this value has to travel as a 64-bit
    // integer to keep its last ticks.
    EXPECT_GT(utc.ToBinary(), int64_t{1} << 53);
    DateTime back = DateTime::FromBinary(utc.ToBinary());
    EXPECT_EQ(back, utc);
    // Equality compares the ticks and ignores the kind, so the kind needs its own check.
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);

    DateTime plain(utc.Ticks());
    EXPECT_EQ(plain.ToBinary(), utc.Ticks());
    EXPECT_EQ(DateTime::FromBinary(0), DateTime::MinValue());

    DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Hour(), 21);
    int64_t packed = local.ToBinary();
    // The cast comes before the shift because a local value has the sign bit set, and a signed
    // shift would copy that bit downward.
    EXPECT_EQ(static_cast<uint64_t>(packed) >> 62, 2u);
    EXPECT_EQ(packed & 0x3FFFFFFFFFFFFFFF, utc.Ticks());  // stored as UTC ticks
    EXPECT_EQ(DateTime::FromBinary(packed), local);
    // A local date so early that its UTC ticks fall before year 1 wraps and comes back.
    DateTime early(TimeSpan::FromHours(3).Ticks(), DateTimeKind::Local);
    // 03:00 on the first day less nine hours is six hours before tick zero. The negative count
    // wraps within 62 bits, and reading must undo that before adding the offset.
    EXPECT_EQ(DateTime::FromBinary(early.ToBinary()), early);
}

TEST_F(DateTimeTest, IsoTextBothWays) {
    DateTime d = DateTime::Make(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc).AddMilliseconds(500);
    EXPECT_EQ(d.ToIsoString(), "2024-03-01T12:00:00.5Z");
    EXPECT_EQ(DateTime::Make(2024, 3, 1).WithKind(DateTimeKind::Unspecified).ToIsoString(),
              "2024-03-01T00:00:00");
    // The "o" pattern writes all seven decimals, where ToIsoString trims the trailing zeros.
    EXPECT_EQ(*d.Format("o"), "2024-03-01T12:00:00.5000000Z");

    struct Case {
        const char* text;
        DateTime want;
        DateTimeKind kind;
    };
    DateTime noon = DateTime::Make(2024, 3, 1, 12, 0, 0);
    // Text with an offset is turned into UTC: 21:00 at +09:00 and 07:00 at -0500 are both noon.
    // The eighth decimal is cut, not rounded, so .12345678 gives 1234567 ticks.
    Case cases[] = {
        {"2024-03-01T12:00:00Z", noon, DateTimeKind::Utc},
        {"2024-03-01T12:00:00.5Z", d, DateTimeKind::Utc},
        {"2024-03-01T21:00:00+09:00", noon, DateTimeKind::Utc},
        {"2024-03-01T07:00:00-0500", noon, DateTimeKind::Utc},
        {" 2024-03-01 12:00 ", noon, DateTimeKind::Unspecified},
        {"2024-03-01", DateTime::Make(2024, 3, 1), DateTimeKind::Unspecified},
        {"2024-03-01T12:00:00.12345678", noon.AddTicks(1234567), DateTimeKind::Unspecified},
    };
    for (const Case& c : cases) {
        auto parsed = DateTime::ParseIso(c.text);
        // ASSERT, because the next lines dereference the result.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.want) << c.text;
        EXPECT_EQ(parsed->Kind(), c.kind) << c.text;
    }
    for (const char* bad :
         {"", "2024-3-1", "2024-02-30", "2024-03-01T25:00", "2024-03-01T12:00:00Q", "yesterday"})
        EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
    // Parse takes slashes and one-digit months, which ParseIso refuses. With the year last, the
    // month is read first.
    EXPECT_EQ(DateTime::Parse("2024/3/1 12:00"), noon);
    EXPECT_EQ(DateTime::Parse("03/01/2024"), DateTime::Make(2024, 3, 1));
}

TEST_F(DateTimeTest, IsoWeeksAcrossNewYear) {
    struct Case {
        int y, m, d;
        IsoWeek want;
    };
    // An ISO week belongs to the year that holds its Thursday. Sunday 3 January 2021 follows
    // Thursday 31 December 2020, so it is in week 53 of 2020; Monday 30 December 2024 precedes
    // Thursday 2 January 2025, so it opens 2025.
    for (Case c : {Case{2021, 1, 3, {2020, 53}},
                   {2021, 1, 4, {2021, 1}},
                   {2024, 12, 30, {2025, 1}},
                   {2026, 12, 28, {2026, 53}},
                   {2023, 6, 15, {2023, 24}}})
        EXPECT_EQ(DateTime::Make(c.y, c.m, c.d).GetIsoWeek(), c.want) << c.y << "-" << c.m << "-" << c.d;
}

TEST_F(DateTimeTest, PatternsAndUnixTime) {
    DateTime d = DateTime::Make(2024, 7, 5, 9, 3, 1);
    EXPECT_EQ(*d.Format("yyyyMMdd"), "20240705");
    EXPECT_EQ(*d.Format("yyyy.MM.dd"), "2024.07.05");
    EXPECT_EQ(*d.Format("ddd, dd MMM yyyy h:mm tt"), "Fri, 05 Jul 2024 9:03 AM");
    EXPECT_EQ(*d.Format("'day' d"), "day 5");
    EXPECT_EQ(*d.Format("G"), "07/05/2024 09:03:01");
    EXPECT_FALSE(d.Format("q"));
    EXPECT_EQ(DateTime::ParseExact("2024-07-05", "yyyy-MM-dd"), d.Date());
    // A part that the pattern doesn't name falls back to its first value, here day 1.
    EXPECT_EQ(DateTime::ParseExact("202407", "yyyyMM"), DateTime::Make(2024, 7, 1));
    EXPECT_FALSE(DateTime::ParseExact("2024-7-05", "yyyy-MM-dd"));
    EXPECT_FALSE(DateTime::ParseExact("2024-07-05x", "yyyy-MM-dd"));
    EXPECT_FALSE(DateTime::ParseExact("123456789012", "yyyyyyyyyyyy"));

    EXPECT_EQ(DateTime::FromUnixSeconds(1700000000).ToUnixSeconds(), 1700000000);
    // Seconds round down, not toward zero: one millisecond before the epoch is second -1.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToUnixSeconds(), -1);
    EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime::UnixEpoch());
}

TEST(TimeSpan, ComponentsAndText) {
    TimeSpan s = TimeSpan::FromParts(1, 0, 5, 0);
    EXPECT_EQ(s.Days(), 1);
    EXPECT_EQ(s.Hours(), 0);
    EXPECT_EQ(s.Minutes(), 5);
    EXPECT_EQ(TimeSpan::FromParts(0, 0, 59, 59).ToString(), "00:59:59");
    EXPECT_EQ((-TimeSpan::FromParts(1, 2, 3, 4, 500)).ToString(), "-1.02:03:04.5000000");
    // The sign is carried by the parts as well as by the whole span.
    EXPECT_EQ((-TimeSpan::FromParts(1, 2, 3, 4)).Hours(), -2);
    // ToString has to write this magnitude in full, though negating the span would clamp it one
    // tick short.
    EXPECT_EQ(TimeSpan::MinValue().ToString(), "-10675199.02:48:05.4775808");
    EXPECT_EQ(*TimeSpan::FromParts(0, 1, 2, 3).Format("mm':'ss"), "02:03");
    EXPECT_EQ(*TimeSpan::FromMilliseconds(1500).Format("s\\.FFF"), "1.5");
    EXPECT_FALSE(TimeSpan::FromSeconds(1).Format("hh:mm:ss q"));
    EXPECT_EQ(*TimeSpan::FromParts(0, 1, 2, 3).Format("g"), "1:02:03");
    // The short form trims the fraction and leaves hours unpadded; "G" below writes the days even
    // when zero, and seven decimals.
    EXPECT_EQ(*(-TimeSpan::FromParts(2, 1, 2, 3, 500)).Format("g"), "-2:1:02:03.5");
    EXPECT_EQ(*TimeSpan::FromParts(0, 1, 2, 3).Format("G"), "0:01:02:03.0000000");
    for (TimeSpan t : {TimeSpan::FromParts(3, 4, 5, 6), -TimeSpan::FromMilliseconds(1234), TimeSpan::Zero()})
        EXPECT_EQ(TimeSpan::Parse(t.ToString()), t);
    // A bare number counts days, not seconds.
    EXPECT_EQ(TimeSpan::Parse("5"), TimeSpan::FromDays(5));
    EXPECT_FALSE(TimeSpan::Parse("1:60"));
}
