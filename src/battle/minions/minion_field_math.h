// The few numbers every minion kind works with: game time, unit directions that stay zero for tiny
// vectors, turns by degrees, a random point in the unit circle, and the living enemy behind a
// collider that a physics query returned or on a node.
#pragma once
#include <cstdint>
#include <limits>

#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "engine/math/vec2.h"
#include "engine/physics/physics_world.h"

namespace engine {
class Node;
}

namespace cb {

class BaseEnemyController;

namespace minion_math {

constexpr float kZeroVectorSqr = 1e-10f;
using ::cb::kDegreesPerRadian;

// Truncation toward zero in which any value the int cannot hold (infinities and NaN included)
// becomes the smallest int, as the skill tables' counts have always been read.
inline int32_t TruncateCount(float v) {
    if (!(v > -2147483904.0f && v < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// The battle's game clock: seconds since launch, never restarted per battle, so near 0 in the first
// seconds after launch.
using ::cb::Now;

// The unit vector, or zero when the length is at most 0.00001.
using ::cb::UnitOrZero;

// Counter-clockwise by degrees.
using ::cb::RotatedDegrees;

// The heading in degrees, counter-clockwise from +x.
using ::cb::AngleDegrees;

// A uniform point inside the unit circle, from the game's random source.
engine::Vec2 RandomInsideUnitCircle();

// The living enemy whose body the collider is (on it or a parent), or none.
BaseEnemyController* LivingEnemyOf(engine::ColliderId id);
// The node's own enemy controller while it lives, or none.
BaseEnemyController* LivingEnemyOn(engine::Node* node);

}  // namespace minion_math

}  // namespace cb
