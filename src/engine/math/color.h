// Linear RGBA colour with components in 0..1, plus parsing of "#rrggbb" and "#rrggbbaa".
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // t is not clamped: 0 gives x, 0.5 the middle, and values outside 0..1 run on past the two
    // colours.
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    // A plain division with no gamma curve: 128 becomes about 0.502, and 255 exactly 1.
    static constexpr Color Rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    uint8_t R8() const { return ToByte(r); }
    uint8_t G8() const { return ToByte(g); }
    uint8_t B8() const { return ToByte(b); }
    uint8_t A8() const { return ToByte(a); }

    // "#rgb", "#rrggbb" or "#rrggbbaa"; nothing for anything else.
    static std::optional<Color> Parse(std::string_view text);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

private:
    // Clamps before scaling, since a float outside the byte's range has no defined conversion.
    // Adding 0.5 turns the cast's truncation into rounding: 0.5 gives 127.5 + 0.5 = 128. A byte
    // that came in through Rgba8 comes out unchanged.
    static uint8_t ToByte(float v) {
        float c = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<uint8_t>(c * 255.f + 0.5f);
    }
};

}  // namespace engine
