// The hit test of the templer's projectiles, which move far in one step: a target is reached when
// it stands within the radius of where the projectile is now or of the move that brought it there.
#pragma once
#include <algorithm>
#include <limits>

#include "engine/math/vec2.h"

namespace cb {

inline bool MoveReaches(engine::Vec2 from, engine::Vec2 to, engine::Vec2 target, float radius) {
    const float radiusSqr = radius * radius;
    if ((target - to).LengthSquared() <= radiusSqr) return true;
    const engine::Vec2 move = to - from;
    const float lengthSqr = move.LengthSquared();
    if (lengthSqr <= std::numeric_limits<float>::min()) return false;
    const float t = std::clamp((target - from).Dot(move) / lengthSqr, 0.0f, 1.0f);
    return (target - (from + move * t)).LengthSquared() <= radiusSqr;
}

}  // namespace cb
