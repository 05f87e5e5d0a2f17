// A convex collision shape: a circle, a capsule or a convex polygon, each stored as at most eight
// core vertices plus a rounding radius. Colliders keep one in local space and one in world space.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/math/affine.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"

namespace engine {

struct Shape {
    enum class Kind : uint8_t { Circle, Capsule, Polygon };
    static constexpr int kMaxVertices = 8;

    Kind kind = Kind::Circle;
    uint8_t count = 1;                          // core vertices in use
    std::array<Vec2, kMaxVertices> vertices{};  // polygons: counter-clockwise
    float radius = 0;

    static Shape Circle(float radius, Vec2 center = {});
    // The rounded segment from a to b.
    static Shape Capsule(Vec2 a, Vec2 b, float radius);
    // A capsule fitted in a box of this size, turned by radians about its centre; it runs along
    // the box's longer side.
    static Shape CapsuleInBox(Vec2 center, Vec2 size, float radians = 0);
    static Shape Box(Vec2 size, Vec2 center = {}, float radians = 0);
    // The convex hull of the points. Nullopt when they span no area or the hull needs more than
    // kMaxVertices corners.
    static std::optional<Shape> Polygon(std::span<const Vec2> points);

    // The shape under a transform. A circle's radius takes the larger of the two scales, and a
    // mirroring transform keeps polygons counter-clockwise.
    Shape Transformed(const Affine& transform) const;
    Rect Bounds() const;
    // What Transformed and Bounds give a circle, for who keeps one without its Shape.
    static float ScaledRadius(float radius, const Affine& transform);
    static Rect CircleBounds(Vec2 center, float radius);
    // A polygon that is its own bounding box (an unturned box): overlaps need no general test.
    bool IsUpright() const;

    // A box held by two corners: its four are (low), (high.x, low.y), (high), (low.x, high.y), in
    // that order, with no rounding, as Box makes an unturned one. Nullopt for any other shape.
    struct Corners {
        Vec2 low, high;
    };
    std::optional<Corners> AsCorners() const;
    // What Transformed, Bounds and IsUpright give such a box, for who keeps it without its Shape:
    // its bounds, its first vertex and whether it stays upright.
    struct PlacedBox {
        Rect bounds;
        Vec2 first;
        bool upright = false;
    };
    static PlacedBox PlaceCorners(const Corners& corners, const Affine& transform);
    std::span<const Vec2> Vertices() const { return {vertices.data(), count}; }
};

}  // namespace engine
