// The unit direction the Archon's lasers aim by, zero for a vector no longer than the field's
// shortest direction. It divides by the length: the field's shared helper multiplies by its
// inverse, which rounds differently and would move where the lasers hit, so callers name this one.
#pragma once
#include "battle/flow/field/direction.h"
#include "engine/math/vec2.h"

namespace cb::archon {

inline engine::Vec2 UnitOrZero(engine::Vec2 v) {
    const float length = v.Length();
    return length > kShortestDirection ? v / length : engine::Vec2{};
}

}  // namespace cb::archon
