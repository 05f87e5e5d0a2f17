#include "engine/values/number_format.h"

#include <fmt/format.h>

#include <x86intrin.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <cmath>
#include <optional>

#include "engine/values/decimal_digits.h"
#include "engine/values/invariant_text.h"

namespace engine {

namespace {

// Custom patterns see a value with this many significant digits, so that 2.675 reads 2.68 with
// "0.##" although its binary value lies just below the half.
constexpr int kDoubleCustomDigits = 15;
constexpr int kFloatCustomDigits = 7;
// General format switches to exponent form from these decimal exponents on.
constexpr int kDoubleGeneralDigits = 15;
constexpr int kFloatGeneralDigits = 7;
// Texts come from the server and tables too: a precision beyond this is refused, not obeyed, so
// that "{0:F999999999}" cannot stall a frame.
constexpr int kMaxPrecision = 99;

bool IsFloating(const FormatArg& a) {
    return a.kind() == FormatArg::Kind::Float || a.kind() == FormatArg::Kind::Double;
}

DecimalDigits ExactDigits(const FormatArg& a) {
    switch (a.kind()) {
        case FormatArg::Kind::Int:
            return DecimalDigits::Integer(a.Int());
        case FormatArg::Kind::UInt:
            return DecimalDigits::Unsigned(a.UInt());
        default:
            return DecimalDigits::Exact(a.Number());
    }
}

// The digits rounded to `decimals` after the point, as Fixed gives them: a float's exact expansion
// is made only as far as the rounding reads.
DecimalDigits RoundedDigits(const FormatArg& a, int decimals) {
    if (!IsFloating(a)) return ExactDigits(a);
    return DecimalDigits::Rounded(a.Number(), decimals);
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

std::string Signed(const DecimalDigits& d, std::string body) {
    // A value that rounds to zero prints without a sign: "-0.0" helps no player.
    return d.negative && !d.IsZero() ? "-" + body : body;
}

std::string Fixed(DecimalDigits d, int decimals, bool grouped) {
    d.RoundToDecimals(decimals);
    std::string body = d.IntegerPart(grouped);
    if (decimals > 0) body += "." + d.FractionPart(decimals);
    return Signed(d, body);
}

std::string ExponentText(int exponent, int minDigits, bool plusSign) {
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), '0');
    return (exponent < 0 ? "-" : (plusSign ? "+" : "")) + digits;
}

// d.dddE+ddd with this many significant digits (at least one).
std::string Scientific(DecimalDigits d, int significant, char letter, int minExponentDigits, bool trimZeros) {
    d.RoundToSignificant(significant);
    std::string mantissa;
    for (int i = 0; i < significant; ++i)
        mantissa += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
    if (trimZeros)
        while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    std::string body = mantissa.substr(0, 1);
    if (mantissa.size() > 1) body += "." + mantissa.substr(1);
    int exponent = d.IsZero() ? 0 : d.point - 1;
    body += letter + ExponentText(exponent, minExponentDigits, true);
    return Signed(d, body);
}

// Shortest digits that read back, in plain form unless the exponent is large or very small.
std::string General(const FormatArg& a, std::optional<int> precision, char letter) {
    if (!IsFloating(a)) {
        DecimalDigits d = ExactDigits(a);
        if (!precision || *precision == 0 || static_cast<int>(d.digits.size()) <= *precision)
            return Signed(d, d.IntegerPart());
        return Scientific(d, *precision, letter, 2, true);
    }
    bool isFloat = a.kind() == FormatArg::Kind::Float;
    DecimalDigits d;
    int limit = isFloat ? kFloatGeneralDigits : kDoubleGeneralDigits;
    if (!precision || *precision == 0) {
        d = DecimalDigits::Parse(isFloat ? ShortestText(static_cast<float>(a.Number()))
                                         : ShortestText(a.Number()));
    } else {
        d = DecimalDigits::Exact(a.Number());
        d.RoundToSignificant(*precision);
        limit = *precision;
    }
    int exponent = d.IsZero() ? 0 : d.point - 1;
    if (exponent >= limit || exponent < -4)
        return Scientific(d, std::max<int>(1, static_cast<int>(d.digits.size())), letter, 2, true);
    std::string body = d.IntegerPart();
    int decimals = static_cast<int>(d.digits.size()) - d.point;
    if (decimals > 0) body += "." + d.FractionPart(decimals);
    return Signed(d, body);
}

std::string Hex(const FormatArg& a, int precision, bool upper) {
    uint64_t bits = a.kind() == FormatArg::Kind::UInt ? a.UInt() : static_cast<uint64_t>(a.Int());
    if (a.Bits() < 64) bits &= (uint64_t{1} << a.Bits()) - 1;  // a negative int32 prints as 8 digits
    std::string out = upper ? fmt::format("{:X}", bits) : fmt::format("{:x}", bits);
    while (static_cast<int>(out.size()) < precision) out.insert(out.begin(), '0');
    return out;
}

struct ProbeSide { uint64_t ticks = 0, calls = 0; };
ProbeSide g_probeSides[2];
std::mt19937_64 g_probeCoin(777);

// Measuring aid: the old digits and the new, the coin's pick first and timed.
std::string ProbeFixed(const FormatArg& a, int decimals, bool grouped) {
    static const bool swap = std::getenv("PROBE_SWAP") != nullptr;
    const bool oldFirst = ((g_probeCoin() & 1) != 0) != swap;
    auto oldWay = [&] { return Fixed(ExactDigits(a), decimals, grouped); };
    auto newWay = [&] { return Fixed(RoundedDigits(a, decimals), decimals, grouped); };
    _mm_lfence();
    const uint64_t start = __rdtsc();
    _mm_lfence();
    std::string first = oldFirst ? oldWay() : newWay();
    _mm_lfence();
    const uint64_t ticks = __rdtsc() - start;
    ProbeSide& side = g_probeSides[oldFirst ? 0 : 1];
    side.ticks += ticks;
    ++side.calls;
    std::string second = oldFirst ? newWay() : oldWay();
    if (first != second) std::abort();
    return first;
}

std::optional<std::string> Standard(const FormatArg& a, char letter, std::optional<int> precision) {
    bool floating = IsFloating(a);
    char upper = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
    switch (upper) {
        case 'F':
        case 'N': {
            const int decimals = precision.value_or(2);
            static const bool ticksOn = std::getenv("PROBE_TICKS") != nullptr;
            if (!ticksOn || !floating) return Fixed(RoundedDigits(a, decimals), decimals, upper == 'N');
            return ProbeFixed(a, decimals, upper == 'N');
        }
        case 'P': {
            DecimalDigits d = ExactDigits(a);
            d.point += d.IsZero() ? 0 : 2;
            return Fixed(d, precision.value_or(2), true) + " %";
        }
        case 'C': {
            DecimalDigits d = ExactDigits(a);
            std::string body = Fixed(d, precision.value_or(2), true);
            bool negative = !body.empty() && body[0] == '-';
            return negative ? "-\u00a4" + body.substr(1) : "\u00a4" + body;
        }
        case 'E':
            return Scientific(ExactDigits(a), precision.value_or(6) + 1, letter, 3, false);
        case 'G':
            return General(a, precision, letter == 'g' ? 'e' : 'E');
        case 'R':
            return General(a, std::nullopt, 'E');
        case 'D': {
            if (floating) return std::nullopt;
            DecimalDigits d = ExactDigits(a);
            std::string body = d.IntegerPart();
            while (static_cast<int>(body.size()) < precision.value_or(0)) body.insert(body.begin(), '0');
            return Signed(d, body);
        }
        case 'X':
            if (floating) return std::nullopt;
            return Hex(a, precision.value_or(0), letter == 'X');
        default:
            return std::nullopt;
    }
}

// One section of a custom pattern, read once.
struct CustomSection {
    std::string_view text;
    int integerPlaceholders = 0;
    int minIntegerDigits = 0;
    int maxDecimals = 0;
    int minDecimals = 0;
    bool grouped = false;
    int scale = 0;  // powers of ten: +2 for %, +3 for per mille, -3 for each scaling comma
    bool hasPoint = false;
    bool hasExponent = false;
};

// At a quote or a backslash, moves i onto the last character of the literal; false elsewhere.
bool SkipLiteral(std::string_view text, size_t& i) {
    char c = text[i];
    if (c == '\\') {
        ++i;
        return true;
    }
    if (c != '\'' && c != '"') return false;
    size_t close = text.find(c, i + 1);
    i = close == std::string_view::npos ? text.size() : close;
    return true;
}

// "E0", "e+0", "E-00": an exponent mark with its first digit. Any other E is a letter.
bool IsExponentAt(std::string_view text, size_t i) {
    if (text[i] != 'E' && text[i] != 'e') return false;
    size_t digit = i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-') ? i + 2 : i + 1;
    return digit < text.size() && text[digit] == '0';
}

CustomSection ReadSection(std::string_view text) {
    CustomSection s;
    s.text = text;
    bool afterPoint = false, seenZero = false, inExponent = false;
    int pendingCommas = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (SkipLiteral(text, i) || inExponent) continue;
        if (IsExponentAt(text, i)) {
            s.hasExponent = true;
            inExponent = true;
            continue;
        }
        if (c == '0' || c == '#') {
            if (pendingCommas) s.grouped = true;
            pendingCommas = 0;
            if (afterPoint) {
                ++s.maxDecimals;
                if (c == '0') s.minDecimals = s.maxDecimals;
            } else {
                ++s.integerPlaceholders;
                if (c == '0') seenZero = true;
                if (seenZero) ++s.minIntegerDigits;
            }
        } else if (c == ',') {
            if (!afterPoint && s.integerPlaceholders > 0) ++pendingCommas;
        } else if (c == '.') {
            if (!afterPoint) {
                s.scale -= 3 * pendingCommas;
                pendingCommas = 0;
            }
            afterPoint = true;
            s.hasPoint = true;
        } else if (c == '%') {
            s.scale += 2;
        } else if (text.substr(i, 3) == "\u2030") {  // per mille
            s.scale += 3;
            i += 2;
        }
    }
    if (!afterPoint) s.scale -= 3 * pendingCommas;  // commas that end the integer part scale by 1000
    return s;
}

