/*
 * Reads attribute text into typed values, with one overload per type so that templated callers
 * pick the reader by the type of `out`. The integer and floating-point overloads share two
 * helpers, and vectors and paddings go through SplitTemplateNumbers, which reads each piece with
 * the float overload. Each ParseTemplateValue here writes `out` only on success, so a field keeps
 * its earlier value when the text does not fit.
 */
#include "engine/templates/template_values.h"

#include <limits>

#include "engine/values/invariant_text.h"
#include "engine/values/stamped_string.h"

namespace engine {

namespace {
template <typename T>
bool ParseInteger(std::string_view text, T& out) {
    const std::optional<int64_t> value = ParseInt64(text);
    // The value is compared as 64 bits before the cast, which would otherwise change it:
    // "3000000000" fits int64_t but not a 32-bit int, so it is refused.
    if (!value || *value < std::numeric_limits<T>::min() || *value > std::numeric_limits<T>::max())
        return false;
    out = static_cast<T>(*value);
    return true;
}

bool ParseFloat(std::string_view text, double& out) {
    const std::optional<double> value = ParseDouble(text);
    if (!value) return false;
    out = *value;
    return true;
}
}  // namespace

bool ParseTemplateValue(std::string_view text, bool& out) {
    text = TrimBlanks(text);
    // The comma assigns first and then returns true. The result says that the text was readable,
    // not what it said, so "false" returns true as well.
    if (text == "true") return out = true, true;
    if (text == "false") return out = false, true;
    return false;
}

bool ParseTemplateValue(std::string_view text, int& out) { return ParseInteger(text, out); }
bool ParseTemplateValue(std::string_view text, int64_t& out) { return ParseInteger(text, out); }

bool ParseTemplateValue(std::string_view text, float& out) {
    double v;
    if (!ParseFloat(text, v)) return false;
    out = static_cast<float>(v);
    return true;
}

bool ParseTemplateValue(std::string_view text, double& out) { return ParseFloat(text, out); }

// Any text fits, and blanks around it are kept, unlike for booleans and colours.
bool ParseTemplateValue(std::string_view text, std::string& out) {
    out = std::string(text);
    return true;
}

bool ParseTemplateValue(std::string_view text, StampedString& out) {
    out = text;
    return true;
}

bool ParseTemplateValue(std::string_view text, Color& out) {
    auto c = Color::Parse(TrimBlanks(text));
    if (!c) return false;
    out = *c;
    return true;
}

// Runs of separators count as one, so "A,, B" gives A and B. A tab is part of a word here, though
// it separates numbers below.
std::vector<std::string> SplitTemplateWords(std::string_view text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != ',') ++i;
        if (i > start) out.emplace_back(text.substr(start, i - start));
    }
    return out;
}

// Returns how many numbers were read, 0 for blank text, or -1 when a piece is unreadable or there
// are more than `capacity`. `out` needs room for `capacity` floats, and after -1 it may hold the
// pieces read before the failure.
int SplitTemplateNumbers(std::string_view text, float* out, int capacity) {
    int count = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == '\t')) ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != ',' && text[i] != '\t') ++i;
        // Only separators were left at the end of the text.
        if (i == start) break;
        if (count == capacity) return -1;
        if (!ParseTemplateValue(text.substr(start, i - start), out[count])) return -1;
        ++count;
    }
    return count;
}

bool ParseTemplateValue(std::string_view text, Vec2& out) {
    // Filled only up to the count returned, so each case below reads no further than its n.
    float v[2];
    int n = SplitTemplateNumbers(text, v, 2);
    if (n == 1) return out = {v[0], v[0]}, true;
    if (n == 2) return out = {v[0], v[1]}, true;
    return false;
}

bool ParseTemplateValue(std::string_view text, Padding& out) {
    float v[4];
    int n = SplitTemplateNumbers(text, v, 4);
    if (n == 1) return out = {v[0], v[0], v[0], v[0]}, true;
    // "10 4" gives left and right 10, top and bottom 4. Three numbers match no case and are
    // refused.
    if (n == 2) return out = {v[0], v[0], v[1], v[1]}, true;
    if (n == 4) return out = {v[0], v[1], v[2], v[3]}, true;
    return false;
}

}  // namespace engine
