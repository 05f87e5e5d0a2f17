/*
 * Builds, combines and prints spans held as one signed 64-bit tick count. Arithmetic goes through
 * the saturating helpers, so a result beyond a limit stays at that limit instead of wrapping.
 * ToString writes the constant form itself, Format hands other patterns to FormatTimeSpanPattern,
 * and Parse reads text through ParseTimeSpanConstant.
 */
#include "engine/values/time_span.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/values/numeric.h"
#include "engine/values/time_pattern.h"

namespace engine {

// Parts may have mixed signs. Each product and sum saturates on its own, so a day count that hits
// the limit can still be pulled back by negative hours.
TimeSpan TimeSpan::FromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds,
                             int64_t milliseconds) {
    int64_t ticks = SaturatingMul(days, kTicksPerDay);
    ticks = SaturatingAdd(ticks, SaturatingMul(hours, kTicksPerHour));
    ticks = SaturatingAdd(ticks, SaturatingMul(minutes, kTicksPerMinute));
    ticks = SaturatingAdd(ticks, SaturatingMul(seconds, kTicksPerSecond));
    ticks = SaturatingAdd(ticks, SaturatingMul(milliseconds, kTicksPerMillisecond));
    return TimeSpan(ticks);
}

int64_t TimeSpan::TicksFromDouble(double ticks) { return RoundToInt<int64_t>(ticks); }

TimeSpan TimeSpan::operator+(TimeSpan o) const { return TimeSpan(SaturatingAdd(ticks_, o.ticks_)); }
TimeSpan TimeSpan::operator-(TimeSpan o) const { return TimeSpan(SaturatingSub(ticks_, o.ticks_)); }
TimeSpan TimeSpan::operator-() const { return TimeSpan(SaturatingNegate(ticks_)); }
TimeSpan TimeSpan::Duration() const { return TimeSpan(SaturatingAbs(ticks_)); }

std::string TimeSpan::ToString() const {
    // Work on the magnitude as unsigned, so that MinValue prints too.
    uint64_t magnitude = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
    uint64_t days = magnitude / kTicksPerDay;
    uint64_t rest = magnitude % kTicksPerDay;
    std::string out = ticks_ < 0 ? "-" : "";
    if (days) out += fmt::format("{}.", days);
    // For 937,840,000,000 ticks, days is 1 and rest is 73,840,000,000, which gives 02:03:04. Since
    // rest is below one day, hours need no modulo.
    out += fmt::format("{:02}:{:02}:{:02}", rest / kTicksPerHour, rest / kTicksPerMinute % 60,
                       rest / kTicksPerSecond % 60);
    // A second has 10,000,000 ticks, hence seven digits: half a second prints as .5000000.
    if (uint64_t fraction = rest % kTicksPerSecond) out += fmt::format(".{:07}", fraction);
    return out;
}

std::optional<std::string> TimeSpan::Format(std::string_view pattern) const {
    if (pattern.empty() || pattern == "c" || pattern == "t" || pattern == "T") return ToString();
    // The general forms: "g" is [-][d:]h:mm:ss[.FFFFFFF], "G" is [-]d:hh:mm:ss.fffffff.
    if (pattern == "g" || pattern == "G") {
        // The sign is put in front here, while a custom pattern's result is returned below as it
        // comes.
        std::string sign = ticks_ < 0 ? "-" : "";
        std::string body = pattern == "g" ? *FormatTimeSpanPattern(*this, Days() ? "d':'h':'mm':'ss'.'FFFFFFF"
                                                                                 : "h':'mm':'ss'.'FFFFFFF")
                                          : *FormatTimeSpanPattern(*this, "d':'hh':'mm':'ss'.'fffffff");
        return sign + body;
    }
    return FormatTimeSpanPattern(*this, pattern);
}

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) { return ParseTimeSpanConstant(text); }

}  // namespace engine
