// A smooth path through control points (centripetal Catmull-Rom, open or closed), measured by arc
// length: position and tangent at a distance along it, its length, and the distance along it
// nearest to a point. Built once; each look-up is a binary search and one cubic, so a column of
// many followers can ask every frame.
#pragma once
#include <span>
#include <vector>

#include "engine/math/vec2.h"

namespace engine {

struct SplineSample {
    Vec2 position;
    Vec2 tangent;  // unit length, in the direction of travel
};

class Spline {
public:
    // An empty spline: length 0, every position the origin.
    Spline() = default;
    // Points that repeat their predecessor are dropped, and a closed path needs no copy of its
    // first point at the end. One point makes a path of length 0 standing on it.
    explicit Spline(std::span<const Vec2> points, bool closed = false);

    float Length() const { return length_; }
    // The control points in use, after repeats were dropped.
    std::span<const Vec2> Points() const { return points_; }

    // Distances before the start and past the end stop there on an open path and wrap around a
    // closed one.
    Vec2 PositionAt(float distance) const;
    Vec2 TangentAt(float distance) const;
    SplineSample SampleAt(float distance) const;
    // By the fraction of the length, 0 at the start and 1 at the end.
    Vec2 PositionAtFraction(float t) const { return PositionAt(t * length_); }
    // The distance along the path of its point nearest to p. It walks the whole table, so it is
    // for placing things, not for every follower on every frame.
    float NearestDistance(Vec2 p) const;

private:
    struct Segment {
        Vec2 a, b, c, d;  // p(u) = a + b u + c u^2 + d u^3, u in [0, 1]
        Vec2 At(float u) const { return a + (b + (c + d * u) * u) * u; }
        Vec2 Derivative(float u) const { return b + (c * 2 + d * (3 * u)) * u; }
    };
    // One entry of the arc-length table: the segment and its parameter at a distance.
    struct Mark {
        float distance;
        int segment;
        float u;
    };

    void BuildSegments();
    void BuildTable();
    float Wrap(float distance) const;
    // The segment and parameter at a distance already within [0, length].
    std::pair<int, float> Locate(float distance) const;
    float DistanceOf(int segment, float u) const;

    std::vector<Vec2> points_;
    bool closed_ = false;
    std::vector<Segment> segments_;
    std::vector<Mark> marks_;
    float length_ = 0;
};

}  // namespace engine
