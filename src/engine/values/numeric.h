// The game's arithmetic rules in one place: rounding halves to the even neighbour, float-to-int
// conversion that is defined for every input, and the saturating and wrapping integer operations
// that the rules ask for by name.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {

// Nearest integer value, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// std::nearbyint honours the rounding mode, which nothing in the process changes from its default.
inline float RoundHalfEven(float v) { return std::nearbyint(v); }
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

// The saturating rule for turning a float into an integer: NaN gives 0, values beyond the type's
// range give its minimum or maximum, everything else is truncated toward zero. A plain cast of NaN
// or of an out-of-range value is undefined behaviour in C++, so every conversion goes through here.
template <typename Int = int32_t, typename Float>
constexpr Int SaturatingCast(Float v) {
    static_assert(std::is_integral_v<Int> && std::is_floating_point_v<Float>);
    if (v != v) return 0;
    // Both limits are powers of two (or zero), so they are exact in any float type.
    constexpr Float kLow = static_cast<Float>(std::numeric_limits<Int>::min());
    constexpr Float kHigh = static_cast<Float>(std::numeric_limits<Int>::max() / 2 + 1) * 2;
    if (v <= kLow) return std::numeric_limits<Int>::min();
    if (v >= kHigh) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

// A double narrowed to a float; beyond a float's range it reads as infinity (a plain cast of such
// a value is undefined behaviour).
constexpr float NarrowToFloat(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax) return std::numeric_limits<float>::infinity();
    if (v < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// Nearest integer, halves to the even neighbour, then the saturating rule above.
template <typename Int = int32_t, typename Float>
Int RoundToInt(Float v) {
    return SaturatingCast<Int>(RoundHalfEven(v));
}

// Integer results that stop at the type's limits instead of wrapping.
template <typename Int>
constexpr Int SaturatingAdd(Int a, Int b) {
    Int r;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    if constexpr (std::is_signed_v<Int>)
        return b < 0 ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
    return std::numeric_limits<Int>::max();
}
template <typename Int>
constexpr Int SaturatingSub(Int a, Int b) {
    Int r;
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    if constexpr (std::is_signed_v<Int>)
        return b > 0 ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
    return std::numeric_limits<Int>::min();
}
template <typename Int>
constexpr Int SaturatingMul(Int a, Int b) {
    Int r;
    if (!__builtin_mul_overflow(a, b, &r)) return r;
    if constexpr (std::is_signed_v<Int>)
        return (a < 0) != (b < 0) ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
    return std::numeric_limits<Int>::max();
}
// -INT_MIN does not exist; it reads as INT_MAX.
template <typename Int>
constexpr Int SaturatingNegate(Int a) {
    static_assert(std::is_signed_v<Int>);
    return a == std::numeric_limits<Int>::min() ? std::numeric_limits<Int>::max() : -a;
}
// |INT_MIN| reads as INT_MAX.
template <typename Int>
constexpr Int SaturatingAbs(Int a) {
    return a < 0 ? SaturatingNegate(a) : a;
}

// Two's-complement wrapping, for the tallies whose rules say that they wrap at 32 bits.
constexpr int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int64_t WrappingAdd(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

}  // namespace engine
