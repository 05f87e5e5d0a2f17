/*
 * Turns hex colour text into a Color: the length is checked first, then each digit, and then pairs
 * of digits become bytes for Rgba8.
 */
#include "engine/math/color.h"

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    int digits[8];
    // The length check also keeps the loop below within the eight slots of digits.
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        digits[i] = HexDigit(text[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    if (text.size() == 3) {
        // Multiplying by 17 writes a digit twice: "f" gives 15 * 17 = 255, and "8" gives 136, as
        // "88" would.
        return Rgba8(uint8_t(digits[0] * 17), uint8_t(digits[1] * 17), uint8_t(digits[2] * 17));
    }
    auto byte = [&](int i) { return uint8_t(digits[i] * 16 + digits[i + 1]); };
    return Rgba8(byte(0), byte(2), byte(4), text.size() == 8 ? byte(6) : 255);
}

}  // namespace engine
