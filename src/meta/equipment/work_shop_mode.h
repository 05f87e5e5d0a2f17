// The equipment workshop's tabs.
#pragma once
#include <cstdint>

#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(EWorkShopMode, int32_t, Enhancement = 0)

}  // namespace cb
