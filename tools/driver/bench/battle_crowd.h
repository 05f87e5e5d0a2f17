// The heavy battle's crowd, on either half of the field: walkers made to stand on its upper part,
// snakes grown at their tails, and what the battle held, said on standard error.
#pragma once
#include <cstddef>
#include <random>
#include <string_view>
#include <vector>

#include "driver/driver.h"
#include "engine/object/ref.h"

namespace cb {
class BaseEnemyController;
class BaseSnakeController;
}  // namespace cb

namespace driver {

inline constexpr int kWalkers = 300;
// Longer than any snake of the tables: each grows at its tail, as a duel's snake takes a body.
inline constexpr int kSnakeBodies = 60;

// The half of the field a crowd stands on: the player's, or a duel rival's beside it.
enum class Half { Mine, Rivals };

// The walkers alive on that half.
size_t AliveWalkers(Half half = Half::Mine);
// Walkers come until that half holds `count` of them, each made sturdy as soon as it stands; on the
// rival's half they stand where the player's would, moved by its offset, and are the rival's
// enemies, as its snakes are.
void SpawnWalkers(Driver& driver, size_t count, Half half, std::mt19937& random);
// That half's snakes.
std::vector<engine::Ref<cb::BaseSnakeController>> HalfSnakes(Half half);
// Each of that half's snakes, once ready, grows at its tail to kSnakeBodies, made sturdy.
void GrowTheSnakes(Driver& driver, Half half);
// What the battle held when `when` ended, and whether it was still running.
void SayWhatTheBattleHeld(std::string_view when);

}  // namespace driver
