#include "engine/physics/narrow_phase.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/physics/shape.h"

using engine::Shape;
using engine::Sweep;
using engine::Vec2;

namespace {

constexpr float kExact = 1e-4f;

struct SweepCase {
    const char* name;
    Shape moving;
    Vec2 translation;
    Shape target;
    float fraction;
    Vec2 normal;
    Vec2 point;
};

}  // namespace

TEST(Sweep, FindsTheExactFirstContact) {
    const Shape box = Shape::Box({2, 2}, {5, 0});  // spans x 4..6, y -1..1
    const Shape circle = Shape::Circle(1, {5, 0});
    const SweepCase cases[] = {
        {"ray onto a box face", Shape::Circle(0, {0, 0}), {10, 0}, box, 0.4f, {-1, 0}, {4, 0}},
        {"ray onto a circle", Shape::Circle(0, {0, 0}), {10, 0}, circle, 0.4f, {-1, 0}, {4, 0}},
        {"circle onto a box face", Shape::Circle(0.5f, {0, 0.5f}), {10, 0}, box, 0.35f, {-1, 0}, {4, 0.5f}},
        {"circle onto a circle", Shape::Circle(0.5f, {0, 0}), {10, 0}, circle, 0.35f, {-1, 0}, {4, 0}},
        // Passing the corner (4, 1) at height 1.3: contact where the centre is 0.5 from the corner.
        {"circle past a box corner",
         Shape::Circle(0.5f, {0, 1.3f}),
         {10, 0},
         box,
         0.36f,
         {-0.8f, 0.6f},
         {4, 1}},
        // Box2D's cast keeps a skin of 0.01 around polygons; a start inside that skin still hits.
        {"ray starting just short of a face",
         Shape::Circle(0, {3.995f, 0}),
         {1, 0},
         box,
         0.005f,
         {-1, 0},
         {4, 0}},
    };
    for (const SweepCase& c : cases) {
        auto hit = Sweep(c.moving, c.translation, c.target);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_NEAR(hit->fraction, c.fraction, kExact) << c.name;
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-3f) << c.name;
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-3f) << c.name;
        EXPECT_NEAR(hit->point.x, c.point.x, 1e-3f) << c.name;
        EXPECT_NEAR(hit->point.y, c.point.y, 1e-3f) << c.name;
    }
}

TEST(Sweep, StartInsideHitsAtOnceAgainstTheMotion) {
    const Shape box = Shape::Box({2, 2});
    for (Shape moving : {Shape::Circle(0, {0.5f, 0}), Shape::Circle(0.3f, {1.1f, 0})}) {
        auto hit = Sweep(moving, {0, 4}, box);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->fraction, 0);
        EXPECT_NEAR(hit->normal.y, -1, 1e-6f);
    }
}

TEST(Sweep, MissesWhatLiesBesideBehindOrBeyond) {
    const Shape box = Shape::Box({2, 2}, {5, 0});
    EXPECT_FALSE(Sweep(Shape::Circle(0, {0, 0}), {3, 0}, box)) << "stops short";
    EXPECT_FALSE(Sweep(Shape::Circle(0.5f, {0, 1.6f}), {10, 0}, box)) << "passes above";
    EXPECT_FALSE(Sweep(Shape::Circle(0, {6.02f, 0}), {3, 0}, box)) << "just behind the start";
    EXPECT_FALSE(Sweep(Shape::Circle(0, {0, 0}), {0, 0}, box)) << "does not move";
}

// Casts that only just reach a shape's farthest part, far from its middle: each still hits.
TEST(Sweep, ReachesTheFarthestPartOfEveryShape) {
    const Vec2 apex[] = {{0, 0}, {4, 0.2f}, {0, 0.4f}};
    const struct {
        const char* name;
        Shape moving;
        Vec2 translation;
        Shape target;
    } cases[] = {
        {"a capsule's rounded end",
         Shape::Circle(0, {2.45f, -3}),
         {0, 6},
         Shape::Capsule({0, 0}, {2, 0}, 0.5f)},
        {"a turned box's corner", Shape::Circle(0, {6.4f, -3}), {0, 6}, Shape::Box({2, 2}, {5, 0}, 0.7854f)},
        {"a long triangle's tip", Shape::Circle(0, {3.95f, -3}), {0, 6}, *Shape::Polygon(apex)},
        {"a wide circle's edge", Shape::Circle(1, {0, 2.99f}), {8, 0}, Shape::Circle(1, {4, 1})},
    };
    for (const auto& c : cases) EXPECT_TRUE(Sweep(c.moving, c.translation, c.target)) << c.name;
}

