// Permanent unit upgrades: one level per unit, paid in gold and the unit's kit.
#pragma once
#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"

namespace cb {

class UnitUpgradeManager : public BaseManager {
public:
    // UNBUILT("unit upgrades"): no unit is unlocked yet, so none can be upgraded.
    bool IsUnitUnlocked(EUnitType) const { return false; }
    bool CanUpgradeUnit(EUnitType) const { return false; }
};

}  // namespace cb
