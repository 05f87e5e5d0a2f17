/*
 * Writes and reads dates and time spans by pattern, one run of equal letters at a time. Formatting
 * walks the pattern and appends each field to a string; date parsing walks pattern and text
 * together, gathers numbers in a ReadParts and hands them to Assemble, which builds the DateTime.
 * Positions passed by reference tie the helpers together: each moves them past what it consumed,
 * and after a failure they may stand inside a field, so callers give up on that attempt. Failure
 * comes back as false or an empty optional.
 */
#include "engine/values/time_pattern.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/values/invariant_text.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};
// The order must match the numeric values of WeekDay(), which CalendarField uses as the index.
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// The invariant culture's standard date patterns, by their one-letter name.
std::optional<std::string_view> StandardDatePattern(char letter) {
    // Case matters for some letters and not for others. The results view string literals, so they
    // stay valid after the return. Patterns with day or month names can be written but not parsed,
    // because ReadNumberField refuses those runs.
    switch (letter) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M':
            return "MMMM dd";
        case 'o':
        case 'O':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R':
            // The quotes around GMT are needed: a bare M would be written as the month number.
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y':
        case 'Y':
            return "yyyy MMMM";
        default:
            return std::nullopt;
    }
}

// Needs i inside p; the result is at least 1. At the start of "yyyy-MM" it gives 4.
size_t RunLength(std::string_view p, size_t i) {
    size_t n = 1;
    while (i + n < p.size() && p[i + n] == p[i]) ++n;
    return n;
}

// Copies a quoted or escaped literal that starts at p[i] into out; returns false when unclosed.
bool ReadLiteral(std::string_view p, size_t& i, std::string& out) {
    // On success i already stands past the literal, so callers must not add a run length to it. On
    // failure i is unchanged.
    char c = p[i];
    if (c == '\\') {
        if (i + 1 >= p.size()) return false;
        out += p[i + 1];
        i += 2;
        return true;
    }
    // Only the same kind of quote closes the literal, so the other kind can stand inside it, and a
    // backslash between quotes is plain text.
    size_t close = p.find(c, i + 1);
    if (close == std::string_view::npos) return false;
    out += p.substr(i + 1, close - i - 1);
    i = close + 1;
    return true;
}

// The sign is taken before the minutes are made positive, so division and remainder work on the
// magnitude: -330 minutes give "-5", "-05" or "-05:30" for counts 1, 2 and 3 or more.
std::string OffsetText(TimeSpan offset, size_t count) {
    int64_t minutes = offset.Ticks() / TimeSpan::kTicksPerMinute;
    char sign = minutes < 0 ? '-' : '+';
    if (minutes < 0) minutes = -minutes;
    if (count == 1) return fmt::format("{}{}", sign, minutes / 60);
    if (count == 2) return fmt::format("{}{:02}", sign, minutes / 60);
    return fmt::format("{}{:02}:{:02}", sign, minutes / 60, minutes % 60);
}

// An unspecified kind counts as local here, whereas the "K" field writes nothing for it.
TimeSpan ZoneOffset(DateTime date) {
    return date.Kind() == DateTimeKind::Utc ? TimeSpan::Zero() : DateTime::LocalUtcOffset();
}

// Fraction digits of a tick count within its second: count digits, truncated.
std::string FractionDigits(int64_t ticks, size_t count) {
    // Padding to seven digits before cutting keeps the leading zeros: 500000 ticks become
    // "0500000", and two digits of that are "05", not "50".
    std::string digits = fmt::format("{:07}", ticks % TimeSpan::kTicksPerSecond);
    return digits.substr(0, count);
}

void AppendTrimmedFraction(std::string& out, std::string digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // The point goes only when no digit is left: "12." with "000" ends as "12", while "500" gives
    // "12.5". Another separator would stay.
    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
    out += digits;
}

// A fraction field of n digits: 'f' writes every digit, 'F' leaves out the trailing zeros, and the
// point written before the field when no digit is left; false past the seven digits a tick holds.
bool AppendFraction(std::string& out, char field, int64_t ticks, size_t n) {
    if (n > 7) return false;
    if (field == 'f')
        out += FractionDigits(ticks, n);
    else
        AppendTrimmedFraction(out, FractionDigits(ticks, n));
    return true;
}