// A pattern's sections as far as the third (positive and zero; negative; zero): any after it is
// not read. Kept in place, as a clock's "00" is formatted every frame.
struct Sections {
    static constexpr size_t kMost = 3;
    std::array<std::string_view, kMost> parts;
    size_t size = 0;
    const std::string_view& operator[](size_t i) const { return parts[i]; }
};

Sections SplitSections(std::string_view code) {
    Sections sections;
    size_t start = 0;
    for (size_t i = 0; i < code.size(); ++i) {
        if (SkipLiteral(code, i)) continue;
        if (code[i] == ';') {
            sections.parts[sections.size++] = code.substr(start, i - start);
            if (sections.size == Sections::kMost) return sections;
            start = i + 1;
        }
    }
    sections.parts[sections.size++] = code.substr(start);
    return sections;
}

// "1234567" as "1,234,567".
std::string GroupThousands(const std::string& digits) {
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// The digits a section's placeholders receive: rounded to its decimals, padded to its least
// integer digits, trimmed to its least decimals, grouped when it groups.
struct SectionDigits {
    std::string integer;
    std::string fraction;
    int exponent = 0;
    bool minus = false;  // a rounded value below zero

    SectionDigits(const CustomSection& s, DecimalDigits d) {
        if (s.hasExponent && !d.IsZero()) {
            exponent = d.point - std::max(1, s.integerPlaceholders);
            d.point -= exponent;
        }
        d.RoundToDecimals(s.maxDecimals);
        minus = d.negative && !d.IsZero();
        integer = d.IntegerPart();
        if (integer == "0") integer.clear();
        while (static_cast<int>(integer.size()) < s.minIntegerDigits) integer.insert(integer.begin(), '0');
        fraction = d.FractionPart(s.maxDecimals);
        while (static_cast<int>(fraction.size()) > s.minDecimals && fraction.back() == '0')
            fraction.pop_back();
        if (s.grouped && !integer.empty()) integer = GroupThousands(integer);
    }
};

// Writes a section's text with the digits in its placeholders, character by character.
class SectionWriter {
public:
    SectionWriter(const CustomSection& s, const SectionDigits& digits, std::string& out)
        : s_(s),
          t_(s.text),
          digits_(digits),
          out_(out),
          // Integer digits are right-aligned on the placeholders; any surplus goes with the first one.
          surplus_(static_cast<int>(digits.integer.size()) - s.integerPlaceholders) {}

    void Write() {
        for (size_t i = 0; i < t_.size(); ++i) {
            char c = t_[i];
            if (WriteLiteral(i)) continue;
            if (exponentDone_) {
                out_ += c;  // as ReadSection reads it: what follows the exponent's digits is text
            } else if (IsExponentAt(t_, i)) {
                WriteExponent(i);
            } else if (c == '0' || c == '#') {
                WritePlaceholder();
            } else if (c == '.') {
                WritePoint();
            } else if (c != ',') {
                out_ += c;
            }
        }
    }

private:
    // A quoted run or an escaped character, as it stands; i ends on its last character.
    bool WriteLiteral(size_t& i) {
        char c = t_[i];
        if (c == '\'' || c == '"') {
            size_t close = t_.find(c, i + 1);
            if (close == std::string_view::npos) close = t_.size();
            out_ += t_.substr(i + 1, close - i - 1);
            i = close;
            return true;
        }
        if (c != '\\') return false;
        if (i + 1 < t_.size()) out_ += t_[++i];
        return true;
    }

    // "E+00": the mark, a sign when asked or negative, and at least as many digits as zeros.
    void WriteExponent(size_t& i) {
        exponentDone_ = true;
        size_t j = i + 1;
        bool plus = false;
        if (t_[j] == '+' || t_[j] == '-') plus = t_[j++] == '+';
        int minDigits = 0;
        while (j < t_.size() && t_[j] == '0') ++j, ++minDigits;
        out_ += t_[i] + ExponentText(digits_.exponent, minDigits, plus);
        i = j - 1;
    }

    void WritePlaceholder() {
        if (afterPoint_) {
            if (fractionUsed_ < digits_.fraction.size()) out_ += digits_.fraction[fractionUsed_++];
            return;
        }
        if (s_.grouped) {
            if (integerSeen_++ == 0) out_ += digits_.integer;
            return;
        }
        if (integerSeen_++ == 0 && surplus_ > 0)
            out_ += digits_.integer.substr(0, static_cast<size_t>(surplus_));
        int index = integerSeen_ - 1 + surplus_;
        if (index >= 0) out_ += digits_.integer[static_cast<size_t>(index)];
    }

    void WritePoint() {
        if (!afterPoint_ && integerSeen_ == 0) out_ += digits_.integer;  // a pattern such as ".##"
        if (!afterPoint_ && !digits_.fraction.empty()) out_ += '.';
        afterPoint_ = true;
    }

    const CustomSection& s_;
    const std::string_view t_;
    const SectionDigits& digits_;
    std::string& out_;
    const int surplus_;
    int integerSeen_ = 0;
    size_t fractionUsed_ = 0;
    bool afterPoint_ = false;
    bool exponentDone_ = false;
};

// Writes the rounded value into the section's placeholders and literals.
std::string ApplySection(const CustomSection& s, DecimalDigits d, bool writeSign) {
    SectionDigits digits(s, d);
    std::string out = writeSign && digits.minus ? "-" : "";
    SectionWriter(s, digits, out).Write();
    return out;
}

std::string Custom(const FormatArg& a, std::string_view code) {
    DecimalDigits d;
    if (a.kind() == FormatArg::Kind::Float)
        d = DecimalDigits::Significant(a.Number(), kFloatCustomDigits);
    else if (a.kind() == FormatArg::Kind::Double)
        d = DecimalDigits::Significant(a.Number(), kDoubleCustomDigits);
    else
        d = ExactDigits(a);

    const Sections sections = SplitSections(code);
    auto scaled = [&](const CustomSection& s) {
        DecimalDigits copy = d;
        if (!copy.IsZero()) copy.point += s.scale;
        return copy;
    };
    CustomSection first = ReadSection(sections[0]);
    if (sections.size == 1) return ApplySection(first, scaled(first), true);

    // Sections: positive (and zero); negative; zero. The sign is judged after rounding.
    DecimalDigits rounded = scaled(first);
    rounded.RoundToDecimals(first.maxDecimals);
    if (rounded.IsZero() && sections.size >= 3 && !sections[2].empty()) {
        CustomSection zero = ReadSection(sections[2]);
        return ApplySection(zero, scaled(zero), false);
    }
    if (d.negative && !rounded.IsZero() && !sections[1].empty()) {
        CustomSection negative = ReadSection(sections[1]);
        return ApplySection(negative, scaled(negative), false);
    }
    return ApplySection(first, scaled(first), d.negative);
}

}  // namespace