// A circle swept over a circle takes a shortcut past GJK; it must give what GJK gives, to the bit.
// A capsule whose ends meet is the same circle taken the general way.
TEST(Sweep, ACircleOverACircleGivesWhatTheGeneralWayGivesToTheBit) {
    const auto same = [](const std::optional<engine::SweepHit>& a, const std::optional<engine::SweepHit>& b) {
        if (!a || !b) return !a && !b;
        const float x[] = {a->fraction, a->point.x, a->point.y, a->normal.x, a->normal.y};
        const float y[] = {b->fraction, b->point.x, b->point.y, b->normal.x, b->normal.y};
        for (int i = 0; i < 5; ++i)
            if (std::bit_cast<uint32_t>(x[i]) != std::bit_cast<uint32_t>(y[i])) return false;
        return true;
    };
    const auto check = [&](float radius, Vec2 start, Vec2 translation, const Shape& target, int round) {
        const auto shortcut = Sweep(Shape::Circle(radius, start), translation, target);
        const auto general = Sweep(Shape::Capsule(start, start, radius), translation, target);
        EXPECT_TRUE(same(shortcut, general)) << round;
        return shortcut.has_value();
    };
    // A point onto a point, and a point onto a circle straight down a centre line.
    check(0, {0, 0}, {4, 0}, Shape::Circle(0, {3, 0}), -1);
    check(0, {0, 0}, {0, -8}, Shape::Circle(2, {0, -5}), -2);

    std::mt19937 random(19);
    std::uniform_real_distribution<float> unit(-1, 1), size(0.05f, 1.5f), reach(0.5f, 1.5f);
    const float scales[] = {1e-3f, 1, 37.5f, 1e4f};
    int hits = 0;
    for (int round = 0; round < 800; ++round) {
        const float scale = scales[round % 4];
        const float moving = round % 5 == 0 ? 0 : size(random), fixed = size(random);
        const Vec2 start{unit(random) * 4, unit(random) * 4};
        const Vec2 away =
            Vec2{1, 0}.Rotated(unit(random) * 3.1416f) * ((moving + fixed) * 1.2f + 2 * size(random));
        const Vec2 aim = away + Vec2{unit(random), unit(random)} * (moving + fixed);
        hits += check(moving * scale, start * scale, aim * reach(random) * scale,
                      Shape::Circle(fixed * scale, (start + away) * scale), round);
    }
    EXPECT_GT(hits, 200);
}

TEST(ClosestPoint, IsOnTheSurfaceOutsideAndThePointInside) {
    const Shape box = Shape::Box({2, 2}, {}, 0);
    Vec2 outside = engine::ClosestPoint(box, {3, 0.5f});
    EXPECT_NEAR(outside.x, 1, 1e-5f);
    EXPECT_NEAR(outside.y, 0.5f, 1e-5f);
    EXPECT_EQ(engine::ClosestPoint(box, {0.2f, -0.3f}), (Vec2{0.2f, -0.3f}));
    auto d = engine::Distance(Shape::Circle(1, {0, 0}), Shape::Circle(1, {5, 0}));
    EXPECT_NEAR(d.distance, 3, 1e-5f);
    EXPECT_NEAR(d.pointA.x, 1, 1e-5f);
    EXPECT_NEAR(d.pointB.x, 4, 1e-5f);
    EXPECT_EQ(engine::Distance(box, Shape::Circle(1, {1.5f, 0})).distance, 0);
}

TEST(Shape, PolygonIsTheHullOfItsPoints) {
    // Repeated, collinear and inner points all fall away.
    const Vec2 points[] = {{0, 0}, {2, 0}, {2, 0}, {1, 0}, {2, 2}, {0, 2}, {1, 1}, {0, 0}};
    auto square = Shape::Polygon(points);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->count, 4);
    for (int i = 0; i < 4; ++i) {
        Vec2 a = square->vertices[i], b = square->vertices[(i + 1) % 4], c = square->vertices[(i + 2) % 4];
        EXPECT_GT((b - a).Cross(c - b), 0) << "counter-clockwise";
    }
    const Vec2 line[] = {{0, 0}, {1, 1}, {2, 2}};
    EXPECT_FALSE(Shape::Polygon(line));
    std::vector<Vec2> circle;
    for (int i = 0; i < 12; ++i) circle.push_back(Vec2{1, 0}.Rotated(i * 0.5236f));
    EXPECT_FALSE(Shape::Polygon(circle)) << "twelve corners are more than a polygon holds";
}