// Reads up to maxDigits digits (at least minDigits) at text[pos].
std::optional<int> ReadNumber(std::string_view text, size_t& pos, size_t minDigits, size_t maxDigits) {
    constexpr size_t kMostDigits = 9;  // what an int holds; a pattern asking for more cannot match
    if (minDigits > kMostDigits) return std::nullopt;
    maxDigits = std::min(maxDigits, kMostDigits);
    size_t start = pos;
    int value = 0;
    // The cap of nine digits keeps the value at 999999999 or less, so the multiplication cannot
    // overflow a 32-bit int.
    while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
        value = value * 10 + (text[pos++] - '0');
    // With minDigits 0, finding no digit is a success worth 0; an "F" field relies on that. On
    // failure pos may already have moved over some digits.
    if (pos - start < minDigits) return std::nullopt;
    return value;
}

// ":mm[:ss[.fffffff]]" after the hours; digits finer than a tick are dropped.
bool ReadClockAfterHours(std::string_view text, size_t& pos, int64_t& minutes, int64_t& seconds,
                         int64_t& fraction) {
    // Outputs are written only for the parts present, so the caller must set them to zero first.
    // Ranges are not checked here: "99" passes as minutes.
    if (pos >= text.size() || text[pos++] != ':') return false;
    auto m = ReadNumber(text, pos, 2, 2);
    if (!m) return false;
    minutes = *m;
    // Seconds and fraction are optional. Whatever follows the last part read is left for the
    // caller to accept or refuse.
    if (pos >= text.size() || text[pos] != ':') return true;
    ++pos;
    auto s = ReadNumber(text, pos, 2, 2);
    if (!s) return false;
    seconds = *s;
    if (pos >= text.size() || text[pos] != '.') return true;
    ++pos;
    size_t start = pos;
    auto f = ReadNumber(text, pos, 1, 7);
    if (!f) return false;
    fraction = *f;
    // Scales the digits read up to ticks: ".25" gives 25, and five more factors of ten make
    // 2500000.
    for (size_t k = pos - start; k < 7; ++k) fraction *= 10;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    return true;
}

// "Z", "+hh:mm", "+hhmm" or "+hh" at text[pos].
std::optional<TimeSpan> ReadOffset(std::string_view text, size_t& pos) {
    if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
        ++pos;
        return TimeSpan::Zero();
    }
    if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-')) return std::nullopt;
    int sign = text[pos++] == '-' ? -1 : 1;
    auto hours = ReadNumber(text, pos, 2, 2);
    if (!hours || *hours > 14) return std::nullopt;
    int minutes = 0;
    // The colon is optional, which lets "+0530" and "+05:30" take the same path.
    if (pos < text.size() && text[pos] == ':') ++pos;
    if (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        auto m = ReadNumber(text, pos, 2, 2);
        if (!m || *m > 59) return std::nullopt;
        minutes = *m;
    }
    // The sign goes on both parts: "-05:30" must be -330 minutes, and a sign on the hours alone
    // would make it -270.
    return TimeSpan::FromParts(0, sign * *hours, sign * minutes, 0);
}

std::optional<DateTime> Assemble(int year, int month, int day, int hour, int minute, int second,
                                 int64_t fraction, std::optional<TimeSpan> offset, DateTimeKind kind) {
    auto date = DateTime::FromParts(year, month, day, hour, minute, second, 0, kind);
    // Fields are not range-checked before this call, so an empty result from FromParts is what
    // turns a bad date into a failed parse.
    if (!date) return std::nullopt;
    DateTime moment = date->AddTicks(fraction);
    // The fields are the clock time at that offset, so subtracting it gives UTC: 12:00 at +02:00
    // becomes 10:00. An offset therefore overrides the kind passed in.
    if (offset) return DateTime(moment.Ticks() - offset->Ticks(), DateTimeKind::Utc);
    return moment;
}

