// A physics step finds a shot in an enemy's projectile-detection area only where the shot stands at
// that step, and a shot moves once a frame. A fast shot (a high game speed, a slow frame) may fly from
// outside the area to the enemy's body in one frame, and its swept hit would land before any step saw
// it in the area. The shot's sweep asks first where a step could have found it on the way.
#pragma once
#include "engine/math/vec2.h"

namespace cb {

// The places along one frame's flight from `from` to `to` where a step could have found a shot inside
// a circle around `centre` (`reach`: the area's radius and the shot's together), before the flight
// comes within `hitReach` of `target`, where the sweep hits: where it enters the circle (`from` when
// it starts inside) and the last place before the hit. Between these two a shot passes no direction
// that is nearer straight down from the centre than the nearer of the two, so a check of the angle
// at both is a check along the whole way.
struct AreaCrossing {
    engine::Vec2 points[2];
    int count = 0;
};

AreaCrossing CrossingBeforeHit(engine::Vec2 from, engine::Vec2 to, engine::Vec2 centre, float reach,
                               engine::Vec2 target, float hitReach);

}  // namespace cb
