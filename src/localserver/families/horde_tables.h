// What the local server reads of the horde dungeon's packed tables: the day's three buffs, and
// the season score that promotes an account into each tier.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/values/date_time.h"

namespace cb::local {

inline constexpr int kHordeBuffsPerDay = 3;
inline constexpr int kHordeTierCount = 8;  // Bronze to Challenger

// Three different buff ids for the server day of `now`, each with a value of its own at its level
// (normal, epic, special), the same for every account; empty without a buff table.
std::vector<int32_t> HordeBuffIdsOfDay(engine::DateTime now);

// The lowest season score a grade of each tier asks; an account whose season reached the next
// tier's moves up at the season's end.
const std::array<int64_t, kHordeTierCount>& HordeTierFloors();

}  // namespace cb::local