// A one-letter pattern names a standard one; false when it names none.
bool ExpandStandardPattern(std::string_view& pattern) {
    // Longer patterns, and the empty one, are left as they are and count as success.
    if (pattern.size() != 1) return true;
    auto standard = StandardDatePattern(pattern[0]);
    if (!standard) return false;
    pattern = *standard;
    return true;
}

// "y", "M" and "d" runs: numbers, then short and long names.
std::string CalendarField(DateTime date, char c, size_t n) {
    // The year 2005 is "5" for "y", "05" for "yy" and "2005" for "yyyy". From three letters on,
    // the run length is a minimum width and cuts nothing.
    if (c == 'y') {
        int year = date.Year();
        if (n == 1) return fmt::format("{}", year % 100);
        if (n == 2) return fmt::format("{:02}", year % 100);
        return fmt::format("{:0{}}", year, n);
    }
    if (n == 1) return fmt::format("{}", c == 'M' ? date.Month() : date.Day());
    if (n == 2) return fmt::format("{:02}", c == 'M' ? date.Month() : date.Day());
    // Three letters give the first three characters of the name, and four or more give all of it.
    // Months count from 1 but the table from 0.
    std::string_view name =
        c == 'M' ? kMonthNames[date.Month() - 1] : kDayNames[static_cast<size_t>(date.WeekDay())];
    return std::string(n == 3 ? name.substr(0, 3) : name);
}

// "H", "h", "m" and "s" runs: one or two digits.
std::string ClockField(DateTime date, char c, size_t n) {
    int hour = date.Hour();
    // On the twelve-hour clock both midnight and noon read 12: hour 0 gives 12, 12 gives 12 and 13
    // gives 1.
    int value = c == 'H'   ? hour
                : c == 'h' ? (hour % 12 == 0 ? 12 : hour % 12)
                : c == 'm' ? date.Minute()
                           : date.Second();
    return fmt::format("{:0{}}", value, std::min<size_t>(n, 2));
}

// Writes the field that starts at pattern[i] and moves i past it; false where the pattern can't be
// written.
bool WriteField(DateTime date, std::string_view pattern, size_t& i, std::string& out) {
    char c = pattern[i];
    size_t n = RunLength(pattern, i);
    switch (c) {
        case 'y':
        case 'M':
        case 'd':
            out += CalendarField(date, c, n);
            break;
        case 'H':
        case 'h':
        case 'm':
        case 's':
            out += ClockField(date, c, n);
            break;
        case 'f':
        case 'F':
            // The full tick count can be passed because FractionDigits keeps only the part within
            // the second.
            if (!AppendFraction(out, c, date.Ticks(), n)) return false;
            break;
        case 't':
            out += (date.Hour() < 12 ? std::string_view("AM") : std::string_view("PM"))
                       .substr(0, n == 1 ? 1 : 2);
            break;
        case 'K':
            if (date.Kind() == DateTimeKind::Utc) out += "Z";
            if (date.Kind() == DateTimeKind::Local) out += OffsetText(DateTime::LocalUtcOffset(), 3);
            // Each "K" is a field of its own, unlike "z", where the length of the run chooses the
            // form.
            n = 1;
            break;
        case 'z':
            out += OffsetText(ZoneOffset(date), std::min<size_t>(n, 3));
            break;
        case '\'':
        case '"':
        case '\\':
            // ReadLiteral has moved i itself; falling through to the common step would skip
            // pattern characters.
            return ReadLiteral(pattern, i, out);
        // Writes nothing and steps over one character, so the letter after it is handled as a
        // custom field.
        case '%':
            n = 1;
            break;
        default:
            // Anything else is copied as it stands, such as the separators or a bare "T".
            out.append(n, c);
            break;
    }
    i += n;
    return true;
}

// What a pattern has read of a date so far.
struct ReadParts {
    // Fields that the pattern lacks keep these defaults: reading "07:30" with "HH:mm" gives 07:30
    // on the first of January of year 1.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    bool pm = false, hasMeridiem = false;
    std::optional<TimeSpan> offset;
};

