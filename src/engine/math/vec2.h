// 2D vectors in world or canvas units (y up). Plain value type shared by every layer.
#pragma once
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec2&) const = default;

    // Component-wise product, for scales.
    constexpr Vec2 Scaled(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
    constexpr float Cross(Vec2 o) const { return x * o.y - y * o.x; }
    constexpr float LengthSquared() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSquared()); }
    // The zero vector stays zero rather than turning into NaN.
    Vec2 Normalized() const {
        float len = Length();
        return len > 0 ? Vec2{x / len, y / len} : Vec2{};
    }
    // Counter-clockwise rotation by radians.
    Vec2 Rotated(float radians) const {
        float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    constexpr Vec2 Perpendicular() const { return {-y, x}; }

    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

}  // namespace engine
