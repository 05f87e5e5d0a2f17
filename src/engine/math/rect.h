// Axis-aligned rectangles: min corner plus size, y up.
#pragma once
#include <algorithm>

#include "engine/math/vec2.h"

namespace engine {

struct Rect {
    float x = 0;  // left
    float y = 0;  // bottom
    float w = 0;
    float h = 0;

    constexpr float Left() const { return x; }
    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y; }
    constexpr float Top() const { return y + h; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + w, y + h}; }
    constexpr Vec2 Size() const { return {w, h}; }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }

    // All four edges count as inside, so a point on a border shared by two rectangles lies in
    // both.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    // Strict, unlike Contains: rectangles that only share an edge do not overlap. Spans 0..10 and
    // 10..20 fail at 10 < 10.
    constexpr bool Overlaps(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    // Moves each side out by the amount, hence twice that in size. A negative amount shrinks, and
    // one past half the size leaves a negative width or height.
    constexpr Rect Expanded(float by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
    constexpr bool operator==(const Rect&) const = default;

    // The corners are not sorted: a hi below lo gives a negative size.
    static constexpr Rect FromMinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
    static constexpr Rect FromCenter(Vec2 c, Vec2 size) {
        return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
    }
    static constexpr Rect Union(const Rect& a, const Rect& b) {
        return FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                          {std::max(a.Right(), b.Right()), std::max(a.Top(), b.Top())});
    }
};

}  // namespace engine
