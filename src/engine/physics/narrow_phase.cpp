#include "engine/physics/narrow_phase.h"
#include "engine/app/probe_coin.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/physics/shape.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine {

namespace {

// Shapes this close count as touching, as Box2D's own overlap test has it.
constexpr float kTouching = 10 * b2_epsilon;
// Distance within which a sweep counts as touching, and the steps it may take to get there.
constexpr float kContactTolerance = 1e-5f;
constexpr int kAdvanceSteps = 64;
constexpr float kGrazeTolerance = 1e-3f;

// A proxy that owns its vertices, since b2DistanceProxy only points at them.
struct Proxy {
    b2Vec2 points[Shape::kMaxVertices];
    b2DistanceProxy proxy;

    explicit Proxy(const Shape& s) {
        for (int i = 0; i < s.count; ++i) points[i] = {s.vertices[i].x, s.vertices[i].y};
        proxy.Set(points, s.count, s.radius);
    }
};

b2DistanceOutput CoreDistance(const b2DistanceProxy& a, const b2DistanceProxy& b, b2Vec2 offsetB,
                              bool radii) {
    b2DistanceInput input;
    input.proxyA = a;
    input.proxyB = b;
    input.transformA.SetIdentity();
    input.transformB.Set(offsetB, 0);
    input.useRadii = radii;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &input);
    return out;
}

// What CoreDistance gives, without radii, for two points: one simplex vertex, whose witnesses are
// the points placed by the two transforms, worked out here with the same operations in the same
// order, so to the same bits. A sweep of a circle over circles (most of a battle's casts) needs
// no GJK.
b2DistanceOutput PointDistance(const b2Vec2& a, const b2Vec2& b, b2Vec2 offsetB) {
    b2Transform identity, moved;
    identity.SetIdentity();
    moved.Set(offsetB, 0);
    b2DistanceOutput out;
    out.pointA = b2Mul(identity, a);
    out.pointB = b2Mul(moved, b);
    out.distance = b2Distance(out.pointA, out.pointB);
    out.iterations = 1;
    return out;
}

Vec2 ToVec(b2Vec2 v) { return {v.x, v.y}; }

// A circle that holds the shape: a circle's own, else one about the middle of its corners.
struct Enclosing {
    Vec2 center;
    float radius;
};
Enclosing EnclosingCircle(const Shape& s) {
    if (s.count == 1) return {s.vertices[0], s.radius};
    Vec2 lo = s.vertices[0], hi = s.vertices[0];
    for (int i = 1; i < s.count; ++i) {
        lo = {std::min(lo.x, s.vertices[i].x), std::min(lo.y, s.vertices[i].y)};
        hi = {std::max(hi.x, s.vertices[i].x), std::max(hi.y, s.vertices[i].y)};
    }
    const Vec2 center = (lo + hi) * 0.5f;
    float farthest = 0;
    for (int i = 0; i < s.count; ++i) farthest = std::max(farthest, (s.vertices[i] - center).Length());
    return {center, farthest + s.radius};
}

// Far more than the sweep's own tolerances and the error of the distances it works with.
constexpr float kClearlyApart = 0.01f;

// Whether the moving shape's enclosing circle, along the whole translation, passes the target's
// clearly wide: then the shapes never come within the sweep's tolerances of each other.
bool PassesWide(const Shape& moving, Vec2 translation, const Shape& target) {
    const Enclosing m = EnclosingCircle(moving);
    const Enclosing t = EnclosingCircle(target);
    const Vec2 toTarget = t.center - m.center;
    const float along = translation.LengthSquared();
    const float share = along > 0 ? std::clamp(toTarget.Dot(translation) / along, 0.0f, 1.0f) : 0.0f;
    const float reach = m.radius + t.radius + kClearlyApart;
    return (toTarget - translation * share).LengthSquared() > reach * reach;
}

// Whether the moving shape where it starts lies clearly off the box of the target's corners (grown
// by its radius): then they do not overlap. A wall's enclosing circle is far wider than the wall,
// but its box is the wall itself, so a ray that starts beside one needs no overlap test.
bool StartsClearOf(const Shape& moving, const Shape& target) {
    const Enclosing m = EnclosingCircle(moving);
    Vec2 lo = target.vertices[0], hi = target.vertices[0];
    for (int i = 1; i < target.count; ++i) {
        lo = {std::min(lo.x, target.vertices[i].x), std::min(lo.y, target.vertices[i].y)};
        hi = {std::max(hi.x, target.vertices[i].x), std::max(hi.y, target.vertices[i].y)};
    }
    const Vec2 off{std::max({lo.x - m.center.x, m.center.x - hi.x, 0.0f}),
                   std::max({lo.y - m.center.y, m.center.y - hi.y, 0.0f})};
    const float reach = m.radius + target.radius + kClearlyApart;
    return off.LengthSquared() > reach * reach;
}

