// How a row of the unit ban table names its unit.
#pragma once
#include <optional>
#include <string_view>

#include "core/data/shared_enums.h"

namespace cb {

// The unit a ban row stands for: a declared unit's exact name, never the hero. Numerals and names
// in another case stand for no unit, so the pool never holds the empty-slot marker.
std::optional<EUnitType> ParseVanguardPoolUnit(std::string_view unitType);

}  // namespace cb
