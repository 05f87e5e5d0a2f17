#include "engine/values/utf16.h"

#include <cstdint>
#include <cstring>

#include "engine/values/utf8.h"

namespace engine {

namespace {

constexpr uint64_t kHighBitOfEachByte = 0x8080808080808080ull;

// Length in bytes and UTF-16 units of the character that starts at s[i]. A malformed sequence
// takes one byte and one unit.
struct Step {
    size_t bytes;
    size_t units;
    bool valid = true;
};

Step NextCharacter(std::string_view s, size_t i) {
    size_t end = i;
    char32_t code = DecodeUtf8(s, end);
    // The decoder steps one byte past what it cannot read; a real U+FFFD takes three.
    if (code == kReplacementCharacter && end - i == 1) return {1, 1, false};
    return {end - i, code >= 0x10000 ? 2u : 1u};
}

}  // namespace

size_t Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        Step step = NextCharacter(utf8, i);
        i += step.bytes;
        units += step.units;
    }
    return units;
}

std::string_view Utf16Prefix(std::string_view utf8, size_t maxUnits) {
    size_t units = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        Step step = NextCharacter(utf8, i);
        if (units + step.units > maxUnits) break;
        i += step.bytes;
        units += step.units;
    }
    return utf8.substr(0, i);
}

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        // A byte below 0x80 is a character of its own: a word of them is stepped over at once (a
        // saved record, tens of kilobytes of mostly ASCII, is checked each time it is written).
        uint64_t word = 0;
        if (i + sizeof word <= text.size()) {
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & kHighBitOfEachByte) == 0) {
                i += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        Step step = NextCharacter(text, i);
        if (!step.valid) return false;
        i += step.bytes;
    }
    return true;
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        Step step = NextCharacter(text, i);
        if (step.valid)
            out.append(text, i, step.bytes);
        else
            out += "\xEF\xBF\xBD";
        i += step.bytes;
    }
    return out;
}

}  // namespace engine