// What the overlap of a circle and a capsule or polygon comes to, worked out directly. This
// settles it wherever the gap is clearly more than the rounding of GJK and of these sums (a
// ten-thousandth of the coordinates' size); nearer the touch, GJK decides, so that the answer is
// always the one it gives.
enum class Verdict { Apart, Overlapping, Unsure };
constexpr float kUnsure = 1e-4f;

// Whether the centre lies within the care taken of the line of an edge whose side it is told by
// `side`: there the rounding may set the side. Past a sharp corner a centre can lie so near both
// its edges' lines that it is told inside them, however far it is from the corner.
bool NearTheLine(float side, float lengthSquared, float unsure) {
    return side * side <= unsure * unsure * lengthSquared;
}

// The centre's distance to the nearest edge, and whether it lies within all of them.
Verdict CircleAgainstEdges(Vec2 center, float radius, const CircleTarget& t, float unsure) {
    const Shape& s = t.shape;
    float nearest = std::numeric_limits<float>::infinity();
    bool left = s.count >= 3, right = s.count >= 3, nearALine = false;
    for (int i = 0; i < t.edgeCount; ++i) {
        const Vec2 e = t.edges[i];
        const Vec2 w = center - s.vertices[i];
        const float side = e.Cross(w);
        left = left && side >= 0;
        right = right && side <= 0;
        const float length = t.lengthsSquared[i];
        if (!(length > 0)) return Verdict::Unsure;
        nearALine = nearALine || NearTheLine(side, length, unsure);
        const float along = std::clamp(w.Dot(e) / length, 0.0f, 1.0f);
        nearest = std::min(nearest, (w - e * along).LengthSquared());
    }
    // Told inside while on an edge's line: it may lie outside, and the distance's sign with it.
    if ((left || right) && nearALine) return Verdict::Unsure;
    const float boundary = std::sqrt(nearest);
    const float gap = ((left || right) ? -boundary : boundary) - radius - s.radius;
    if (gap > unsure) return Verdict::Apart;
    if (gap < -unsure) return Verdict::Overlapping;
    return Verdict::Unsure;
}

// Whether a centre lies within `inside` of the edge `e` from a corner (`w` from that corner to the
// centre, `side` their cross product): of the edge itself, not its line, so of the polygon too.
// Without roots or quotients: past either end the corner's distance counts, else the line's.
bool NearerThan(Vec2 w, Vec2 e, float lengthSquared, float side, float inside) {
    const float along = w.Dot(e);
    if (along < 0) return w.LengthSquared() < inside * inside;
    if (along > lengthSquared) return (w - e).LengthSquared() < inside * inside;
    return side * side < inside * inside * lengthSquared;
}

// Where a centre lies against the lines of a polygon's edges, one bit an edge: beyond the line, beyond it
// by more than `reach` (so apart), or within the care taken of it. The edges are taken four at a time,
// each lane with the arithmetic one edge would have alone, and no branch on what each gives (whether a
// centre of a crowd around the shape lies beyond an edge is as good as random).
struct EdgeSides {
    uint32_t beyond = 0, apart = 0, nearLines = 0;
};
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int32_t __attribute__((vector_size(16)));
constexpr int kLanes = 4;
static_assert(Shape::kMaxVertices % kLanes == 0);

Lanes LanesAt(const std::array<float, Shape::kMaxVertices>& values, int from) {
    Lanes lanes;
    std::memcpy(&lanes, values.data() + from, sizeof lanes);
    return lanes;
}

uint32_t BitsOf(LaneMask mask) {
#if defined(__SSE__)
    return static_cast<uint32_t>(_mm_movemask_ps(std::bit_cast<__m128>(mask)));
#else
    uint32_t bits = 0;
    for (int lane = 0; lane < kLanes; ++lane) bits |= static_cast<uint32_t>(mask[lane] & 1) << lane;
    return bits;
#endif
}

