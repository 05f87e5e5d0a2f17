// The stage side's enumerations: the hero's attack mode of a stage and the two stage ladders, with
// the stage id ranges that the battle tests. The enemy side's live with the enemies.
#pragma once
#include <cstdint>

#include "battle/enemies/enemy_types.h"
#include "engine/values/enum_names.h"

namespace cb {

// Center runs the battle in the 360-degree attack mode: the bunker stands in the middle.
CB_ENUM(EMarineAttackType, int32_t, None = 0, Normal = 1, Center = 2, Monster = 3)
CB_ENUM(EStageType, int32_t, Normal = 0, Elite = 1, Lucky = 3, Gold = 4)

// The stage id ranges that the battle tests.
namespace stage_ids {
inline constexpr int32_t kFirstNormal = 2001;
inline constexpr int32_t kFirstElite = 3001;
inline constexpr bool IsNormalLadder(int32_t id) { return id >= 2001 && id <= 2999; }
inline constexpr bool IsElite(int32_t id) { return id >= 3001 && id <= 3999; }
inline constexpr bool IsNormalOrElite(int32_t id) { return IsNormalLadder(id) || IsElite(id); }
inline constexpr bool IsArk(int32_t id) { return id >= 6001 && id <= 6999; }
inline constexpr bool IsPunchKing(int32_t id) { return id >= 7000 && id <= 7999; }
inline constexpr bool IsVanguard(int32_t id) { return id >= 8001 && id <= 8030; }
}  // namespace stage_ids

}  // namespace cb
