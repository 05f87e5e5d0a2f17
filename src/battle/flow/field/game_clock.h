// The game clock as the battle code reads it: seconds of game time since launch, in float as the
// tables give intervals and cooldowns. Never restarted per battle, so a last use stamped 0 is long
// ago.
#pragma once
#include "engine/app/time.h"

namespace cb {

inline float Now() { return static_cast<float>(engine::Time::GameTime()); }

}  // namespace cb
