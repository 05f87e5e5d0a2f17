// The tabs of the battle pass screen.
#pragma once
#include <cstdint>

#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(EBattlePassTab, int32_t, Level = 0, Daily = 1, Horde = 2, Skin = 3, Ark = 4, Minion = 5)

}  // namespace cb
