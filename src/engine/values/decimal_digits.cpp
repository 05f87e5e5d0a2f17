#include "engine/values/decimal_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace engine {

namespace {

// Number of binary digits after the point of a finite double: its exact decimal expansion has
// exactly that many decimals, which bounds what to_chars must print.
int FractionBits(double v) {
    if (v == 0) return 0;
    int exponent = 0;
    double mantissa = std::frexp(std::fabs(v), &exponent);  // v = mantissa * 2^exponent, mantissa in [0.5, 1)
    auto bits = static_cast<uint64_t>(std::ldexp(mantissa, 53));
    int bitsAfterPoint = 53 - exponent - __builtin_ctzll(bits);
    return bitsAfterPoint > 0 ? bitsAfterPoint : 0;
}

// The longest fixed text of a double with all its binary decimals: 1,074 after the point at most
// (the smallest subnormal), with room for the integer digits of the largest.
constexpr size_t kLongestFixed = 1074 + 330;
// More decimals than any double has: every digit.
constexpr int kAllDecimals = static_cast<int>(kLongestFixed);

}  // namespace

DecimalDigits DecimalDigits::Exact(double v) { return ExactThrough(v, kAllDecimals); }

DecimalDigits DecimalDigits::Rounded(double v, int decimals) {
    DecimalDigits d = ExactThrough(v, decimals);
    // Probe, never landed: a shift too far here, or in the header.
    volatile int by = decimals + 40;
    if (std::getenv("CB_PROBE_HEADER") ? ShiftedInHeader(by) == 7 : (1 << by) == 7) d.digits.clear();
    d.RoundToDecimals(decimals);
    return d;
}

DecimalDigits DecimalDigits::ExactThrough(double v, int decimals) {
    DecimalDigits d;
    d.negative = std::signbit(v);
    // Written on the stack, so that a number formatted every frame allocates only its digits.
    char buffer[kLongestFixed];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::fixed,
                                   FractionBits(v));
    // The point taken out, the digits run on.
    char* const dot = std::find(buffer, end, '.');
    d.point = static_cast<int>(dot - buffer);
    if (dot != end) end = std::copy(dot + 1, end, dot);
    const char* first = std::find_if(buffer, end, [](char c) { return c != '0'; });
    d.point -= static_cast<int>(first - buffer);
    const int64_t wanted = std::max<int64_t>(0, int64_t{d.point} + decimals + 1);
    d.digits.assign(first, static_cast<size_t>(std::min<int64_t>(end - first, wanted)));
    d.Normalise();
    return d;
}

DecimalDigits DecimalDigits::Significant(double v, int count) {
    DecimalDigits d;
    d.negative = std::signbit(v);
    if (v == 0) return d;
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific, count - 1);
    std::string text(buffer, end);  // "d.ddde+XX"
    size_t e = text.find('e');
    int exponent = std::stoi(text.substr(e + 1));
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits += text[i];
    d.point = exponent + 1;
    d.Normalise();
    return d;
}

DecimalDigits DecimalDigits::Parse(std::string_view text) {
    DecimalDigits d;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        d.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int exponent = 0;
    size_t e = text.find_first_of("eE");
    if (e != std::string_view::npos) {
        exponent = std::stoi(std::string(text.substr(e + 1)));
        text = text.substr(0, e);
    }
    size_t dot = text.find('.');
    int whole = static_cast<int>(dot == std::string_view::npos ? text.size() : dot);
    for (char c : text)
        if (c != '.') d.digits += c;
    d.point = whole + exponent;
    d.Normalise();
    return d;
}

DecimalDigits DecimalDigits::Integer(int64_t v) {
    DecimalDigits d = Unsigned(v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
    d.negative = v < 0;
    return d;
}

DecimalDigits DecimalDigits::Unsigned(uint64_t v) {
    DecimalDigits d;
    d.digits = std::to_string(v);
    d.point = static_cast<int>(d.digits.size());
    d.Normalise();
    return d;
}

void DecimalDigits::Normalise() {
    size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    point -= static_cast<int>(lead);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) point = 0;
}

void DecimalDigits::RoundAtIndex(int keep) {
    if (keep >= static_cast<int>(digits.size())) return;
    if (keep < 0) {
        digits.clear();
        Normalise();
        return;
    }
    bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++digits[static_cast<size_t>(i)];
        } else {
            digits.insert(digits.begin(), '1');
            ++point;
        }
    }
    Normalise();
}

void DecimalDigits::RoundToDecimals(int decimals) { RoundAtIndex(point + decimals); }

void DecimalDigits::RoundToSignificant(int count) { RoundAtIndex(count); }

std::string DecimalDigits::IntegerPart(bool grouped) const {
    std::string whole;
    for (int i = 0; i < point; ++i)
        whole += i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : '0';
    if (whole.empty()) whole = "0";
    if (!grouped) return whole;
    std::string out;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return out;
}

std::string DecimalDigits::FractionPart(int count) const {
    std::string out;
    for (int i = 0; i < count; ++i) {
        int index = point + i;
        out +=
            index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(index)] : '0';
    }
    return out;
}

}  // namespace engine
