// A physics step finds a shot in an enemy's projectile-detection area only where the shot stands at
// that step, and a shot moves once a frame. A fast shot (a high game speed, a slow frame) may fly from
// outside the area to the enemy's body in one frame, and its swept hit (or its contact on the next
// step) would land before any step saw it in the area. Before it hits, the shot asks where a step
// could have found it on the way.
#pragma once
#include "engine/math/vec2.h"

namespace cb {

// The places along one frame's flight from `from` to `to` where a step could have found a shot inside
// a circle around `centre` (`reach`: the area's radius and the shot's together), before the flight
// comes within `hitReach` of `target`, where the sweep hits: where it enters the circle (`from` when
// it starts inside) and the last place before the hit. Seen from the centre, a straight flight turns
// less than a quarter turn between entering the circle and coming nearest, so a shot that is within
// the skill's wedge below the enemy (a quarter turn wide) anywhere on that way is within it at one
// of the two places.
struct AreaCrossing {
    engine::Vec2 points[2];
    int count = 0;
};

AreaCrossing CrossingBeforeHit(engine::Vec2 from, engine::Vec2 to, engine::Vec2 centre, float reach,
                               engine::Vec2 target, float hitReach);

}  // namespace cb
