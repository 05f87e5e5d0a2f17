// How long a battle ran on once "Snake destroyed" read 100 %: the frame and the battle clock when
// the last snake body fell, and when the stage was completed. The autoplay steps start it, so that a
// script can hold the wait before the result to a bound.
#pragma once
#include <cstdint>
#include <optional>

namespace driver::ClearTally {

struct Moment {
    uint64_t frame = 0;
    double battleSeconds = 0;
    int32_t enemiesAlive = 0;  // on the field then
    int32_t wavesToCome = 0;   // of the stage's, not yet begun then
};

// Listens from now on; each stage's start forgets the last one's moments.
void Start();
// The first moment of this stage at which no snake body was left, if one came.
std::optional<Moment> AllSnakesDown();
// The moment the stage was completed, if it was.
std::optional<Moment> Completed();

}  // namespace driver::ClearTally
