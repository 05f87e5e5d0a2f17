// The arrows of the enemy carousels (the pause screen's stage tab and the stage popup): each tap
// plays the tab sound, even while the battle stands still, and pages round when there are two or
// more entries.
#pragma once
#include <cstdint>

namespace cb::EnemyCarousel {

// Moves `page` by `step` (+1 or -1) with wrap-around; false when fewer than two entries.
bool Step(int32_t& page, int count, int step);

}  // namespace cb::EnemyCarousel
