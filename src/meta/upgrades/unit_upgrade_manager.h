// Permanent unit upgrades: one level per unit, paid in gold and the unit's kit.
#pragma once
#include "core/managers/base_manager.h"

namespace cb {

// UNBUILT("UnitUpgradeManager"): declared for its look-ups; not created until its feature is built.
class UnitUpgradeManager : public BaseManager {};

}  // namespace cb
