// A direction on the battle field, as units, minions and their shots aim and move: the unit vector
// along a vector, and zero for one too short to point anywhere (a target standing on the shooter),
// so that no NaN reaches a position.
#pragma once
#include "engine/math/vec2.h"

namespace cb {

inline constexpr float kShortestDirection = 0.00001f;

// The unit vector along v, or zero when its length is at most kShortestDirection.
inline engine::Vec2 UnitOrZero(engine::Vec2 v) {
    const float length = v.Length();
    return length <= kShortestDirection ? engine::Vec2{} : v * (1 / length);
}

}  // namespace cb
