// 2D affine transform (rotation, scale, translation) as a 2x3 matrix; composes node transforms.
#pragma once
#include <cmath>

#include "engine/math/vec2.h"

namespace engine {

struct Affine {
    // | a c tx |
    // | b d ty |
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine Trs(Vec2 translation, float radians, Vec2 scale) {
        float cs = std::cos(radians), sn = std::sin(radians);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
    }
    // this * other: apply other first, then this.
    constexpr Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }
    // A degenerate transform (zero scale) inverts to identity rather than to infinities.
    constexpr Affine Inverse() const {
        float det = Determinant();
        if (det == 0) return {};
        float id = 1 / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    Vec2 Translation() const { return {tx, ty}; }
    float Rotation() const { return std::atan2(b, a); }
    Vec2 Scale() const {
        float sx = std::sqrt(a * a + b * b);
        float sy = Determinant() / (sx == 0 ? 1 : sx);
        return {sx, sy};
    }
};

}  // namespace engine
