// A direction on the battle field, as units, minions and their shots aim and move: the unit vector
// along a vector, and zero for one too short to point anywhere (a target standing on the shooter),
// so that no NaN reaches a position; a direction turned by degrees, as the tables give angles; a
// vector's heading in degrees; and a random point of the unit disc, for scattered offsets and
// headings.
#pragma once
#include <cmath>
#include <numbers>

#include "engine/app/random.h"
#include "engine/math/angles.h"
#include "engine/math/vec2.h"

namespace cb {

inline constexpr float kShortestDirection = 0.00001f;
using engine::kDegreesPerRadian;
using engine::kRadiansPerDegree;

// The unit vector along v, or zero when its length is at most kShortestDirection.
inline engine::Vec2 UnitOrZero(engine::Vec2 v) {
    const float length = v.Length();
    return length <= kShortestDirection ? engine::Vec2{} : v * (1 / length);
}

// Counter-clockwise by degrees.
inline engine::Vec2 RotatedDegrees(engine::Vec2 v, float degrees) {
    return v.Rotated(degrees / kDegreesPerRadian);
}

// The heading of v in degrees, counter-clockwise from +x, from -180 to 180.
inline float AngleDegrees(engine::Vec2 v) { return std::atan2(v.y, v.x) * kDegreesPerRadian; }
// The same heading as the units' looks turn by it (engine::DegreesOf, rounded a little otherwise).
inline float LookDegrees(engine::Vec2 v) { return engine::DegreesOf(std::atan2(v.y, v.x)); }

// Uniform over the disc, from the game's random source: two draws, the angle first.
inline engine::Vec2 InsideUnitCircle() {
    engine::Random& random = engine::Random::Global();
    const float angle = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
    const float radius = std::sqrt(random.Range(0.0f, 1.0f));
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace cb