// Where a numeric run of the letter goes, with the digits it takes; null for other letters.
int* NumberTarget(ReadParts& parts, char c) {
    // ReadField also uses the null result to tell numeric letters from the rest, so a letter added
    // here must be handled by ReadNumberField too.
    switch (c) {
        case 'y':
            return &parts.year;
        case 'M':
            return &parts.month;
        case 'd':
            return &parts.day;
        case 'H':
        case 'h':
            return &parts.hour;
        case 'm':
            return &parts.minute;
        case 's':
            return &parts.second;
        default:
            return nullptr;
    }
}

// "y", "M", "d", "H", "h", "m" and "s" runs; two-digit years are of this century.
bool ReadNumberField(std::string_view text, size_t& pos, char c, size_t n, ReadParts& parts) {
    std::optional<int> v;
    if (c == 'y') {
        // The width is exact: "yyyy" takes four digits, and both "y" and "yy" take two, so "24"
        // becomes 2024.
        v = n <= 2 ? ReadNumber(text, pos, 2, 2) : ReadNumber(text, pos, n, n);
        if (!v) return false;
        parts.year = n <= 2 ? 2000 + *v : *v;
        return true;
    }
    if ((c == 'M' || c == 'd') && n > 2) return false;  // month and day names are not read
    // One letter takes one or two digits, a longer run exactly two. Reading is greedy and never
    // backs up: "Hmm" against "930" takes 93 as the hour and then fails for want of a second
    // minute digit.
    v = ReadNumber(text, pos, std::min<size_t>(n, 2), 2);
    if (!v) return false;
    *NumberTarget(parts, c) = *v;
    return true;
}

// "f" takes exactly n digits, "F" up to n; either in ticks.
bool ReadFraction(std::string_view text, size_t& pos, char c, size_t n, ReadParts& parts) {
    if (n > 7) return false;
    size_t start = pos;
    std::optional<int> v = ReadNumber(text, pos, c == 'f' ? n : 0, n);
    if (!v) return false;
    parts.fraction = *v;
    // Missing digits count as trailing zeros: "5" becomes 5000000 ticks. An empty "F" field stays
    // 0.
    for (size_t k = pos - start; k < 7; ++k) parts.fraction *= 10;
    return true;
}

bool ReadMeridiem(std::string_view text, size_t& pos, size_t n, ReadParts& parts) {
    // The hour is not adjusted here, since the marker may come before it in the pattern;
    // ParseDatePattern does that once every field is read.
    std::string_view word = text.substr(pos, n == 1 ? 1 : 2);
    if (word.empty() || (word[0] != 'A' && word[0] != 'P')) return false;
    parts.hasMeridiem = true;
    parts.pm = word[0] == 'P';
    pos += word.size();
    return true;
}

// Reads the field that starts at pattern[i] from text[pos] and moves both past it; false where the
// text does not match.
bool ReadField(std::string_view text, size_t& pos, std::string_view pattern, size_t& i, ReadParts& parts) {
    char c = pattern[i];
    size_t n = RunLength(pattern, i);
    if (NumberTarget(parts, c)) {
        if (!ReadNumberField(text, pos, c, n, parts)) return false;
    } else if (c == 'f' || c == 'F') {
        if (!ReadFraction(text, pos, c, n, parts)) return false;
    } else if (c == 't') {
        if (!ReadMeridiem(text, pos, n, parts)) return false;
    } else if (c == 'K' || c == 'z') {
        // "K" may be absent (an unspecified kind); "z" must be there.
        bool absent = pos >= text.size() || (text[pos] != 'Z' && text[pos] != '+' && text[pos] != '-');
        // The assignment inside the condition is intended: it stores the offset and tests that one
        // was read. When "K" is absent the offset stays empty, and the caller's kind stands.
        if (!(c == 'K' && absent) && !(parts.offset = ReadOffset(text, pos))) return false;
    } else if (c == '\'' || c == '"' || c == '\\') {
        std::string literal;
        if (!ReadLiteral(pattern, i, literal)) return false;
        // The substring is cut at the end of the text, so a text that is too short compares
        // unequal and the match fails.
        if (text.substr(pos, literal.size()) != literal) return false;
        pos += literal.size();
        return true;
    } else {
        for (size_t k = 0; k < n; ++k, ++pos)
            if (pos >= text.size() || text[pos] != c) return false;
    }
    i += n;
    return true;
}