TEST(Shape, TransformScalesRadiusByTheLargerAxisAndMirrorsSafely) {
    Shape circle = Shape::Circle(1, {1, 0}).Transformed(engine::Affine::Trs({10, 0}, 0, {2, 3}));
    EXPECT_EQ(circle.vertices[0], (Vec2{12, 0}));
    EXPECT_EQ(circle.radius, 3);
    Shape mirrored = Shape::Box({2, 2}).Transformed(engine::Affine::Trs({}, 0, {-1, 1}));
    // A clockwise polygon would break the cast's normals.
    auto hit = Sweep(Shape::Circle(0, {-5, 0}), {10, 0}, mirrored);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->fraction, 0.4f, kExact);
    EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
}

namespace {

// The slow but sure answer: march along the path in small steps, then bisect the first step
// that overlaps. Nullopt when no step overlaps.
std::optional<float> MarchToContact(float radius, Vec2 start, Vec2 translation, const Shape& target) {
    constexpr int kSteps = 4000;
    auto touches = [&](float t) {
        return engine::Overlaps(Shape::Circle(radius, start + translation * t), target);
    };
    for (int i = 0; i <= kSteps; ++i) {
        float hi = float(i) / kSteps;
        if (!touches(hi)) continue;
        float lo = i == 0 ? hi : float(i - 1) / kSteps;
        for (int halving = 0; halving < 30 && lo < hi; ++halving) {
            float mid = 0.5f * (lo + hi);
            (touches(mid) ? hi : lo) = mid;
        }
        return hi;
    }
    return std::nullopt;
}

}  // namespace

// Random targets and casts, grazing ones included.
TEST(Sweep, AgreesWithMarchingOnRandomCasts) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1, 1), size(0.1f, 1.5f), angle(0, 6.2832f);
    int hits = 0;
    for (int round = 0; round < 400; ++round) {
        Vec2 center{unit(random) * 2, unit(random) * 2};
        const Vec2 triangle[] = {center + Vec2{0, size(random)}, center + Vec2{-size(random), -0.5f},
                                 center + Vec2{size(random), -0.5f}};
        Shape target = round % 3 == 0   ? Shape::Circle(size(random), center)
                       : round % 3 == 1 ? Shape::Box({size(random), size(random)}, center, angle(random))
                                        : *Shape::Polygon(triangle);
        Vec2 start = Vec2{5, 0}.Rotated(angle(random));
        Vec2 translation = (center - start + Vec2{unit(random), unit(random)} * 1.5f) * 1.6f;
        float radius = round % 2 ? 0 : size(random) * 0.3f;

        std::optional<float> expected = MarchToContact(radius, start, translation, target);
        auto hit = Sweep(Shape::Circle(radius, start), translation, target);
        if (!expected) {
            // A graze that the march stepped over may still be a hit, but only a shallow one.
            if (hit) {
                Shape there = Shape::Circle(radius, start + translation * hit->fraction);
                EXPECT_LT(engine::Distance(there, target).distance, 1e-3f) << round;
            }
            continue;
        }
        ++hits;
        ASSERT_TRUE(hit) << round;
        EXPECT_NEAR(hit->fraction * translation.Length(), *expected * translation.Length(), 2e-3f) << round;
        EXPECT_NEAR(hit->normal.Length(), 1, 1e-3f) << round;
    }
    EXPECT_GT(hits, 150);
}

namespace {

struct OverlapCase {
    const char* name;
    Shape circle;
    Shape other;
    bool overlaps;
};

}  // namespace

