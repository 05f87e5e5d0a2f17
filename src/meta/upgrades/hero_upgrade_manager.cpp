#include "meta/upgrades/hero_upgrade_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

int32_t HeroUpgradeManager::CurrentRankID() const {
    UNBUILT("hero upgrades");
    return 0;
}
int32_t HeroUpgradeManager::TotalUpgradeCount() const {
    UNBUILT("hero upgrades");
    return 0;
}
float HeroUpgradeManager::GetParameterTotalBonus(EHeroUpgradeParameter) const {
    UNBUILT("hero upgrades");
    return 0;
}
float HeroUpgradeManager::GetAuxiliaryProjectileDamageBonus() const {
    UNBUILT("hero upgrades");
    return 0;
}

}  // namespace cb
