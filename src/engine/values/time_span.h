// A length of time in 100 ns ticks, the unit that saved dates, server times and countdowns share.
// Arithmetic saturates at the limits, and conversions from floating values round to the nearest
// tick (NaN reads as zero), so no frame's fraction of a millisecond is lost.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TimeSpan {
public:
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = kTicksPerMillisecond * 1000;
    static constexpr int64_t kTicksPerMinute = kTicksPerSecond * 60;
    static constexpr int64_t kTicksPerHour = kTicksPerMinute * 60;
    static constexpr int64_t kTicksPerDay = kTicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // Whole components: FromParts(1, 2, 3, 4) is 1.02:03:04.
    static TimeSpan FromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds,
                              int64_t milliseconds = 0);

    static TimeSpan FromDays(double v) { return FromUnits(v, kTicksPerDay); }
    static TimeSpan FromHours(double v) { return FromUnits(v, kTicksPerHour); }
    static TimeSpan FromMinutes(double v) { return FromUnits(v, kTicksPerMinute); }
    static TimeSpan FromSeconds(double v) { return FromUnits(v, kTicksPerSecond); }
    static TimeSpan FromMilliseconds(double v) { return FromUnits(v, kTicksPerMillisecond); }
    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }

    constexpr int64_t Ticks() const { return ticks_; }
    // Components, each with the sign of the whole span (-1.02:03:04 has Hours() == -2).
    constexpr int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }
    constexpr double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }

    TimeSpan operator+(TimeSpan o) const;
    TimeSpan operator-(TimeSpan o) const;
    TimeSpan operator-() const;
    TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
    TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }
    TimeSpan operator*(double factor) const {
        return TimeSpan(TicksFromDouble(static_cast<double>(ticks_) * factor));
    }
    TimeSpan Duration() const;  // the absolute length
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]", the constant form that also reads back.
    std::string ToString() const;
    // Custom patterns: d..dddddddd, h hh, m mm, s ss, f..fffffff, F..FFFFFFF, 'quoted' and \escaped
    // literals; ':' '.' and blanks stand for themselves. "c" (or empty) is the constant form, "g"
    // and "G" the general short and long ones.
    // Nothing for an unknown pattern.
    std::optional<std::string> Format(std::string_view pattern) const;
    // Reads the constant form, also "hh:mm" and "d.hh:mm:ss".
    static std::optional<TimeSpan> Parse(std::string_view text);

    // Ticks of a floating count, rounded to the nearest tick with the saturating rule.
    static int64_t TicksFromDouble(double ticks);

private:
    static TimeSpan FromUnits(double value, int64_t ticksPerUnit) {
        return TimeSpan(TicksFromDouble(value * static_cast<double>(ticksPerUnit)));
    }
    int64_t ticks_ = 0;
};

}  // namespace engine