// A circle against a box, polygon or capsule, around the touch: the answer must be the distance's.
TEST(Overlaps, CircleAgainstOtherShapesAnswersAsTheDistanceDoes) {
    const Shape box = Shape::Box({2, 1});
    const Shape turned = Shape::Box({2, 1}, {3, -1}, 0.6f);
    const Vec2 turnedEdge = Vec2{3, -1} + Vec2{0, 0.5f}.Rotated(0.6f);  // the middle of its top
    const Vec2 up = Vec2{0, 1}.Rotated(0.6f);
    const Vec2 triangle[] = {{0, 0}, {4, 0}, {0, 3}};
    const Shape slope = *Shape::Polygon(triangle);  // its long side lies 2.4 from the corner
    const Vec2 outward{0.6f, 0.8f};
    const Shape scaled = Shape::Box({1, 1}).Transformed(engine::Affine::Trs({1000, -500}, 0.3f, {40, 3}));
    const Vec2 scaledTop = Vec2{1000, -500} + Vec2{0, 1.5f}.Rotated(0.3f);
    const Vec2 scaledUp = Vec2{0, 1}.Rotated(0.3f);
    const Shape flat = Shape::Box({1, 1}).Transformed(engine::Affine::Trs({5, 5}, 0.3f, {2, 0}));
    const Shape gone = Shape::Box({1, 1}).Transformed(engine::Affine::Trs({5, 5}, 0, {0, 0}));
    // Scaled to a line: a centre on that line lies on the side of every edge, yet beyond the ends.
    const Vec2 peak[] = {{0, 0}, {4, 0}, {2, 3}};
    const Shape flatTriangle = Shape::Polygon(peak)->Transformed(engine::Affine::Trs({}, 0, {1, 0}));
    const Shape flatDiamond = Shape::Box({1, 1}, {}, 0.7854f).Transformed(engine::Affine::Trs({}, 0, {1, 0}));
    Shape rounded = Shape::Box({2, 1});
    rounded.radius = 0.25f;
    const OverlapCase cases[] = {
        {"touching a side", Shape::Circle(0.5f, {0, 1}), box, true},
        {"just apart from a side", Shape::Circle(0.5f, {0, 1.001f}), box, false},
        {"apart by less than the care taken", Shape::Circle(0.5f, {0, 1.00002f}), box, false},
        {"just into a side", Shape::Circle(0.5f, {0, 0.999f}), box, true},
        {"a point on a corner", Shape::Circle(0, {1, 0.5f}), box, true},
        {"just off a corner, diagonally", Shape::Circle(0.5f, Vec2{1, 0.5f} + Vec2{0.3f, 0.4f} * 1.002f), box,
         false},
        {"just onto a corner, diagonally", Shape::Circle(0.5f, Vec2{1, 0.5f} + Vec2{0.3f, 0.4f} * 0.998f),
         box, true},
        {"centre inside", Shape::Circle(0.01f, {0.9f, -0.4f}), box, true},
        {"centre inside a box wound the other way", Shape::Circle(0.01f, {0.2f, 0.1f}), Shape::Box({-2, 1}),
         true},
        {"apart from a box wound the other way", Shape::Circle(0.1f, {0, 0.7f}), Shape::Box({-2, 1}), false},
        {"just off a turned box", Shape::Circle(0.25f, turnedEdge + up * 0.252f), turned, false},
        {"just into a turned box", Shape::Circle(0.25f, turnedEdge + up * 0.248f), turned, true},
        {"just off a slope", Shape::Circle(0.1f, Vec2{4, 0} * 0.5f + Vec2{0, 3} * 0.5f + outward * 0.101f),
         slope, false},
        {"just onto a slope", Shape::Circle(0.1f, Vec2{4, 0} * 0.5f + Vec2{0, 3} * 0.5f + outward * 0.099f),
         slope, true},
        {"beside a slope, inside its box", Shape::Circle(0.2f, {3, 2}), slope, false},
        {"off, scaled and turned", Shape::Circle(1, scaledTop + scaledUp * 1.5f), scaled, false},
        {"into, scaled and turned", Shape::Circle(1, scaledTop + scaledUp * 0.5f), scaled, true},
        {"beside a box scaled flat", Shape::Circle(0.5f, Vec2{5, 5} + Vec2{0, 1}.Rotated(0.3f)), flat, false},
        {"on a box scaled flat", Shape::Circle(0.5f, Vec2{5, 5} + Vec2{0, 0.4f}.Rotated(0.3f)), flat, true},
        {"away from a box scaled to nothing", Shape::Circle(0.5f, {5, 6}), gone, false},
        {"on the line of a triangle scaled flat, past its end", Shape::Circle(0.5f, {8, 0}), flatTriangle,
         false},
        {"on the line of a diamond scaled flat, past its end", Shape::Circle(0.1f, {-3, 0}), flatDiamond,
         false},
        {"on a triangle scaled flat", Shape::Circle(0.5f, {4.3f, 0}), flatTriangle, true},
        {"a rounded box's skin counts", Shape::Circle(0.5f, {0, 1.2f}), rounded, true},
        {"just off a rounded box's skin", Shape::Circle(0.5f, {0, 1.252f}), rounded, false},
        {"just off a rounded box's corner", Shape::Circle(0.5f, Vec2{1, 0.5f} + Vec2{0.3f, 0.4f} * 1.503f),
         rounded, false},
        {"the capsule's rounding counts", Shape::Circle(0.2f, {1, 0.45f}),
         Shape::Capsule({0, 0}, {2, 0}, 0.3f), true},
        {"just off a capsule", Shape::Circle(0.2f, {1, 0.502f}), Shape::Capsule({0, 0}, {2, 0}, 0.3f), false},
        {"just off a capsule's end", Shape::Circle(0.2f, {2.502f, 0}), Shape::Capsule({0, 0}, {2, 0}, 0.3f),
         false},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::Overlaps(c.circle, c.other), c.overlaps);
        EXPECT_EQ(engine::Overlaps(c.other, c.circle), c.overlaps);
        EXPECT_EQ(engine::Distance(c.circle, c.other).distance == 0, c.overlaps);
    }
}

