/*
 * Makes the dark trap settings loadable: a static initializer registers their row type and an
 * alias tying kPath to the table path.
 */
#include "battle/minions/dark_priest/minion_dark_config_so.h"

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"

namespace cb {

namespace {

const bool kRegistered = [] {
    RegisterRowAsset<MinionDarkConfigSO>("dark trap settings");
    ResourceManager::RegisterAlias(std::string(MinionDarkConfigSO::kPath),
                                   "tables/minions/battle/MinionDarkConfig");
    return true;
}();

}  // namespace

}  // namespace cb
