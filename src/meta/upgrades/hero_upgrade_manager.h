// Permanent hero upgrades: ranks with three upgradeable options each, paid in gold and hero kits.
#pragma once
#include <cstdint>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

// One hero rank: what an option upgrade costs there and how often each option can be upgraded.
struct HeroRankDataSO {
    int32_t goldCost = 0;
    int32_t marineKitCost = 0;
    int32_t GetMaxUpgradeCount(int32_t) const { return 0; }
};

class HeroUpgradeManager : public BaseManager {
public:
    // UNBUILT("hero upgrades"): no rank is loaded yet, so nothing can be upgraded.
    const HeroRankDataSO* CurrentRankData() const { return nullptr; }
    int32_t CurrentRankID() const { return 1; }
    int32_t GetOptionUpgradeCount(int32_t, int32_t) const { return 0; }
};

}  // namespace cb
