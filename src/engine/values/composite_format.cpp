/*
 * Expands a pattern in one pass from left to right: plain runs are copied, doubled braces become
 * single ones, and each placeholder is parsed, formatted and padded into the output. The Read
 * helpers share one cursor, `i`, which each leaves just after what it consumed, so they must run
 * in the order index, alignment, code. Errors throw FormatError, and the partly built output is
 * lost with them.
 */
#include "engine/values/composite_format.h"

#include <fmt/format.h>

#include "engine/values/number_format.h"
#include "engine/values/utf16.h"

namespace engine {

namespace {

// Alignment pads screen texts; a wider one is a broken text, not a layout.
constexpr int kMaxWidth = 10'000;

// Positions are byte offsets into the pattern, counted from 0.
[[noreturn]] void Fail(std::string_view pattern, size_t at, std::string_view what) {
    throw FormatError(fmt::format("{} at position {} of \"{}\"", what, at, pattern));
}

// Compares ASCII directly, so neither the locale nor the bytes of a multibyte character can pass
// as a digit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipBlanks(std::string_view p, size_t& i) {
    while (i < p.size() && p[i] == ' ') ++i;
}

// A placeholder's argument number; `start` is where the placeholder's text begins.
size_t ReadIndex(std::string_view p, size_t& i, size_t start) {
    // "{}" fails here, at position 1.
    if (i >= p.size() || !IsDigit(p[i])) Fail(p, start, "a placeholder without an argument number");
    size_t index = 0;
    while (i < p.size() && IsDigit(p[i])) {
        index = index * 10 + static_cast<size_t>(p[i++] - '0');
        // Checked after each digit, so the number never passes 10,000,009 before the throw and
        // cannot overflow.
        if (index > 1'000'000) Fail(p, start, "an argument number too large");
    }
    return index;
}

// The width to pad to, on the right when it is written negative.
struct Alignment {
    // Never negative: the sign is kept in `left`, so ",-6" gives width 6 and left true.
    int width = 0;
    bool left = false;
};

// ",[-]width" where one stands, else no padding.
Alignment ReadAlignment(std::string_view p, size_t& i, size_t start) {
    Alignment alignment;
    if (i >= p.size() || p[i] != ',') return alignment;
    ++i;
    SkipBlanks(p, i);
    if (i < p.size() && p[i] == '-') {
        alignment.left = true;
        ++i;
    }
    // Blanks may stand after the comma and after the number, but not between the minus and its
    // digits.
    if (i >= p.size() || !IsDigit(p[i])) Fail(p, i, "an alignment without a number");
    while (i < p.size() && IsDigit(p[i])) {
        alignment.width = alignment.width * 10 + (p[i++] - '0');
        if (alignment.width > kMaxWidth) Fail(p, start, "an alignment too wide");
    }
    SkipBlanks(p, i);
    return alignment;
}

// ":code" up to the closing brace where one stands, else none.
std::string_view ReadCode(std::string_view p, size_t& i) {
    // Stops at the closing brace without consuming it, or at the pattern's end, which the caller
    // then reports as unclosed. The view points into the pattern, and "{0:}" gives the same empty
    // code as "{0}".
    if (i >= p.size() || p[i] != ':') return {};
    size_t codeStart = ++i;
    while (i < p.size() && p[i] != '}') {
        if (p[i] == '{') Fail(p, i, "a brace inside a format code");
        ++i;
    }
    return p.substr(codeStart, i - codeStart);
}

// Reads "index[,width][:code]}" after an opening brace; i ends after the closing brace.
void FormatItem(std::string_view p, size_t& i, std::span<const FormatArg> args, std::string& out) {
    size_t start = i;
    const size_t index = ReadIndex(p, i, start);
    SkipBlanks(p, i);
    const Alignment alignment = ReadAlignment(p, i, start);
    const std::string_view code = ReadCode(p, i);
    // Also catches stray characters, as in "{0x}". `start` is just past the opening brace, so
    // start - 1 names the brace itself.
    if (i >= p.size() || p[i] != '}') Fail(p, start - 1, "an unclosed placeholder");
    ++i;
    if (index >= args.size())
        Fail(p, start, fmt::format("placeholder {} beyond the {} argument(s)", index, args.size()));

    std::string text = FormatValue(args[index], code);
    // The width counts UTF-16 units, not bytes: "é" is two bytes but one unit, so "{0,3}" puts two
    // spaces before it.
    size_t length = Utf16Length(text);
    const auto width = static_cast<size_t>(alignment.width);
    // The comparison keeps the unsigned subtraction from wrapping; a text longer than the width is
    // written whole.
    size_t pad = width > length ? width - length : 0;
    if (!alignment.left) out.append(pad, ' ');
    out += text;
    if (alignment.left) out.append(pad, ' ');
}

}  // namespace

// Texts and booleans ignore the code. A date or span that refuses its code leaves the switch and
// reaches the throw at the end.
std::string FormatValue(const FormatArg& value, std::string_view code) {
    switch (value.kind()) {
        case FormatArg::Kind::Int:
        case FormatArg::Kind::UInt:
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double:
            return FormatNumber(value, code);
        case FormatArg::Kind::Text:
            return std::string(value.Text());
        case FormatArg::Kind::Bool:
            return value.Int() ? "True" : "False";
        case FormatArg::Kind::Date:
            if (auto text = value.Date().Format(code)) return *text;
            break;
        case FormatArg::Kind::Span:
            if (auto text = value.Span().Format(code)) return *text;
            break;
    }
    throw FormatError("the format code \"" + std::string(code) + "\" does not apply to this value");
}

std::string CompositeFormat(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    // No more than the pattern: a short one ("{0:F1}K") keeps a short result inside the string.
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '{') {
            // Tested before a placeholder is read, so "{{0}}" comes out as "{0}" without using any
            // argument.
            if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
                out += '{';
                i += 2;
                continue;
            }
            ++i;
            FormatItem(pattern, i, args, out);
        } else if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            // In "{0}}" the first closing brace ends the placeholder and the second, at position
            // 3, fails here.
            Fail(pattern, i, "a closing brace without an opening one");
        } else {
            // Copies everything up to the next brace at once. Braces are ASCII, so the cut never
            // falls inside a UTF-8 character.
            size_t next = pattern.find_first_of("{}", i);
            if (next == std::string_view::npos) next = pattern.size();
            out.append(pattern, i, next - i);
            i = next;
        }
    }
    return out;
}

}  // namespace engine
