// Where the upgrade tables lie in the assets folder, and how their row files are read. The hero
// ranks register with their manager; the unit rows, the stat list and the name mapping here.
#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "meta/upgrades/base_upgrade_data.h"
#include "meta/upgrades/hero_stat_info.h"
#include "meta/upgrades/unit_upgrade_manager.h"

namespace cb {

namespace {

const bool kRegistered = [] {
    RegisterRowAsset<BaseUpgradeDataSO>("unit upgrade row");
    RegisterRowAsset<StatInfoDataSO>("stat info row");
    ResourceManager::RegisterAlias(std::string(UnitUpgradeManager::kUpgradeRowsPath),
                                   "tables/upgrades/UnitUpgradeData");
    ResourceManager::RegisterAlias(std::string(StatInfoDataSO::kTablePath), "tables/upgrades/StatInfoData");
    ResourceManager::RegisterAlias(UpgradeDataHelper::kMappingPath, "tables/upgrades/UIParameterMapping");
    return true;
}();

}  // namespace

}  // namespace cb
