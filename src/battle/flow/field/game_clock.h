// The game clock as the battle code reads it: seconds of game time since launch, in float as the
// tables give intervals and cooldowns. Never restarted per battle, and near 0 in the first seconds
// after launch: a last use stamped 0 holds a cooldown back until the clock has passed it. A timer
// that must be ready at once starts from now minus its cooldown, or from minus infinity.
#pragma once
#include "engine/app/time.h"

namespace cb {

inline float Now() { return static_cast<float>(engine::Time::GameTime()); }

}  // namespace cb
