// The eleven battle units that the unit badges walk, in the order in which they are checked (the
// hero and the bunker have badges of their own).
#pragma once
#include "core/data/shared_enums.h"

namespace cb {

inline constexpr EUnitType kUnitTypesForCheck[] = {
    EUnitType::Turret,  EUnitType::DrFrost, EUnitType::Archon, EUnitType::Marauder,
    EUnitType::Templer, EUnitType::Dragoon, EUnitType::Vessel, EUnitType::Carrier,
    EUnitType::Ninja,   EUnitType::Thor,    EUnitType::AirMan};

}  // namespace cb
