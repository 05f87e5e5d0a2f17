// Exact tests between two world-space shapes: distance and closest points, overlap, and the first
// contact of a shape swept along a line, all on Box2D's GJK distance. The world's queries and
// triggers are built on these.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/physics/shape.h"

namespace engine {

struct ShapeDistance {
    float distance = 0;  // 0 when the shapes overlap
    Vec2 pointA;         // closest point of a to b (a point inside both when they overlap)
    Vec2 pointB;
};

struct SweepHit {
    float fraction = 0;  // of the translation, 0 when the shapes overlap at the start
    Vec2 point;          // on the target's surface
    Vec2 normal;         // the target's surface normal, facing the moving shape
};

ShapeDistance Distance(const Shape& a, const Shape& b);
bool Overlaps(const Shape& a, const Shape& b);
// The same for two circles, given by centre and radius, and for a circle and an upright box.
bool CirclesOverlap(Vec2 a, float radiusA, Vec2 b, float radiusB);
bool CircleOverlapsBox(Vec2 center, float radius, const Rect& box);
// A capsule or polygon readied for overlap tests against many circles: what the test reads of
// the shape alone (its edges, their lengths, the size of its corners) is worked out once. It
// points at the shape, which must stay as it is while this is used.
struct CircleTarget {
    explicit CircleTarget(const Shape& shape);

    const Shape& shape;
    int edgeCount = 0;                              // a capsule has one, a polygon one a corner
    std::array<Vec2, Shape::kMaxVertices> edges{};  // from each corner to the next
    std::array<float, Shape::kMaxVertices> lengthsSquared{};
    std::array<float, Shape::kMaxVertices> lengths{};  // their roots, for a polygon
    // The same corners and edges by axis, for the test of several edges at once.
    std::array<float, Shape::kMaxVertices> cornersX{}, cornersY{}, edgesX{}, edgesY{};
    uint32_t flatEdges = 0;    // the edges of no length (bits)
    float cornerSize = 0;      // the largest |x| + |y| of the corners
    float area = 0, span = 0;  // of the polygon's first three corners
    bool probeOld = false;
};
// What Overlaps gives for the target and a circle, where that is clear without GJK; nullopt
// near the touch, where Overlaps (with the shapes in the caller's order) decides.
std::optional<bool> CircleOverlapIfClear(const CircleTarget& target, Vec2 center, float radius);
// How far a circle may move, by any path and with its radius kept, before the overlap tests of it
// against a shape (Overlaps, CircleOverlapIfClear, CirclesOverlap, CircleOverlapsBox) could answer
// otherwise than `overlapping`, their answer where it stands: its distance from the touch less a
// band well beyond the tests' rounding, where the tests always give what the geometry gives. 0 near
// the touch, for a shape too flat to have a clear inside, and where `overlapping` is not what the
// geometry gives.
float CircleSteadyFor(const CircleTarget& target, Vec2 center, float radius, bool overlapping);
float CirclesSteadyFor(Vec2 a, float radiusA, Vec2 b, float radiusB, bool overlapping);
float CircleBoxSteadyFor(Vec2 center, float radius, const Rect& box, bool overlapping);
// The point of the shape nearest to p: p itself when p lies inside.
Vec2 ClosestPoint(const Shape& shape, Vec2 p);
// Where `moving`, swept by `translation`, first touches `target`. A start inside the target is a
// hit at fraction 0 whose normal points against the motion.
std::optional<SweepHit> Sweep(const Shape& moving, Vec2 translation, const Shape& target);

}  // namespace engine
