// The snake carousels of the pause screen's stage tab and the stage popup: which of a stage's wave
// enemies they show, and their arrows, whose every tap plays the tab sound, even while the battle
// stands still, and pages round when there are two or more entries.
#pragma once
#include <cstdint>

namespace cb::EnemyCarousel {

// Moves `page` by `step` (+1 or -1) with wrap-around; false when fewer than two entries.
bool Step(int32_t& page, int count, int step);

// Waves send walkers beside their snakes; the carousels show the snakes.
bool IsSnake(int32_t enemyId);

}  // namespace cb::EnemyCarousel
