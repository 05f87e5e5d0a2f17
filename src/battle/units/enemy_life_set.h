// A set of enemy lives: the map of enemy lives (enemy_life_map.h) that keeps nothing beside each
// life. A unit remembers whom it already hit, marked or counted, each enemy with the life it saw.
#pragma once
#include "battle/units/enemy_life_map.h"

namespace cb {

struct NothingKept {};
using EnemyLifeSet = EnemyLifeMap<NothingKept>;

}  // namespace cb
