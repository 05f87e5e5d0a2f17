// The minion screen's tabs.
#pragma once
#include <cstdint>

#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(MinionTabType, int32_t, MinionGacha = 0, MinionManagement = 1)

}  // namespace cb
