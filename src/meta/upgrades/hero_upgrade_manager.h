// Permanent hero upgrades: ranks with three upgradeable options each. Only what the battle and the
// lobby read is declared so far.
#pragma once
#include <cstdint>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(EHeroUpgradeParameter, int32_t, None = 0, Damage = 1, CriticalRate = 2, CriticalDamage = 3,
        SteampackDamage = 4, SteampackCritRate = 5)

// One hero rank: what an option upgrade costs there and how often each option can be upgraded.
struct HeroRankDataSO {
    int32_t goldCost = 0;
    int32_t marineKitCost = 0;
    int32_t GetMaxUpgradeCount(int32_t) const { return 0; }
};

class HeroUpgradeManager : public BaseManager {
public:
    int32_t CurrentRankID() const;
    int32_t TotalUpgradeCount() const;
    // Percent points.
    float GetParameterTotalBonus(EHeroUpgradeParameter parameter) const;
    float GetAuxiliaryProjectileDamageBonus() const;
    const HeroRankDataSO* CurrentRankData() const {
        UNBUILT("hero upgrades");
        return nullptr;
    }
    int32_t GetOptionUpgradeCount(int32_t, int32_t) const {
        UNBUILT("hero upgrades");
        return 0;
    }
};

}  // namespace cb
