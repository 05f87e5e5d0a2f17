#include "meta/upgrades/unit_upgrade_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

int32_t UnitUpgradeManager::GetUnitLevel(EUnitType) const {
    UNBUILT("unit upgrades");
    return 0;
}
const BaseUpgradeDataSO* UnitUpgradeManager::GetUpgradeData(EUnitType, int32_t) const {
    UNBUILT("unit upgrades");
    return nullptr;
}

}  // namespace cb
