// Permanent hero upgrades: ranks with three upgradeable options each. Only what the battle reads is
// declared so far.
#pragma once
#include <cstdint>

#include "core/managers/base_manager.h"
#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(EHeroUpgradeParameter, int32_t, None = 0, Damage = 1, CriticalRate = 2, CriticalDamage = 3,
        SteampackDamage = 4, SteampackCritRate = 5)

class HeroUpgradeManager : public BaseManager {
public:
    int32_t CurrentRankID() const;
    int32_t TotalUpgradeCount() const;
    // Percent points.
    float GetParameterTotalBonus(EHeroUpgradeParameter parameter) const;
    float GetAuxiliaryProjectileDamageBonus() const;
};

}  // namespace cb
