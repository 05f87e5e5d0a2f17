// One point of a vessel's radiation trail: where it was laid, when, and how long it harms.
#pragma once
#include "battle/flow/field/game_clock.h"
#include "engine/math/vec2.h"

namespace cb {

struct RadiationTrailPoint {
    engine::Vec2 position;
    float createTime = 0;
    float duration = 0;

    RadiationTrailPoint(engine::Vec2 at, float seconds)
        : position(at), createTime(Now()), duration(seconds) {}
    bool IsExpired() const { return duration < Now() - createTime; }
};

}  // namespace cb
