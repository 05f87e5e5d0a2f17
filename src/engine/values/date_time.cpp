/*
 * Turns calendar dates into one count of 100 ns ticks from 0001-01-01 and back, and shifts that
 * count between UTC and local time. Calendar fields are not stored but worked out from the ticks
 * on demand, through the pair of day-count helpers. Results pass through the clamping constructor,
 * so one beyond either end becomes the first or last moment. Two pieces of process-wide state sit
 * behind the class, both atomic: the local offset, which local conversions and the binary form
 * share, and the replaceable clock source.
 */
#include "engine/values/date_time.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <ctime>

#include "engine/values/numeric.h"
#include "engine/values/time_pattern.h"

namespace engine {

namespace {

constexpr int64_t kDaysToUnixEpoch = 719'162;  // 0001-01-01 to 1970-01-01
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr uint64_t kKindUtc = 0x4000'0000'0000'0000ull;
constexpr uint64_t kKindLocal = 0x8000'0000'0000'0000ull;
// The binary form keeps local dates as UTC ticks; one that falls before year 1 wraps below this.
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;

// Days since 0001-01-01 of a proleptic Gregorian date (after H. Hinnant's civil calendar algorithms).
int64_t DaysFromCivil(int64_t y, int month, int day) {
    // Years are counted from March, which puts the leap day last; January and February therefore
    // belong to the year before.
    y -= month <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 61 for May, 306 for January.
    int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days. 0001-01-01 is day 306 of the era that starts at 0000-03-01, and
    // 306 - 719468 + 719162 gives 0.
    return era * 146097 + doe - 719468 + kDaysToUnixEpoch;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    int64_t z = days - kDaysToUnixEpoch + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365, or the last day of a leap year would roll
    // over: doe 1460 is 29 February of year 4, where 1459 / 365 gives 3 and 1460 / 365 would give
    // 4.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula of DaysFromCivil: day 306 gives 1532 / 153 = 10, which is January,
    // and the year below then goes up by one.
    int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

TimeSpan SystemOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff));
}

// The first call reads the system's offset and the static keeps it; a later change of zone or
// daylight saving shows up only through SetLocalUtcOffset. Initialisation happens once even when
// threads race to it.
std::atomic<int64_t>& LocalOffsetTicks() {
    static std::atomic<int64_t> ticks{SystemOffset().Ticks()};
    return ticks;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    int64_t ticks = DaysFromCivil(year, month, day) * TimeSpan::kTicksPerDay +
                    hour * TimeSpan::kTicksPerHour + minute * TimeSpan::kTicksPerMinute +
                    second * TimeSpan::kTicksPerSecond + millisecond * TimeSpan::kTicksPerMillisecond;
    return DateTime(ticks, kind);
}

DateTime DateTime::Make(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    auto date = FromParts(year, month, day, hour, minute, second, 0, kind);
    if (!date)
        throw std::invalid_argument(
            fmt::format("no such date: {}-{}-{} {}:{}:{}", year, month, day, hour, minute, second));
    return *date;
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    // A huge count of seconds must saturate in both steps: a wrapped product could land inside the
    // valid range, where the constructor's clamp would not notice it.
    return DateTime(SaturatingAdd(kUnixEpochTicks, SaturatingMul(seconds, TimeSpan::kTicksPerSecond)),
                    DateTimeKind::Utc);
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    return DateTime(
        SaturatingAdd(kUnixEpochTicks, SaturatingMul(milliseconds, TimeSpan::kTicksPerMillisecond)),
        DateTimeKind::Utc);
}

namespace {
// Set on the main thread, read on any (the local server's).
std::atomic<DateTime::NowSource> g_nowSource = nullptr;
}  // namespace

void DateTime::SetNowSource(NowSource source) { g_nowSource.store(source); }

DateTime DateTime::SystemUtcNow() {
    // The pointer is loaded once and tested and called from the local copy, so a
    // SetNowSource(nullptr) on another thread cannot slip a null in between.
    if (NowSource source = g_nowSource.load()) return source();
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // The clock's own tick length differs between standard libraries, so it goes through
    // nanoseconds before the division into 100 ns ticks.
    int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return DateTime(kUnixEpochTicks + ticks, DateTimeKind::Utc);
}

int64_t DateTime::ToBinary() const {
    switch (kind_) {
        case DateTimeKind::Utc:
            return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | kKindUtc);
        case DateTimeKind::Local: {
            // Raw ticks are used here because ToUniversalTime would clamp at either end, and the
            // local time could not be restored.
            int64_t utc = ticks_ - LocalUtcOffset().Ticks();
            // At +02:00, 01:00 on 0001-01-01 is one hour before the start, -36,000,000,000 ticks.
            // Adding the ceiling keeps the UTC bit clear, which a negative number would set.
            if (utc < 0) utc += kTicksCeiling;
            return static_cast<int64_t>(static_cast<uint64_t>(utc) | kKindLocal);
        }
        case DateTimeKind::Unspecified:
            break;
    }
    return ticks_;
}

