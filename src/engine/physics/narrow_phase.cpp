#include "engine/physics/narrow_phase.h"

#include <box2d/b2_distance.h>

#include <cmath>

#include "engine/physics/shape.h"

namespace engine {

namespace {

// Shapes this close count as touching, as Box2D's own overlap test has it.
constexpr float kTouching = 10 * b2_epsilon;
// Box2D's cast stops a little short of contact and declines to start within that skin of a
// target, so every sweep starts this far behind its real start and the result is moved back.
constexpr float kSweepBackOff = 0.05f;
// The refinement that turns the cast's stopping point into the exact contact.
constexpr int kRefineSteps = 4;
constexpr float kRefineTolerance = 1e-6f;
// Rounding of the refinement that may leave a contact at the very start a hair behind it.
constexpr float kBehindStart = 1e-4f;

// A proxy that owns its vertices, since b2DistanceProxy only points at them.
struct Proxy {
    b2Vec2 points[Shape::kMaxVertices];
    b2DistanceProxy proxy;

    explicit Proxy(const Shape& s, Vec2 shift = {}) {
        for (int i = 0; i < s.count; ++i) points[i] = {s.vertices[i].x + shift.x, s.vertices[i].y + shift.y};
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

Vec2 ToVec(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace

ShapeDistance Distance(const Shape& a, const Shape& b) {
    Proxy pa(a), pb(b);
    b2DistanceOutput out = CoreDistance(pa.proxy, pb.proxy, {0, 0}, true);
    return {out.distance < kTouching ? 0 : out.distance, ToVec(out.pointA), ToVec(out.pointB)};
}

bool Overlaps(const Shape& a, const Shape& b) {
    // Most pairs in a battle are two circles; they need no GJK.
    if (a.kind == Shape::Kind::Circle && b.kind == Shape::Kind::Circle) {
        float reach = a.radius + b.radius + kTouching;
        return (a.vertices[0] - b.vertices[0]).LengthSquared() <= reach * reach;
    }
    return Distance(a, b).distance == 0;
}

Vec2 ClosestPoint(const Shape& shape, Vec2 p) {
    ShapeDistance d = Distance(shape, Shape::Circle(0, p));
    return d.distance == 0 ? p : d.pointA;
}

std::optional<SweepHit> Sweep(const Shape& moving, Vec2 translation, const Shape& target) {
    float length = translation.Length();
    Vec2 direction = translation.Normalized();
    if (Overlaps(moving, target)) {
        return SweepHit{0, ClosestPoint(target, moving.vertices[0]), -direction};
    }
    if (length == 0) return std::nullopt;

    Vec2 backOff = direction * -kSweepBackOff;
    Proxy pa(target), pb(moving, backOff);
    Vec2 path = translation + direction * kSweepBackOff;

    b2ShapeCastInput input;
    input.proxyA = pa.proxy;
    input.proxyB = pb.proxy;
    input.transformA.SetIdentity();
    input.transformB.SetIdentity();
    input.translationB = {path.x, path.y};
    b2ShapeCastOutput cast;
    if (!b2ShapeCast(&cast, &input)) return std::nullopt;

    // Newton steps on the distance between the cores along the path, towards the sum of radii.
    float lambda = cast.lambda;
    float contact = target.radius + moving.radius;
    Vec2 normal = ToVec(cast.normal);
    Vec2 onTarget = ToVec(cast.point);
    for (int step = 0; step < kRefineSteps; ++step) {
        Vec2 at = path * lambda;
        b2DistanceOutput d = CoreDistance(pa.proxy, pb.proxy, {at.x, at.y}, false);
        if (d.distance > 0) {
            normal = (ToVec(d.pointB) - ToVec(d.pointA)) / d.distance;
            onTarget = ToVec(d.pointA) + normal * target.radius;
        }
        float gap = d.distance - contact;
        float rate = path.Dot(normal);
        if (std::abs(gap) < kRefineTolerance || rate > -kRefineTolerance) break;
        lambda = std::clamp(lambda - gap / rate, 0.0f, 1.0f);
    }

    // A contact in the back-off stretch means the target lies behind the real start (the start
    // itself overlaps nothing, and convex shapes touch along one stretch of the path only).
    float travelled = lambda * (length + kSweepBackOff) - kSweepBackOff;
    if (travelled < -kBehindStart) return std::nullopt;
    return SweepHit{std::clamp(travelled / length, 0.0f, 1.0f), onTarget, normal};
}

}  // namespace engine