// A polygon turned and then scaled flat lies on a line only to within rounding: a circle on that
// line, well past the polygon's ends, is apart whatever signs the rounding gives its edges.
TEST(Overlaps, CircleOnTheLineOfATurnedFlatPolygonIsApart) {
    const Vec2 corners[] = {{-1, -1}, {2, -0.5f}, {1.5f, 1}, {-0.5f, 1.5f}, {0, 0.2f}};
    const Shape polygon = *Shape::Polygon(corners);
    for (int i = 0; i < 200; ++i) {
        const float turn = 0.031f * static_cast<float>(i);
        const Shape flat = polygon.Transformed(engine::Affine::Trs({3, -2}, turn, {1, 0}));
        const Shape circle = Shape::Circle(0.2f, Vec2{3, -2} + Vec2{7, 0}.Rotated(turn));
        SCOPED_TRACE(i);
        ASSERT_NE(engine::Distance(circle, flat).distance, 0);
        EXPECT_FALSE(engine::Overlaps(circle, flat));
        EXPECT_FALSE(engine::Overlaps(flat, circle));
    }
}

// Past the sharp corner of a needle a centre lies so near both long edges' lines that rounding can
// tell it inside them: a circle there, a ten-thousandth short of the corner, is apart.
TEST(Overlaps, CirclePastANeedlesPointIsApart) {
    const Vec2 corners[] = {{-10, -0.0015f}, {-10, 0.0015f}, {10, 0}};
    const Shape needle = *Shape::Polygon(corners);
    for (const float radius : {0.001f, 0.002f, 0.004f, 0.008f}) {
        for (int i = 0; i < 1000; ++i) {
            const float turn = 0.0063f * static_cast<float>(i);
            const Shape turned = needle.Transformed(engine::Affine::Trs({}, turn, {1, 1}));
            const Shape circle = Shape::Circle(radius, Vec2{10 + radius + 1e-4f, 0}.Rotated(turn));
            SCOPED_TRACE(testing::Message() << radius << " " << i);
            ASSERT_NE(engine::Distance(circle, turned).distance, 0);
            EXPECT_FALSE(engine::Overlaps(circle, turned));
            EXPECT_FALSE(engine::Overlaps(turned, circle));
        }
    }
}