EdgeSides SidesOf(Vec2 center, const CircleTarget& t, float turn, float reach, float unsure) {
    const float reachSquared = reach * reach, unsureSquared = unsure * unsure;
    EdgeSides sides;
    for (int from = 0; from < t.shape.count; from += kLanes) {
        const Lanes wx = center.x - LanesAt(t.cornersX, from), wy = center.y - LanesAt(t.cornersY, from);
        // The distance beyond the line, times the edge's length (Vec2::Cross's order).
        const Lanes out = -turn * (LanesAt(t.edgesX, from) * wy - LanesAt(t.edgesY, from) * wx);
        const Lanes lengths = LanesAt(t.lengthsSquared, from), outSquared = out * out;
        const LaneMask beyond = out > 0;
        sides.beyond |= BitsOf(beyond) << from;
        sides.apart |= BitsOf(beyond & (outSquared > reachSquared * lengths)) << from;
        sides.nearLines |= BitsOf(outSquared <= unsureSquared * lengths) << from;  // NearTheLine's test
    }
    const uint32_t edges = (1u << t.shape.count) - 1;
    sides.beyond &= edges, sides.apart &= edges, sides.nearLines &= edges;
    return sides;
}

Verdict CircleAgainst(Vec2 center, float radius, const CircleTarget& t) {
    const Shape& s = t.shape;
    const float size = std::max(std::abs(center.x) + std::abs(center.y), t.cornerSize);
    const float unsure = kUnsure * (1 + size + radius + s.radius);
    if (s.count < 3) return CircleAgainstEdges(center, radius, t, unsure);
    // First without roots or quotients: a centre beyond one edge's line by more than the reach
    // is apart (the line is nearer than any point of the polygon), one inside every edge
    // overlaps when the radii alone reach past the care taken, and one outside overlaps when an
    // edge that it lies beyond is well within the radii. What is left near the touch goes the
    // longer way.
    const float reach = radius + s.radius + unsure;
    // A shape scaled flat, or so nearly that rounding sets the sides of its edges, has no inside
    // to lie within: GJK takes it, and any polygon whose first corners span so little.
    if (!(std::abs(t.area) > unsure * t.span)) return Verdict::Unsure;
    const EdgeSides sides = SidesOf(center, t, t.area > 0 ? 1.0f : -1.0f, reach, unsure);
    // An edge of no length leaves it to the longer way, unless one before it is apart.
    const uint32_t before = t.flatEdges == 0 ? ~0u : (t.flatEdges & (0u - t.flatEdges)) - 1;
    if (sides.apart & before) return Verdict::Apart;
    if (t.flatEdges != 0) return CircleAgainstEdges(center, radius, t, unsure);
    const uint32_t beyond = sides.beyond;
    if (beyond == 0 && radius + s.radius > 2 * unsure && sides.nearLines == 0) return Verdict::Overlapping;
    // Within the radii less twice the care taken: far past the rounding of these sums, so where
    // this finds an overlap, the distance finds one too.
    const float inside = radius + s.radius - 2 * unsure;
    for (int i = 0; beyond != 0 && inside > 0 && i < s.count; ++i) {
        if (!(beyond >> i & 1u)) continue;
        const Vec2 w = center - s.vertices[i];
        if (NearerThan(w, t.edges[i], t.lengthsSquared[i], t.edges[i].Cross(w), inside))
            return Verdict::Overlapping;
    }
    return CircleAgainstEdges(center, radius, t, unsure);
}

// Whether a corner of `corners` lies inside `shape`'s edges by more than the care taken of each
// line (CircleAgainst's inside test, for a point): then the two overlap past any rounding, and GJK
// finds them overlapping too.
bool ACornerClearlyInside(const Shape& corners, const Shape& shape) {
    const CircleTarget t(shape);
    if (t.flatEdges != 0) return false;
    const float turn = t.area > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < corners.count; ++i) {
        const Vec2 corner = corners.vertices[i];
        const float size = std::max(std::abs(corner.x) + std::abs(corner.y), t.cornerSize);
        const float unsure = kUnsure * (1 + size + shape.radius);
        if (!(std::abs(t.area) > unsure * t.span)) return false;
        const EdgeSides sides = SidesOf(corner, t, turn, shape.radius + unsure, unsure);
        if (sides.beyond == 0 && sides.nearLines == 0) return true;
    }
    return false;
}

}  // namespace

ShapeDistance Distance(const Shape& a, const Shape& b) {
    Proxy pa(a), pb(b);
    b2DistanceOutput out = CoreDistance(pa.proxy, pb.proxy, {0, 0}, true);
    return {out.distance < kTouching ? 0 : out.distance, ToVec(out.pointA), ToVec(out.pointB)};
}

