// The themes of the special-price shop's schedules: each sells one kind of goods.
#pragma once
#include <cstdint>

#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(ESpecialPriceTheme, int32_t, Minion = 0, Key = 1, Relic = 2)

}  // namespace cb
