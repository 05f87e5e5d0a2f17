// A direction on the battle field, as units, minions and their shots aim and move: the unit vector
// along a vector, and zero for one too short to point anywhere (a target standing on the shooter),
// so that no NaN reaches a position; and a direction turned by degrees, as the tables give angles.
#pragma once
#include <numbers>

#include "engine/math/vec2.h"

namespace cb {

inline constexpr float kShortestDirection = 0.00001f;
inline constexpr float kDegreesPerRadian = 180 / std::numbers::pi_v<float>;

// The unit vector along v, or zero when its length is at most kShortestDirection.
inline engine::Vec2 UnitOrZero(engine::Vec2 v) {
    const float length = v.Length();
    return length <= kShortestDirection ? engine::Vec2{} : v * (1 / length);
}

// Counter-clockwise by degrees.
inline engine::Vec2 RotatedDegrees(engine::Vec2 v, float degrees) {
    return v.Rotated(degrees / kDegreesPerRadian);
}

}  // namespace cb
