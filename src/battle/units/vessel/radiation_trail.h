// One point of a vessel's radiation trail: where it was laid, when, and how long it harms.
#pragma once
#include "engine/app/time.h"
#include "engine/math/vec2.h"

namespace cb {

struct RadiationTrailPoint {
    engine::Vec2 position;
    float createTime = 0;
    float duration = 0;

    RadiationTrailPoint(engine::Vec2 at, float seconds)
        : position(at), createTime(static_cast<float>(engine::Time::GameTime())), duration(seconds) {}
    bool IsExpired() const { return duration < static_cast<float>(engine::Time::GameTime()) - createTime; }
};

}  // namespace cb