// A span's length in the fields that a pattern can show; the sign is not one of them.
struct SpanParts {
    uint64_t days, hours, minutes, seconds;
    int64_t fraction;
};

SpanParts SpanPartsOf(TimeSpan span) {
    // Negating as unsigned keeps the smallest 64-bit tick count defined; its magnitude does not
    // fit a signed value.
    uint64_t magnitude =
        span.Ticks() < 0 ? 0 - static_cast<uint64_t>(span.Ticks()) : static_cast<uint64_t>(span.Ticks());
    // Each field is the total in its unit less what the next larger unit holds: 90 minutes give 1
    // hour and 30 minutes. Days have no larger unit and are not wrapped.
    return {magnitude / TimeSpan::kTicksPerDay, magnitude / TimeSpan::kTicksPerHour % 24,
            magnitude / TimeSpan::kTicksPerMinute % 60, magnitude / TimeSpan::kTicksPerSecond % 60,
            static_cast<int64_t>(magnitude % TimeSpan::kTicksPerSecond)};
}

}  // namespace

std::optional<std::string> FormatDatePattern(DateTime date, std::string_view pattern) {
    if (pattern.empty()) pattern = "G";
    // This must come before the "%" is removed. "%d" has two characters and passes through
    // unexpanded; stripped first, it would be taken for the standard short date.
    if (!ExpandStandardPattern(pattern)) return std::nullopt;
    // "%d" is the custom one-letter pattern "d".
    if (pattern.size() == 2 && pattern[0] == '%') pattern.remove_prefix(1);
    std::string out;
    for (size_t i = 0; i < pattern.size();)
        if (!WriteField(date, pattern, i, out)) return std::nullopt;
    return out;
}

std::optional<DateTime> ParseDatePattern(std::string_view text, std::string_view pattern, DateTimeKind kind) {
    // An empty pattern does not mean "G" here as it does in FormatDatePattern: it matches only an
    // empty text.
    if (!ExpandStandardPattern(pattern)) return std::nullopt;
    ReadParts parts;
    size_t pos = 0;
    for (size_t i = 0; i < pattern.size();)
        if (!ReadField(text, pos, pattern, i, parts)) return std::nullopt;
    // The whole text must be used up. ParseGeneralDate relies on this to tell its patterns apart.
    if (pos != text.size()) return std::nullopt;
    if (parts.hasMeridiem) {
        if (parts.hour < 1 || parts.hour > 12) return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. The check above refuses 0 and 13,
        // which a twelve-hour clock does not have.
        parts.hour = parts.hour % 12 + (parts.pm ? 12 : 0);
    }
    return Assemble(parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second,
                    parts.fraction, parts.offset, kind);
}

