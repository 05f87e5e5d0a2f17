#include "engine/physics/shape.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

// Hull corners closer than this merge, so that a repeated point cannot make a zero-length edge.
constexpr float kWeldDistance = 0.0025f;

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a - o).Cross(b - o); }

// The points sorted by x, then y, each within the weld distance of one kept before it dropped.
std::vector<Vec2> WeldedInOrder(std::span<const Vec2> points) {
    std::vector<Vec2> sorted(points.begin(), points.end());
    std::sort(sorted.begin(), sorted.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> welded;
    for (Vec2 p : sorted) {
        bool near = std::any_of(welded.begin(), welded.end(), [&](Vec2 q) {
            return (p - q).LengthSquared() < kWeldDistance * kWeldDistance;
        });
        if (!near) welded.push_back(p);
    }
    return welded;
}

// Andrew's monotone chain over points in that order, collinear corners dropped: the hull's corners
// counter-clockwise, or fewer than three when the points span no area.
std::vector<Vec2> ConvexHull(const std::vector<Vec2>& welded) {
    if (welded.size() < 3) return {};
    std::vector<Vec2> hull(2 * welded.size());
    size_t k = 0;
    for (Vec2 p : welded) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (size_t i = welded.size() - 1, lower = k + 1; i-- > 0;) {
        Vec2 p = welded[i];
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    hull.resize(k - 1);
    return hull;
}

// The bounding box of the first `count` vertices (the first one whatever the count) rounded by a
// radius.
Rect BoundsOf(const Vec2* vertices, size_t count, float radius) {
    Vec2 lo = vertices[0], hi = vertices[0];
    for (size_t i = 1; i < count; ++i) {
        lo = {std::min(lo.x, vertices[i].x), std::min(lo.y, vertices[i].y)};
        hi = {std::max(hi.x, vertices[i].x), std::max(hi.y, vertices[i].y)};
    }
    Vec2 r{radius, radius};
    return Rect::FromMinMax(lo - r, hi + r);
}

// Four vertices, unrounded, that all stand on corners of their box.
bool OnCorners(std::span<const Vec2, 4> vertices, float radius, const Rect& box) {
    if (radius != 0) return false;
    for (Vec2 v : vertices) {
        if ((v.x != box.Left() && v.x != box.Right()) || (v.y != box.Bottom() && v.y != box.Top()))
            return false;
    }
    return true;
}

// The same float to the bit: a corner rebuilt from another must keep its signed zeros.
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

}  // namespace

Shape Shape::Circle(float radius, Vec2 center) {
    Shape s;
    s.kind = Kind::Circle;
    s.count = 1;
    s.vertices[0] = center;
    s.radius = std::max(radius, 0.0f);
    return s;
}

Shape Shape::Capsule(Vec2 a, Vec2 b, float radius) {
    Shape s;
    s.kind = Kind::Capsule;
    s.count = 2;
    s.vertices[0] = a;
    s.vertices[1] = b;
    s.radius = std::max(radius, 0.0f);
    return s;
}

Shape Shape::CapsuleInBox(Vec2 center, Vec2 size, float radians) {
    bool vertical = size.y >= size.x;
    float radius = 0.5f * std::min(size.x, size.y);
    float half = 0.5f * std::max(size.x, size.y) - radius;
    Vec2 axis = (vertical ? Vec2{0, half} : Vec2{half, 0}).Rotated(radians);
    return Capsule(center - axis, center + axis, radius);
}

Shape Shape::Box(Vec2 size, Vec2 center, float radians) {
    Vec2 h = size * 0.5f;
    Shape s;
    s.kind = Kind::Polygon;
    s.count = 4;
    const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    for (int i = 0; i < 4; ++i) s.vertices[i] = center + corners[i].Rotated(radians);
    return s;
}

bool Shape::IsUpright() const {
    if (kind != Kind::Polygon || count != 4) return false;
    return OnCorners(std::span<const Vec2, 4>(vertices.data(), 4), radius, Bounds());
}

std::optional<Shape::Corners> Shape::AsCorners() const {
    if (kind != Kind::Polygon || count != 4 || !Same(radius, 0)) return std::nullopt;
    const Vec2* v = vertices.data();
    if (!Same(v[1].y, v[0].y) || !Same(v[2].x, v[1].x) || !Same(v[3].x, v[0].x) || !Same(v[3].y, v[2].y))
        return std::nullopt;
    return Corners{v[0], v[2]};
}

// As Transformed then Bounds and IsUpright, step for step, so that every bit is the same.
Shape::PlacedBox Shape::PlaceCorners(const Corners& corners, const Affine& t) {
    Vec2 low = corners.low, high = corners.high;
    std::array<Vec2, 4> v = {t.Apply(low), t.Apply({high.x, low.y}), t.Apply(high), t.Apply({low.x, high.y})};
    float r = ScaledRadius(0, t);
    if (t.Determinant() < 0) std::reverse(v.begin(), v.end());
    Rect bounds = BoundsOf(v.data(), v.size(), r);
    return {bounds, v[0], OnCorners(v, r, bounds)};
}

std::optional<Shape> Shape::Polygon(std::span<const Vec2> points) {
    std::vector<Vec2> hull = ConvexHull(WeldedInOrder(points));
    if (hull.size() < 3 || hull.size() > kMaxVertices) return std::nullopt;

    Shape s;
    s.kind = Kind::Polygon;
    s.count = static_cast<uint8_t>(hull.size());
    std::copy(hull.begin(), hull.end(), s.vertices.begin());
    return s;
}

Shape Shape::Transformed(const Affine& t) const {
    Shape s = *this;
    for (int i = 0; i < count; ++i) s.vertices[i] = t.Apply(vertices[i]);
    s.radius = ScaledRadius(radius, t);
    if (kind == Kind::Polygon && t.Determinant() < 0)
        std::reverse(s.vertices.begin(), s.vertices.begin() + count);
    return s;
}

float Shape::ScaledRadius(float radius, const Affine& t) {
    float sx = std::sqrt(t.a * t.a + t.b * t.b);
    float sy = std::sqrt(t.c * t.c + t.d * t.d);
    return radius * std::max(sx, sy);
}

Rect Shape::CircleBounds(Vec2 center, float radius) {
    Vec2 r{radius, radius};
    return Rect::FromMinMax(center - r, center + r);
}

Rect Shape::Bounds() const { return BoundsOf(vertices.data(), count, radius); }

}  // namespace engine