std::string FormatNumber(const FormatArg& a, std::string_view code) {
    if (IsFloating(a) && !std::isfinite(a.Number())) return NonFinite(a.Number());
    if (code.empty()) return General(a, std::nullopt, 'E');
    char letter = code[0];
    bool standard =
        ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) && code.size() <= 10;
    std::optional<int> precision;
    for (size_t i = 1; standard && i < code.size(); ++i) standard = code[i] >= '0' && code[i] <= '9';
    if (standard) {
        if (code.size() > 1) precision = std::stoi(std::string(code.substr(1)));
        if (precision && *precision > kMaxPrecision)
            throw FormatError("the precision of \"" + std::string(code) + "\" is above " +
                              std::to_string(kMaxPrecision));
        if (auto text = Standard(a, letter, precision)) return *text;
        throw FormatError("the format code \"" + std::string(code) + "\" does not apply to this number");
    }
    return Custom(a, code);
}

void ProbeFormatSay() {
    std::fprintf(stderr, "probe fixed: old %llu calls mean %.0f ticks; new %llu calls mean %.0f ticks%s\n",
                 (unsigned long long)g_probeSides[0].calls,
                 g_probeSides[0].calls ? double(g_probeSides[0].ticks) / g_probeSides[0].calls : 0.0,
                 (unsigned long long)g_probeSides[1].calls,
                 g_probeSides[1].calls ? double(g_probeSides[1].ticks) / g_probeSides[1].calls : 0.0,
                 std::getenv("PROBE_SWAP") ? " (coin swapped)" : "");
    g_probeSides[0] = g_probeSides[1] = {};
}

}  // namespace engine
