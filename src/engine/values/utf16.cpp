#include "engine/values/utf16.h"

namespace engine {

namespace {

// Length in bytes and UTF-16 units of the character that starts at s[i]. A malformed sequence
// takes one byte and one unit.
struct Step {
    size_t bytes;
    size_t units;
    bool valid = true;
};

Step NextCharacter(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || i + length > s.size()) return {1, 1, false};
    uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {1, 1, false};
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {1, 1, false};
    return {length, code >= 0x10000 ? 2u : 1u};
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
