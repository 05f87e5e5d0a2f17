/*
 * Turns text into numbers and back without the process locale, and folds, compares and escapes
 * bytes. The parsers share one path: blanks are trimmed, one leading plus is dropped, and
 * std::from_chars must then consume the whole remainder, or the result is empty. Case folding
 * touches ASCII letters alone, so bytes of multi-byte UTF-8 characters pass through unchanged. The
 * functions keep no state between calls.
 */
#include "engine/values/invariant_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// from_chars refuses a leading '+'; the texts we read (tables, templates, old saves) may carry one.
std::string_view DropPlus(std::string_view s) {
    // The test for a minus keeps "+-5" refused: with the plus removed, from_chars would read it as
    // -5. A lone "+" stays in place and fails to parse.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
    return s;
}

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    std::string_view s = DropPlus(TrimBlanks(text));
    if (s.empty()) return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" gives 12 with no error;
    // comparing the end refuses it.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

template <typename T>
std::string Shortest(T v) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room and ec goes unread.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end);
}

}  // namespace

// The result is a view into the caller's characters and is valid only as long as they are.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
    return text;
}

bool IsBlank(std::string_view text) { return TrimBlanks(text).empty(); }

std::optional<int64_t> ParseInt64(std::string_view text) { return ParseWhole<int64_t>(text); }

// For an unsigned type from_chars accepts no minus sign, so "-1" gives nothing instead of wrapping
// round.
std::optional<uint64_t> ParseUInt64(std::string_view text) { return ParseWhole<uint64_t>(text); }

std::optional<double> ParseDouble(std::string_view text) {
    std::string_view s = DropPlus(TrimBlanks(text));
    if (s.empty()) return std::nullopt;
    bool negative = s[0] == '-';
    std::string_view body = negative ? s.substr(1) : s;
    if (body == "Infinity" || body == "inf") return negative ? -HUGE_VAL : HUGE_VAL;
    if (body == "NaN") return std::numeric_limits<double>::quiet_NaN();
    // from_chars would take "inf" and "nan" spelled any way and hexadecimal never; keep to digits.
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body[0])) || body[0] == '.'))
        return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Checked before the range error, because from_chars moves the end past an out-of-range number
    // too: "1e999x" is refused here, while "1e999" goes on.
    if (end != s.data() + s.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Beyond the range of double: infinity, or zero for a tiny value, as the server's parsers do.
        bool tiny =
            body.find_first_of("eE") != std::string_view::npos && body[body.find_first_of("eE") + 1] == '-';
        return tiny ? (negative ? -0.0 : 0.0) : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    if (ec != std::errc()) return std::nullopt;
    return value;
}

std::string ShortestText(double v) { return Shortest(v); }
std::string ShortestText(float v) { return Shortest(v); }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::string PercentEncode(std::string_view text, std::string_view keep) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: where char is signed, a byte above 0x7F would shift to a
    // negative index into kHex. 0xE9 gives 14 and 9, hence "%E9".
    for (unsigned char c : text) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || keep.find(char(c)) != keep.npos;
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

}  // namespace engine