// Circles placed at random gaps about the touch of random boxes, polygons and capsules: the
// answer is always the distance's, whatever decides it.
TEST(Overlaps, CircleAgainstOtherShapesAgreesWithTheDistanceAtRandom) {
    std::mt19937 random(29);
    std::uniform_real_distribution<float> unit(-1, 1), size(0.05f, 3), angle(0, 6.2832f), gap(-6, -1);
    int apart = 0, overlapping = 0;
    for (int round = 0; round < 4000; ++round) {
        // Far from the origin too, where the rounding is a good deal more than a fixed care.
        const float reach = round % 4 == 0 ? 2000.0f : round % 4 == 2 ? 200000.0f : 20.0f;
        const Vec2 center = Vec2{unit(random), unit(random)} * reach;
        const Vec2 corners[] = {center + Vec2{size(random), 0}.Rotated(angle(random)),
                                center + Vec2{size(random), 0}.Rotated(angle(random)),
                                center + Vec2{size(random), 0}.Rotated(angle(random)),
                                center + Vec2{size(random), 0}.Rotated(angle(random))};
        std::optional<Shape> polygon = Shape::Polygon(corners);
        Shape other = round % 3 == 0 ? Shape::Box({size(random), size(random)}, center, angle(random))
                      : round % 3 == 1 && polygon
                          ? *polygon
                          : Shape::Capsule(corners[0], corners[1], size(random) * 0.2f);
        // Aim at a random point of the shape's surface, then step off or into it by 10^-6 to 10^-1.
        const float radius = round % 5 == 0 ? 0 : size(random) * 0.5f;
        const Vec2 toward = Vec2{1, 0}.Rotated(angle(random));
        const Vec2 surface = engine::ClosestPoint(other, center + toward * 100);
        const float step = std::pow(10.0f, gap(random)) * (round % 2 ? 1 : -1);
        const Shape circle = Shape::Circle(radius, surface + toward * (radius + step));
        const bool expected = engine::Distance(circle, other).distance == 0;
        EXPECT_EQ(engine::Overlaps(circle, other), expected) << round;
        EXPECT_EQ(engine::Overlaps(other, circle), expected) << round;
        (expected ? overlapping : apart)++;
    }
    EXPECT_GT(apart, 1000);
    EXPECT_GT(overlapping, 1000);
}

// Polygons of every corner count, some the battle's wedge turned and scaled flat as its fields
// are, with circles inside them and at random gaps about the touch of each edge (so beyond the
// fifth to eighth edges too): the answer is always the distance's.
TEST(Overlaps, CirclesAgainstPolygonsOfEveryCornerCountAgreeWithTheDistance) {
    std::mt19937 random(31);
    std::uniform_real_distribution<float> unit(0, 1), angle(0, 6.2832f), gap(-6, -1);
    const Vec2 wedge[] = {{0, -2}, {10, -6}, {10, 6}, {0, 2}};
    int apart = 0, overlapping = 0;
    for (int corners = 3; corners <= Shape::kMaxVertices; ++corners) {
        for (int round = 0; round < 600; ++round) {
            // Corners at rising angles about a centre, each at its own distance: convex by its hull.
            std::vector<Vec2> points;
            const Vec2 center{unit(random) * 40 - 20, unit(random) * 40 - 20};
            float at = angle(random);
            for (int i = 0; i < corners; ++i, at += 6.2832f / static_cast<float>(corners))
                points.push_back(center + Vec2{1 + unit(random) * 0.2f, 0}.Rotated(at) * 3);
            std::optional<Shape> polygon =
                round % 4 == 0
                    ? Shape::Polygon(wedge)->Transformed(engine::Affine::Trs(center, at, {0.9f, 0.2f}))
                    : Shape::Polygon(points);
            ASSERT_TRUE(polygon);
            const float radius = round % 7 == 0 ? 0 : unit(random) * 0.5f;
            // Toward a corner's neighbourhood, so that every edge is met in turn.
            const Vec2 target = polygon->vertices[round % polygon->count];
            const Vec2 toward = (target - center).Normalized().Rotated(unit(random) * 0.8f - 0.4f);
            const Vec2 surface = engine::ClosestPoint(*polygon, center + toward * 100);
            const float step =
                round % 5 == 4 ? -(radius + 1) : std::pow(10.0f, gap(random)) * (round % 2 ? 1 : -1);
            const Shape circle = Shape::Circle(radius, surface + toward * (radius + step));
            const bool expected = engine::Distance(circle, *polygon).distance == 0;
            SCOPED_TRACE(testing::Message() << corners << " corners, round " << round);
            EXPECT_EQ(engine::Overlaps(circle, *polygon), expected);
            EXPECT_EQ(engine::Overlaps(*polygon, circle), expected);
            (expected ? overlapping : apart)++;
        }
    }
    EXPECT_GT(apart, 1000);
    EXPECT_GT(overlapping, 1000);
}

