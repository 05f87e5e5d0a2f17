// The length below which the Archon's lasers take a vector for no direction, and the unit
// direction they aim by. It divides by the length: the field's shared helper multiplies by its
// inverse, which rounds differently and would move where the lasers hit.
#pragma once
#include "engine/math/vec2.h"

namespace cb::archon {

inline constexpr float kTiny = 0.00001f;

inline engine::Vec2 UnitOrZero(engine::Vec2 v) {
    const float length = v.Length();
    return length > kTiny ? v / length : engine::Vec2{};
}

}  // namespace cb::archon
