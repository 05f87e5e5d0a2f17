/*
 * Checks a curve through given 2D points that is addressed by the distance travelled along it:
 * position and unit tangent are asked for at a distance, and the nearest-point search gives a
 * distance back. The tests build small paths, such as a straight line, an even ring or the uneven
 * winding one, and compare the answers within tolerances. Open paths must stop at their ends,
 * closed ones wrap round, and repeated or too few points must still give finite answers.
 */
#include "engine/spline/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using engine::Spline;
using engine::Vec2;

namespace {

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// The last point stops one step short of the first: Ring(8, 5) ends at 315 degrees. Closing the
// gap is left to the spline's closed flag.
std::vector<Vec2> Ring(int count, float radius) {
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i)
        points.push_back(Vec2{radius, 0}.Rotated(2 * std::numbers::pi_v<float> * i / count));
    return points;
}

// A winding path with uneven spacing, like a snake's.
const std::vector<Vec2> kWinding = {{0, 10}, {2, 9}, {2.2f, 6}, {-2, 5}, {-2.1f, 4.5f}, {0, 1}, {1.5f, 0}};

}  // namespace

TEST(Spline, MeasuresByArcLength) {
    const Vec2 line[] = {{0, 0}, {1, 0}, {4, 0}, {10, 0}};
    Spline straight(line);
    EXPECT_NEAR(straight.Length(), 10, 1e-3f);
    // The points are 1, 3 and 6 apart, so 3.3 lies 2.3 into the middle segment; stepping evenly
    // from point to point would miss it.
    ExpectNear(straight.PositionAt(3.3f), {3.3f, 0}, 1e-3f);
    ExpectNear(straight.TangentAt(7), {1, 0}, 1e-5f);

    Spline ring(Ring(12, 10), true);
    EXPECT_NEAR(ring.Length(), 2 * std::numbers::pi_v<float> * 10, 0.1f);  // a cubic is no true arc
    for (float d = 0; d < ring.Length(); d += 3.7f) EXPECT_NEAR(ring.PositionAt(d).Length(), 10, 0.02f) << d;

    // Equal steps along a winding path cover equal chords, however the points were spaced.
    Spline winding(kWinding);
    float step = winding.Length() / 200;
    for (int i = 0; i < 200; ++i) {
        // A chord is a little shorter than its arc where the path bends, which the 2% allows for.
        float chord = Vec2::Distance(winding.PositionAt(i * step), winding.PositionAt((i + 1) * step));
        EXPECT_NEAR(chord, step, step * 0.02f) << i;
    }
}

TEST(Spline, PassesThroughItsPointsAndFindsTheNearest) {
    Spline winding(kWinding);
    for (Vec2 p : kWinding) ExpectNear(winding.PositionAt(winding.NearestDistance(p)), p, 1e-3f);
    // A point off to the side of the path maps to the foot of its perpendicular.
    for (float d : {0.5f, 4.0f, 9.3f, 14.0f}) {
        auto at = winding.SampleAt(d);
        // The offset has to stay small: further out, another part of the path could be nearer than
        // the one at d.
        Vec2 aside = at.position + at.tangent.Perpendicular() * 0.2f;
        EXPECT_NEAR(winding.NearestDistance(aside), d, 2e-3f) << d;
    }
    // Both points lie beyond an open end, so the answers are the ends themselves: 0 and the full
    // length.
    EXPECT_EQ(winding.NearestDistance({0, 30}), 0);
    EXPECT_NEAR(winding.NearestDistance({5, -5}), winding.Length(), 1e-4f);
}

TEST(Spline, StopsAtOpenEndsAndWrapsClosedOnes) {
    Spline winding(kWinding);
    float length = winding.Length();
    for (float before : {-0.001f, -50.0f}) ExpectNear(winding.PositionAt(before), kWinding.front(), 1e-5f);
    for (float past : {length, length + 0.001f, length + 50})
        ExpectNear(winding.PositionAt(past), kWinding.back(), 1e-4f);
    ExpectNear(winding.TangentAt(-1), winding.TangentAt(0), 1e-6f);
    ExpectNear(winding.TangentAt(length + 1), winding.TangentAt(length), 1e-6f);
    ExpectNear(winding.PositionAtFraction(1), kWinding.back(), 1e-4f);

    Spline ring(Ring(8, 5), true);
    float around = ring.Length();
    ExpectNear(ring.PositionAt(around + 1.5f), ring.PositionAt(1.5f), 1e-3f);
    ExpectNear(ring.PositionAt(-1.5f), ring.PositionAt(around - 1.5f), 1e-3f);
    ExpectNear(ring.PositionAt(around), ring.PositionAt(0), 1e-3f);
    ExpectNear(ring.TangentAt(around - 1e-4f), ring.TangentAt(0), 1e-3f, "smooth where it closes");
}

TEST(Spline, RepeatedAndTooFewPointsStayFinite) {
    std::vector<Vec2> repeated;
    // Seven points become 21, each three times in a row. The repeats must go, since a segment of
    // no length has no direction to give a tangent.
    for (Vec2 p : kWinding) repeated.insert(repeated.end(), {p, p, p});
    Spline twice(repeated), once(kWinding);
    EXPECT_EQ(twice.Points().size(), kWinding.size());
    EXPECT_FLOAT_EQ(twice.Length(), once.Length());
    for (float d = 0; d <= twice.Length(); d += 0.25f) {
        auto s = twice.SampleAt(d);
        EXPECT_TRUE(std::isfinite(s.position.x) && std::isfinite(s.tangent.x)) << d;
        EXPECT_NEAR(s.tangent.Length(), 1, 1e-4f) << d;
    }
    // A closed path given with its first point again at the end closes just the same.
    std::vector<Vec2> ring = Ring(6, 3);
    std::vector<Vec2> ringAgain = ring;
    ringAgain.push_back(ring.front());
    EXPECT_FLOAT_EQ(Spline(ringAgain, true).Length(), Spline(ring, true).Length());

    const Vec2 one[] = {{3, 4}, {3, 4}};
    Spline dot(one);
    EXPECT_EQ(dot.Length(), 0);
    EXPECT_EQ(dot.PositionAt(12), (Vec2{3, 4}));
    EXPECT_EQ(dot.NearestDistance({0, 0}), 0);
    EXPECT_EQ(Spline().PositionAt(1), (Vec2{}));
    // NaN fails every ordered comparison, so a plain clamp can let it through; it has to land on
    // the first point.
    EXPECT_EQ(once.PositionAt(std::nanf("")), kWinding.front());
}