bool Overlaps(const Shape& a, const Shape& b) {
    // Most pairs in a battle are two circles; they need no GJK.
    if (a.kind == Shape::Kind::Circle && b.kind == Shape::Kind::Circle)
        return CirclesOverlap(a.vertices[0], a.radius, b.vertices[0], b.radius);
    // A circle against anything else (shots against the enemies' colliders) rarely needs it.
    const Shape* circle = a.kind == Shape::Kind::Circle ? &a : b.kind == Shape::Kind::Circle ? &b : nullptr;
    if (circle != nullptr) {
        const std::optional<bool> clear =
            CircleOverlapIfClear(CircleTarget(circle == &a ? b : a), circle->vertices[0], circle->radius);
        if (clear) return *clear;
    }
    // Two polygons (fields laid over each other from one point) mostly overlap deeply: a corner of
    // one well inside the other settles it.
    if (a.count >= 3 && b.count >= 3 && (ACornerClearlyInside(a, b) || ACornerClearlyInside(b, a)))
        return true;
    return Distance(a, b).distance == 0;
}

CircleTarget::CircleTarget(const Shape& s) : shape(s) {
    edgeCount = s.count == 2 ? 1 : s.count;
    for (int i = 0; i < edgeCount; ++i) {
        edges[i] = s.vertices[i + 1 < s.count ? i + 1 : 0] - s.vertices[i];
        lengthsSquared[i] = edges[i].LengthSquared();
        // The distances from a polygon's edge lines divide by these at every steadiness asked.
        if (s.count >= 3) lengths[i] = std::sqrt(lengthsSquared[i]);
        if (edges[i] == Vec2{}) flatEdges |= 1u << i;
        cornersX[i] = s.vertices[i].x, cornersY[i] = s.vertices[i].y;
        edgesX[i] = edges[i].x, edgesY[i] = edges[i].y;
    }
    // As the test would take the largest with the centre's: a corner that is not a number is
    // passed over.
    for (int i = 0; i < s.count; ++i)
        cornerSize = std::max(cornerSize, std::abs(s.vertices[i].x) + std::abs(s.vertices[i].y));
    if (s.count >= 3) {
        const Vec2 first = s.vertices[1] - s.vertices[0], second = s.vertices[2] - s.vertices[0];
        area = first.Cross(second);
        span = std::abs(first.x) + std::abs(first.y) + std::abs(second.x) + std::abs(second.y);
    }
}

std::optional<bool> CircleOverlapIfClear(const CircleTarget& target, Vec2 center, float radius) {
    const Verdict v = CircleAgainst(center, radius, target);
    if (v == Verdict::Unsure) return std::nullopt;
    return v == Verdict::Overlapping;
}

bool CirclesOverlap(Vec2 a, float radiusA, Vec2 b, float radiusB) {
    float reach = radiusA + radiusB + kTouching;
    return (a - b).LengthSquared() <= reach * reach;
}

bool CircleOverlapsBox(Vec2 center, float radius, const Rect& box) {
    Vec2 nearest{std::clamp(center.x, box.Left(), box.Right()),
                 std::clamp(center.y, box.Bottom(), box.Top())};
    return CirclesOverlap(center, radius, nearest, 0);
}

namespace {

// The band about the touch within which a circle anywhere up to `gap` from where it stands may be
// told otherwise than the geometry has it: four times the care the circle test takes of each line,
// grown with the coordinates it may reach, which is far beyond GJK's rounding and the touching
// distance.
float SteadyBand(float size, float radii, float gap) {
    return 4 * kUnsure * (1 + size + radii + 2 * std::abs(gap));
}

// How far a circle `gap` from the touch (negative: overlapping by as much) may move before the
// answer could change, where the answer given is `overlapping`.
float SteadyFor(float gap, bool overlapping, float size, float radii) {
    if ((gap < 0) != overlapping) return 0;
    return std::max(0.0f, std::abs(gap) - SteadyBand(size, radii, gap));
}

float SizeOf(Vec2 p) { return std::abs(p.x) + std::abs(p.y); }

// The distance from `w` (a point, from the edge's first corner) to the edge `e` itself.
float EdgeDistance(Vec2 w, Vec2 e, float lengthSquared) {
    const float along = std::clamp(w.Dot(e) / lengthSquared, 0.0f, 1.0f);
    return (w - e * along).Length();
}

}  // namespace

