// A distance test without the root: the largest squared length whose root stays within a distance.
// `sqrt(s) <= d` holds exactly when `s <= SquaredReach(d)`, for every float s, so a walk that tests
// many places against one distance compares their squares alone and answers as the root would.
// (The square of d, rounded, is not that bound: the root of the next float above it can still round
// down to d.)
#pragma once
#include <cmath>
#include <limits>

namespace engine {

inline float SquaredReach(float distance) {
    // Below zero, or not a number, no length is within: no square is at most -1.
    if (!(distance >= 0)) return -1;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    if (distance == kInfinity) return kInfinity;
    // The root is correctly rounded and never falls as its argument grows, so the squares within
    // the distance run from zero to one bound; it lies a step or two from the rounded square.
    float bound = distance * distance;
    while (bound > 0 && std::sqrt(bound) > distance) bound = std::nextafter(bound, 0.0f);
    for (float next = std::nextafter(bound, kInfinity); next < kInfinity && std::sqrt(next) <= distance;
         next = std::nextafter(bound, kInfinity))
        bound = next;
    return bound;
}

}  // namespace engine