// Four circles at once must settle only what one at a time settles, and as it does: over wedges
// turned and scaled flat as the fans are, polygons of every corner count and shapes flat enough to
// have no inside, circles inside, well outside, about the touch and on every edge's line (inside
// and out, where the care taken decides), near the origin and far from it.
TEST(Overlaps, FourCirclesAtOnceSettleWhatOneAtATimeSettles) {
    std::mt19937 random(37);
    std::uniform_real_distribution<float> unit(0, 1), angle(0, 6.2832f), gap(-6, 0);
    const Vec2 wedge[] = {{0, -2}, {10, -6}, {10, 6}, {0, 2}};
    int settled = 0, clearOfLines = 0, onLines = 0, onLinesLeft = 0;
    for (int round = 0; round < 3000; ++round) {
        const float far = round % 5 == 0 ? 3000.0f : 20.0f;
        const Vec2 center{(unit(random) * 2 - 1) * far, (unit(random) * 2 - 1) * far};
        const int corners = 3 + round % (Shape::kMaxVertices - 2);
        std::vector<Vec2> points;
        float at = angle(random);
        for (int i = 0; i < corners; ++i, at += 6.2832f / static_cast<float>(corners))
            points.push_back(center + Vec2{1 + unit(random) * 0.2f, 0}.Rotated(at) * 3);
        const Vec2 flatScale{1, round % 13 == 0 ? 1e-6f : 1};
        const Shape polygon =
            round % 3 == 0 ? Shape::Polygon(wedge)->Transformed(engine::Affine::Trs(center, at, {0.9f, 0.2f}))
                           : Shape::Polygon(points)->Transformed(engine::Affine::Trs({}, 0, flatScale));
        const engine::CircleTarget target(polygon);
        ASSERT_TRUE(target.fourAtOnce);
        std::array<Vec2, 4> centers;
        std::array<float, 4> radii;
        std::array<int, 4> kind{};
        for (int k = 0; k < 4; ++k) {
            radii[k] = (round + k) % 7 == 0 ? 0 : unit(random) * 0.5f;
            const int edge = static_cast<int>(unit(random) * polygon.count) % polygon.count;
            const Vec2 from = polygon.vertices[edge], to = polygon.vertices[(edge + 1) % polygon.count];
            const Vec2 outward = Vec2{(to - from).y, -(to - from).x}.Normalized();
            const Vec2 onEdge = from + (to - from) * (unit(random) * 1.4f - 0.2f);
            kind[k] = (round + k) % 4;
            switch (kind[k]) {
                case 0:  // inside, by up to the whole shape
                    centers[k] =
                        Vec2::Lerp(onEdge, polygon.vertices[(edge + 2) % polygon.count], unit(random));
                    break;
                case 1:  // on the edge's line, off by next to nothing either way
                    centers[k] = onEdge + outward * (std::pow(10.0f, gap(random) - 3) * (k % 2 ? 1 : -1));
                    break;
                case 2:  // about the touch
                    centers[k] =
                        onEdge + outward * (radii[k] + std::pow(10.0f, gap(random)) * (k % 2 ? 1 : -1));
                    break;
                default:  // well out, or well in
                    centers[k] = onEdge + outward * ((unit(random) * 2 - 1) * 8);
            }
        }
        const engine::FourVerdicts four = engine::FourCirclesIfClear(target, centers, radii);
        for (int k = 0; k < 4; ++k) {
            const std::optional<bool> one = engine::CircleOverlapIfClear(target, centers[k], radii[k]);
            const bool clear = (four.clear >> k & 1u) != 0;
            SCOPED_TRACE(testing::Message() << "round " << round << ", circle " << k);
            if (clear) {
                ASSERT_TRUE(one.has_value());
                EXPECT_EQ(*one, (four.overlapping >> k & 1u) != 0);
            }
            EXPECT_EQ(four.overlapping >> k & 1u, clear ? four.overlapping >> k & 1u : 0u);
            if (kind[k] == 0 || kind[k] == 3) settled += clear, ++clearOfLines;
            if (kind[k] == 1) onLinesLeft += !clear, ++onLines;
        }
    }
    // What lies inside or well away is mostly settled four at once, not left to the longer way;
    // most of what lies on a line is not.
    EXPECT_GT(settled, clearOfLines * 2 / 3);
    EXPECT_GT(onLinesLeft, onLines / 2);
}
