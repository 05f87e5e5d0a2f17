// Permanent hero upgrades: ranks with three upgradeable options each.
#pragma once
#include "core/managers/base_manager.h"

namespace cb {

// UNBUILT("HeroUpgradeManager"): declared for its look-ups; not created until its feature is built.
class HeroUpgradeManager : public BaseManager {};

}  // namespace cb
