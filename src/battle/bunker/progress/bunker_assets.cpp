// Where the bunker's packed tables lie in the assets folder, and how a row file is read. Each packed
// row is one JSON record file; a broken one is a content fault with its file.
#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"

namespace cb {

namespace {

const bool kRegistered = [] {
    RegisterRowAsset<BunkerLevelUPDataSO>("bunker level row");
    RegisterRowAsset<BunkerSkillSystemDataSO>("bunker skill row");
    RegisterRowAsset<BunkerSkillUpgradeSystemDataSO>("bunker skill price row");
    RegisterRowAsset<BunkerSkinDataSO>("bunker skin row");
    ResourceManager::RegisterAlias(std::string(BunkerUpgradeManager::kTablePath), "tables/bunker/levels");
    ResourceManager::RegisterAlias(std::string(BunkerSkillManager::kSkillTablePath), "tables/bunker/skills");
    ResourceManager::RegisterAlias(std::string(BunkerSkillManager::kPriceTablePath),
                                   "tables/bunker/skill_prices");
    ResourceManager::RegisterAlias(std::string(BunkerSkinManager::kTablePath), "tables/bunker/skins");
    return true;
}();

}  // namespace

}  // namespace cb