float CircleSteadyFor(const CircleTarget& t, Vec2 center, float radius, bool overlapping) {
    const Shape& s = t.shape;
    if (s.count < 2 || t.flatEdges != 0) return 0;
    const float size = std::max(SizeOf(center), t.cornerSize), radii = radius + s.radius;
    if (!(size < std::numeric_limits<float>::max() && radii >= 0)) return 0;
    // The centre's distance from the shape's core: from the segment of a capsule; from a convex
    // polygon's edges outside it, and against the nearest edge's line inside (negative).
    float distance = EdgeDistance(center - s.vertices[0], t.edges[0], t.lengthsSquared[0]);
    if (s.count >= 3) {
        if (!(std::abs(t.area) > 4 * kUnsure * (1 + size + radii) * t.span)) return 0;
        const float turn = t.area > 0 ? 1.0f : -1.0f;
        float beyond = -std::numeric_limits<float>::infinity();
        for (int i = 0; i < s.count; ++i) {
            const Vec2 w = center - s.vertices[i];
            beyond = std::max(beyond, -turn * t.edges[i].Cross(w) / t.lengths[i]);
            if (i > 0) distance = std::min(distance, EdgeDistance(w, t.edges[i], t.lengthsSquared[i]));
        }
        if (beyond <= 0) distance = beyond;
    }
    return SteadyFor(distance - radii, overlapping, size, radii);
}

float CirclesSteadyFor(Vec2 a, float radiusA, Vec2 b, float radiusB, bool overlapping) {
    const float radii = radiusA + radiusB;
    return SteadyFor((a - b).Length() - radii, overlapping, std::max(SizeOf(a), SizeOf(b)), radii);
}

float CircleBoxSteadyFor(Vec2 center, float radius, const Rect& box, bool overlapping) {
    // Outside: to the nearest point of the box; inside: to its nearest side (negative).
    const float outX = std::max(box.Left() - center.x, center.x - box.Right());
    const float outY = std::max(box.Bottom() - center.y, center.y - box.Top());
    const float distance = outX <= 0 && outY <= 0 ? std::max(outX, outY)
                                                  : Vec2{std::max(outX, 0.0f), std::max(outY, 0.0f)}.Length();
    const float size = std::max({SizeOf(center), SizeOf(box.Min()), SizeOf(box.Max())});
    return SteadyFor(distance - radius, overlapping, size, radius);
}

Vec2 ClosestPoint(const Shape& shape, Vec2 p) {
    ShapeDistance d = Distance(shape, Shape::Circle(0, p));
    return d.distance == 0 ? p : d.pointA;
}

namespace {

// Conservative advancement on GJK distances: under a pure translation the distance between two
// convex shapes is convex in time, so stepping to where its tangent reaches contact never passes
// the first contact, and lands on it at once against a flat face. (Box2D's own cast misses plain
// circle-on-circle casts in this version.) For shapes apart at the start, along a translation
// other than none, `direction` its own.
std::optional<SweepHit> AdvanceToContact(const Shape& moving, Vec2 translation, Vec2 direction,
                                         const Shape& target) {
    Proxy pa(target), pb(moving);
    const bool points = target.count == 1 && moving.count == 1;
    float contact = target.radius + moving.radius;
    float t = 0;
    Vec2 normal = -direction;
    Vec2 onTarget;
    float gap = 0;
    for (int step = 0; step < kAdvanceSteps; ++step) {
        Vec2 at = translation * t;
        b2DistanceOutput d = points ? PointDistance(pa.points[0], pb.points[0], {at.x, at.y})
                                    : CoreDistance(pa.proxy, pb.proxy, {at.x, at.y}, false);
        if (d.distance > 0) normal = (ToVec(d.pointB) - ToVec(d.pointA)) / d.distance;
        onTarget = ToVec(d.pointA) + normal * target.radius;
        gap = d.distance - contact;
        if (gap <= kContactTolerance) return SweepHit{t, onTarget, normal};
        float closing = -translation.Dot(normal);
        if (closing <= 0) return std::nullopt;  // parting now, so parting for good
        t += gap / closing;
        if (t > 1) return std::nullopt;
    }
    // Only a graze along the contact distance takes this long: a touch when it came that close.
    if (gap > kGrazeTolerance) return std::nullopt;
    return SweepHit{t, onTarget, normal};
}

}  // namespace

std::optional<SweepHit> Sweep(const Shape& moving, Vec2 translation, const Shape& target) {
    // Most of what a long cast's box holds lies well off its path: it needs no distances.
    if (PassesWide(moving, translation, target)) return std::nullopt;
    const Vec2 direction = translation.Normalized();
    // Two circles' overlap is a sum or two: only other pairs are worth the box's test first.
    const bool circles = moving.kind == Shape::Kind::Circle && target.kind == Shape::Kind::Circle;
    if ((circles || probe_coin::g_rayOld || !StartsClearOf(moving, target)) && Overlaps(moving, target))
        return SweepHit{0, ClosestPoint(target, moving.vertices[0]), -direction};
    if (translation == Vec2{}) return std::nullopt;
    return AdvanceToContact(moving, translation, direction, target);
}

}  // namespace engine