std::optional<DateTime> ParseIsoDate(std::string_view input) {
    std::string_view text = TrimBlanks(input);
    size_t pos = 0;
    auto year = ReadNumber(text, pos, 4, 4);
    if (!year || pos >= text.size() || text[pos++] != '-') return std::nullopt;
    auto month = ReadNumber(text, pos, 2, 2);
    if (!month || pos >= text.size() || text[pos++] != '-') return std::nullopt;
    auto day = ReadNumber(text, pos, 2, 2);
    if (!day) return std::nullopt;
    int64_t hour = 0, minute = 0, second = 0, fraction = 0;
    std::optional<TimeSpan> offset;
    // A date alone is enough, but once a separator follows, hours and minutes are both required.
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == 't' || text[pos] == ' ')) {
        ++pos;
        auto h = ReadNumber(text, pos, 2, 2);
        if (!h || !ReadClockAfterHours(text, pos, minute, second, fraction)) return std::nullopt;
        hour = *h;
        // After the clock only an offset may follow, so other trailing text fails here.
        if (pos < text.size() && !(offset = ReadOffset(text, pos))) return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;
    return Assemble(*year, *month, *day, static_cast<int>(hour), static_cast<int>(minute),
                    static_cast<int>(second), fraction, offset,
                    offset ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

std::optional<DateTime> ParseGeneralDate(std::string_view input) {
    std::string_view text = TrimBlanks(input);
    if (auto iso = ParseIsoDate(text)) return iso;
    static constexpr std::string_view kDates[] = {"yyyy/M/d", "yyyy.M.d", "M/d/yyyy", "yyyy-M-d"};
    // The time with a fraction needs its own entry beside " H:mm:ss": "F" may read no digits, but
    // the point before it must still be in the text.
    static constexpr std::string_view kTimes[] = {"", " H:mm", " H:mm:ss", " H:mm:ss.FFFFFFF"};
    for (std::string_view datePart : kDates) {
        for (std::string_view timePart : kTimes) {
            std::string pattern = std::string(datePart) + std::string(timePart);
            // At most one date order fits a text, because "yyyy" needs exactly four digits and the
            // separators must match. "3/4/2024" is read as the fourth of March.
            if (auto date = ParseDatePattern(text, pattern, DateTimeKind::Unspecified)) return date;
        }
    }
    return std::nullopt;
}

std::optional<std::string> FormatTimeSpanPattern(TimeSpan span, std::string_view pattern) {
    // The parts come from the magnitude, so a negative span is written without a sign; a caller
    // that wants one must add it.
    const auto [days, hours, minutes, seconds, fraction] = SpanPartsOf(span);
    if (pattern.size() == 2 && pattern[0] == '%') pattern.remove_prefix(1);
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        size_t n = RunLength(pattern, i);
        switch (c) {
            case 'd':
                if (n > 8) return std::nullopt;
                // The run length is a minimum width: 12 days are "12" for "d" and "012" for "ddd".
                out += fmt::format("{:0{}}", days, n);
                break;
            case 'h':
            case 'm':
            case 's':
                if (n > 2) return std::nullopt;
                out += fmt::format("{:0{}}", c == 'h' ? hours : c == 'm' ? minutes : seconds, n);
                break;
            case 'f':
            case 'F':
                if (!AppendFraction(out, c, fraction, n)) return std::nullopt;
                break;
            case '\'':
            case '"':
            case '\\':
                if (!ReadLiteral(pattern, i, out)) return std::nullopt;
                // Goes round the common step below, as ReadLiteral has already moved i.
                continue;
            case ':':
            case '.':
            case ' ':
            case '-':
            case '/':
                out.append(n, c);
                break;
            default:
                // Stricter than for dates: letters and signs not listed above are refused, so
                // other text must be quoted or escaped.
                return std::nullopt;
        }
        i += n;
    }
    return out;
}

std::optional<TimeSpan> ParseTimeSpanConstant(std::string_view input) {
    std::string_view text = TrimBlanks(input);
    size_t pos = 0;
    bool negative = pos < text.size() && text[pos] == '-';
    if (negative) ++pos;
    auto first = ReadNumber(text, pos, 1, 8);
    if (!first) return std::nullopt;
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (pos == text.size()) {
        // A number on its own counts days: "7" is seven days, not seven hours.
        days = *first;
    } else {
        // The point decides what the first number was: "1.02:30" is one day, two hours and thirty
        // minutes, while "2:30" has hours first.
        if (text[pos] == '.') {
            days = *first;
            ++pos;
            auto h = ReadNumber(text, pos, 1, 2);
            if (!h) return std::nullopt;
            hours = *h;
        } else {
            hours = *first;
        }
        if (!ReadClockAfterHours(text, pos, minutes, seconds, fraction)) return std::nullopt;
        // Hours stay below 24 even without a day part, so "24:00" is refused and has to be written
        // "1.00:00".
        if (pos != text.size() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    }
    TimeSpan span = TimeSpan::FromParts(days, hours, minutes, seconds) + TimeSpan(fraction);
    // The sign covers the whole span: "-1.12:00" is minus 36 hours, not minus one day plus twelve
    // hours.
    return negative ? -span : span;
}

}  // namespace engine
