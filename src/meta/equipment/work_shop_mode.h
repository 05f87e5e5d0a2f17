// The equipment workshop's tabs, as other screens ask for them (the mode) and as the workshop keys
// its own buttons (the tab); the two number the same tabs differently.
#pragma once
#include <cstdint>

#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(EWorkShopMode, int32_t, Enhancement = 0, Dismantle = 1, Refinement = 2, Promotion = 3)
CB_ENUM(EWorkshopTab, int32_t, None = 0, Enhancement = 1, Refinement = 2, Dismantle = 3, Promotion = 4)

}  // namespace cb
