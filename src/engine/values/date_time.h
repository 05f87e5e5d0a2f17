// A calendar moment in 100 ns ticks from 0001-01-01 00:00, with a kind (unspecified, UTC, local).
// Saved records keep dates in the 64-bit binary form, the server speaks ISO 8601, resets count
// ISO weeks, and screens print patterns such as "yyyy-MM-dd"; all of it is here and none of it
// reads the process locale. Arithmetic saturates at MinValue and MaxValue.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/values/time_span.h"

namespace engine {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };
// Numbered as the saved records number them: Sunday is 0.
enum class DayOfWeek : uint8_t { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct IsoWeek {
    int year = 1;  // the ISO week-numbering year, which differs from the calendar year near New Year
    int week = 1;  // 1..53
    bool operator==(const IsoWeek&) const = default;
};

class DateTime {
public:
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks outside 0..kMaxTicks are clamped.
    constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)), kind_(kind) {}
    // Nothing when a part is out of range (month 13, 31 February, hour 24...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    // Like FromParts, for dates that the code itself spells out; a wrong date is a programming error.
    static DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         DateTimeKind kind = DateTimeKind::Utc);

    // The minimum date is a real value that records store and compare, not an error.
    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxTicks); }
    static constexpr DateTime UnixEpoch() { return DateTime(kUnixEpochTicks, DateTimeKind::Utc); }
    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);
    // The device's clock; in a deterministic run (the driver's), the run's own, so that two runs
    // of one script see the same dates.
    static DateTime SystemUtcNow();
    // Puts another clock behind SystemUtcNow; null gives the system's back.
    using NowSource = DateTime (*)();
    static void SetNowSource(NowSource source);

    // The 64-bit binary form of saved records: ticks in the low 62 bits, the kind in the top two.
    // A local date is stored as its UTC ticks, as the format requires, and comes back local.
    int64_t ToBinary() const;
    static DateTime FromBinary(int64_t data);

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    DayOfWeek WeekDay() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000); }
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay, kind_); }
    IsoWeek GetIsoWeek() const;
    int64_t ToUnixSeconds() const;  // floor, so moments before 1970 stay in their second
    int64_t ToUnixMilliseconds() const;

    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(int64_t ticks) const { return Add(TimeSpan(ticks)); }
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
    DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
    // Calendar months: 31 January plus one month is the last day of February.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }
    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }

    DateTime WithKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }
    // Unspecified dates count as local for ToUniversalTime and as UTC for ToLocalTime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // Moments compare by ticks alone; the kind does not take part.
    constexpr bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    constexpr std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    // ISO 8601, "2024-03-01T12:00:00.5Z" style: fractions only as long as needed, "Z" for UTC.
    std::string ToIsoString() const;
    // "yyyy-MM-dd", "yyyy-MM-ddTHH:mm[:ss[.fffffff]]" (a blank may stand for the T), then "Z" or
    // an offset "+hh:mm", "+hhmm", "+hh". An offset converts to UTC; no zone gives an unspecified date.
    static std::optional<DateTime> ParseIso(std::string_view text);
    // ISO 8601 first, then the numeric orders "yyyy/MM/dd", "yyyy.MM.dd", "MM/dd/yyyy", each with
    // an optional time of day.
    static std::optional<DateTime> Parse(std::string_view text);

    // Invariant-culture patterns: yyyy yy y MM M MMM MMMM dd d ddd dddd HH H hh h mm m ss s
    // f..fffffff F..FFFFFFF tt t K zzz zz z, 'quoted' and \escaped literals, everything else as is;
    // a single letter is a standard pattern (d D f F g G M o O s t T u y). Nothing for a bad pattern.
    std::optional<std::string> Format(std::string_view pattern) const;
    // The exact reverse of a numeric pattern (yyyy MM M dd d HH H mm m ss s fff..., literals).
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern,
                                              DateTimeKind kind = DateTimeKind::Unspecified);

    // Offset of the device's zone from UTC, used by ToLocalTime and the binary form. It is read
    // from the system once; tests and the driver set it so that a run does not depend on the machine.
    static TimeSpan LocalUtcOffset();
    static void SetLocalUtcOffset(TimeSpan offset);

private:
    void Civil(int& year, int& month, int& day) const;

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
