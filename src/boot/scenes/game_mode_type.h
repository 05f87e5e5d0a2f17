// The battle mode of the current scene. The scene service records it when a battle is loaded and
// every battle feature reads it from there.
#pragma once
#include <cstdint>

#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(GameModeType, int32_t, Standard, Endless, Elite, Horde, Lucky, Gold, Ark, PunchKing, RaceTower,
        Vanguard, GuildRaid);

}  // namespace cb