DateTime DateTime::FromBinary(int64_t data) {
    uint64_t bits = static_cast<uint64_t>(data);
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    // Both top bits set is the form's other spelling of a local date.
    if (bits & kKindLocal) {
        // The last valid date lies far below the ceiling, so ticks within a day of it can only be
        // a wrapped negative; subtracting restores the -36,000,000,000 of the example in ToBinary.
        if (ticks > kTicksCeiling - TimeSpan::kTicksPerDay) ticks -= kTicksCeiling;
        // The offset in force at reading is applied: a record written under another offset keeps
        // its moment but shows a different local time.
        return DateTime(ticks + LocalUtcOffset().Ticks(), DateTimeKind::Local);
    }
    if (bits & kKindUtc) return DateTime(ticks, DateTimeKind::Utc);
    return DateTime(ticks, DateTimeKind::Unspecified);
}

void DateTime::Civil(int& year, int& month, int& day) const {
    CivilFromDays(ticks_ / TimeSpan::kTicksPerDay, year, month, day);
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}

int DateTime::DayOfYear() const {
    int y = Year();
    return static_cast<int>(ticks_ / TimeSpan::kTicksPerDay - DaysFromCivil(y, 1, 1)) + 1;
}

DayOfWeek DateTime::WeekDay() const {
    // 0001-01-01 was a Monday.
    return static_cast<DayOfWeek>((ticks_ / TimeSpan::kTicksPerDay + 1) % 7);
}

IsoWeek DateTime::GetIsoWeek() const {
    // The week belongs to the year of its Thursday.
    int64_t day = ticks_ / TimeSpan::kTicksPerDay;
    int isoWeekday = (static_cast<int>(WeekDay()) + 6) % 7;  // Monday 0 .. Sunday 6
    // Sunday 2021-01-03 has isoWeekday 6, so its Thursday is 2020-12-31. That is 365 days after
    // 2020-01-01, and 365 / 7 + 1 makes it week 53 of 2020.
    int64_t thursday = day - isoWeekday + 3;
    int y, m, d;
    CivilFromDays(thursday, y, m, d);
    int64_t firstDay = DaysFromCivil(y, 1, 1);
    return {y, static_cast<int>((thursday - firstDay) / 7) + 1};
}

int64_t DateTime::ToUnixSeconds() const {
    int64_t delta = ticks_ - kUnixEpochTicks;
    int64_t seconds = delta / TimeSpan::kTicksPerSecond;
    // Integer division truncates towards zero, so a negative remainder needs one step down: a
    // single tick before 1970 gives 0 and remainder -1, hence second -1.
    return delta % TimeSpan::kTicksPerSecond < 0 ? seconds - 1 : seconds;
}

int64_t DateTime::ToUnixMilliseconds() const {
    int64_t delta = ticks_ - kUnixEpochTicks;
    int64_t ms = delta / TimeSpan::kTicksPerMillisecond;
    return delta % TimeSpan::kTicksPerMillisecond < 0 ? ms - 1 : ms;
}

DateTime DateTime::Add(TimeSpan span) const { return DateTime(SaturatingAdd(ticks_, span.Ticks()), kind_); }

DateTime DateTime::AddMonths(int months) const {
    int y, m, d;
    Civil(y, m, d);
    // Months are counted from year 0 with January as 0. 2024-01-31 plus one month is 24289, which
    // splits into year 2024 and month index 1, and the day drops from 31 to 29.
    int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
    int64_t year = total / 12;
    int month = static_cast<int>(total % 12) + 1;
    // Returning here also covers negative totals, whose remainder would give no valid month. The
    // time of day is dropped at both limits.
    if (year < 1) return DateTime(0, kind_);
    if (year > 9999) return DateTime(kMaxTicks, kind_);
    int day = std::min(d, DaysInMonth(static_cast<int>(year), month));
    return DateTime(
        DaysFromCivil(year, month, day) * TimeSpan::kTicksPerDay + ticks_ % TimeSpan::kTicksPerDay, kind_);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(ticks_ - LocalUtcOffset().Ticks(), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(ticks_ + LocalUtcOffset().Ticks(), DateTimeKind::Local);
}

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero days for a bad month means that no day of it can pass a range check.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::string DateTime::ToIsoString() const {
    int y, m, d;
    Civil(y, m, d);
    std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", y, m, d, Hour(), Minute(), Second());
    // The test for a non-zero fraction also guarantees that the trimming loop meets a digit to
    // stop at: 5,000,000 ticks print as ".5".
    if (int64_t fraction = ticks_ % TimeSpan::kTicksPerSecond) {
        std::string digits = fmt::format("{:07}", fraction);
        while (digits.back() == '0') digits.pop_back();
        out += "." + digits;
    }
    if (kind_ == DateTimeKind::Utc) out += "Z";
    if (kind_ == DateTimeKind::Local) out += *FormatDatePattern(*this, "zzz");
    return out;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) { return ParseIsoDate(text); }

std::optional<DateTime> DateTime::Parse(std::string_view text) { return ParseGeneralDate(text); }

std::optional<std::string> DateTime::Format(std::string_view pattern) const {
    return FormatDatePattern(*this, pattern);
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern,
                                             DateTimeKind kind) {
    return ParseDatePattern(text, pattern, kind);
}

// Relaxed order is enough because the offset stands alone and no other data is published with it.
TimeSpan DateTime::LocalUtcOffset() { return TimeSpan(LocalOffsetTicks().load(std::memory_order_relaxed)); }

void DateTime::SetLocalUtcOffset(TimeSpan offset) {
    LocalOffsetTicks().store(offset.Ticks(), std::memory_order_relaxed);
}

}  // namespace engine
