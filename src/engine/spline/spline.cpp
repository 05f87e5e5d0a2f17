#include "engine/spline/spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Points closer than this to their predecessor repeat it.
constexpr float kRepeat = 1e-5f;
// Arc-length table entries per segment. Within an entry the parameter is taken as linear in the
// distance, which for the gentle curves of a path is far below a pixel.
constexpr int kMarksPerSegment = 32;
// Centripetal parametrisation: no cusps or loops inside a segment, even with uneven spacing.
constexpr float kAlpha = 0.5f;
// Refinement of the nearest point after the table's coarse answer.
constexpr int kNearestSteps = 6;

float KnotGap(Vec2 a, Vec2 b) { return std::pow(std::max((b - a).Length(), kRepeat), kAlpha); }

}  // namespace

Spline::Spline(std::span<const Vec2> points, bool closed) : closed_(closed) {
    for (Vec2 p : points)
        if (points_.empty() || (p - points_.back()).Length() > kRepeat) points_.push_back(p);
    if (closed_ && points_.size() > 1 && (points_.back() - points_.front()).Length() <= kRepeat)
        points_.pop_back();
    if (points_.size() < 3) closed_ = false;  // two points close on themselves in a line
    BuildSegments();
    BuildTable();
}

void Spline::BuildSegments() {
    int n = static_cast<int>(points_.size());
    int count = closed_ ? n : n - 1;
    // Beyond an open end, mirror the neighbour so that the path leaves straight.
    auto point = [&](int i) {
        if (closed_) return points_[((i % n) + n) % n];
        if (i < 0) return points_[0] * 2 - points_[1];
        if (i >= n) return points_[n - 1] * 2 - points_[n - 2];
        return points_[i];
    };
    for (int i = 0; i < count; ++i) {
        Vec2 p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
        float t01 = KnotGap(p0, p1), t12 = KnotGap(p1, p2), t23 = KnotGap(p2, p3);
        // Tangents of the non-uniform Catmull-Rom, scaled to the segment's unit parameter.
        Vec2 m1 = ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12) * t12;
        Vec2 m2 = ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23) * t12;
        segments_.push_back({p1, m1, (p2 - p1) * 3 - m1 * 2 - m2, (p1 - p2) * 2 + m1 + m2});
    }
}

void Spline::BuildTable() {
    marks_.clear();
    length_ = 0;
    for (int s = 0; s < static_cast<int>(segments_.size()); ++s) {
        Vec2 previous = segments_[s].At(0);
        if (s == 0) marks_.push_back({0, 0, 0});
        for (int k = 1; k <= kMarksPerSegment; ++k) {
            float u = float(k) / kMarksPerSegment;
            Vec2 p = segments_[s].At(u);
            length_ += (p - previous).Length();
            previous = p;
            marks_.push_back({length_, s, u});
        }
    }
}

float Spline::Wrap(float distance) const {
    if (!(distance == distance)) return 0;  // NaN
    if (!closed_) return std::clamp(distance, 0.0f, length_);
    float wrapped = std::fmod(distance, length_);
    return wrapped < 0 ? wrapped + length_ : wrapped;
}

std::pair<int, float> Spline::Locate(float distance) const {
    auto after = std::upper_bound(marks_.begin(), marks_.end(), distance,
                                  [](float d, const Mark& m) { return d < m.distance; });
    if (after == marks_.end()) return {marks_.back().segment, marks_.back().u};
    const Mark& hi = *after;
    const Mark& lo = *(after - 1);
    // The first mark of a segment carries the previous segment's end: its start is u = 0.
    float loU = lo.segment == hi.segment ? lo.u : 0;
    float span = hi.distance - lo.distance;
    float f = span > 0 ? (distance - lo.distance) / span : 0;
    return {hi.segment, loU + (hi.u - loU) * f};
}

float Spline::DistanceOf(int segment, float u) const {
    // Inverse of Locate over the table entry that holds u.
    int k = std::min(static_cast<int>(u * kMarksPerSegment), kMarksPerSegment - 1);
    const Mark& lo = marks_[segment * kMarksPerSegment + k];
    const Mark& hi = marks_[segment * kMarksPerSegment + k + 1];
    float loU = float(k) / kMarksPerSegment;
    return lo.distance + (hi.distance - lo.distance) * (u - loU) * kMarksPerSegment;
}

Vec2 Spline::PositionAt(float distance) const {
    if (segments_.empty()) return points_.empty() ? Vec2{} : points_.front();
    auto [segment, u] = Locate(Wrap(distance));
    return segments_[segment].At(u);
}

Vec2 Spline::TangentAt(float distance) const { return SampleAt(distance).tangent; }

SplineSample Spline::SampleAt(float distance) const {
    if (segments_.empty()) return {PositionAt(0), {1, 0}};
    auto [segment, u] = Locate(Wrap(distance));
    const Segment& s = segments_[segment];
    Vec2 tangent = s.Derivative(u).Normalized();
    if (tangent == Vec2{})
        tangent = (s.At(std::min(u + 0.01f, 1.0f)) - s.At(std::max(u - 0.01f, 0.0f))).Normalized();
    return {s.At(u), tangent};
}

float Spline::NearestDistance(Vec2 p) const {
    if (segments_.empty()) return 0;
    // The nearest chord of the table first (chord i ends at mark i), then Newton steps on the
    // cubic near that chord.
    int best = 0;
    float bestGap = std::numeric_limits<float>::infinity();
    float bestT = 0;
    for (size_t i = 1; i < marks_.size(); ++i) {
        int segment = marks_[i].segment;
        float loU = marks_[i].u - 1.0f / kMarksPerSegment;
        Vec2 a = segments_[segment].At(loU), b = segments_[segment].At(marks_[i].u);
        Vec2 ab = b - a;
        float t = ab.LengthSquared() > 0 ? std::clamp((p - a).Dot(ab) / ab.LengthSquared(), 0.0f, 1.0f) : 0;
        float gap = (a + ab * t - p).LengthSquared();
        if (gap < bestGap) {
            bestGap = gap;
            best = static_cast<int>(i);
            bestT = t;
        }
    }
    int segment = marks_[best].segment;
    float step = 1.0f / kMarksPerSegment;
    float u = marks_[best].u - step + bestT * step;
    const Segment& s = segments_[segment];
    for (int k = 0; k < kNearestSteps; ++k) {
        Vec2 off = s.At(u) - p;
        Vec2 d1 = s.Derivative(u);
        Vec2 d2 = s.c * 2 + s.d * (6 * u);
        float slope = off.Dot(d1);
        float curve = d1.Dot(d1) + off.Dot(d2);
        if (curve <= 0) break;
        u = std::clamp(u - slope / curve, marks_[best].u - 2 * step, marks_[best].u + step);
        u = std::clamp(u, 0.0f, 1.0f);
    }
    return DistanceOf(segment, u);
}

}  // namespace engine
