// The boss of the day: the first draw of the seeded subtractive generator (Knuth's method as
// Numerical Recipes' ran3 writes it) on the server date, so every device agrees on a date.
#pragma once
#include <cstdint>

#include "engine/values/date_time.h"

namespace cb::punch_king {

// The first value in [0, bound) of the generator seeded with `seed`.
int32_t FirstSubtractiveDraw(int32_t seed, int32_t bound);
// The boss index of the server date (its 00:00 ticks seed the generator).
int32_t BossIndexOfDate(engine::DateTime serverNow, int32_t bossCount);

}  // namespace cb::punch_king
