#include "meta/skins/skin_skill_effect_config_so.h"

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"

namespace cb {

namespace {

const bool kRegistered = [] {
    RegisterRowAsset<SkinSkillEffectConfigSO>("skin skill effect settings");
    ResourceManager::RegisterAlias(std::string(SkinSkillEffectConfigSO::kPath),
                                   "tables/skins/SkinSkillEffectConfig");
    return true;
}();

}  // namespace

}  // namespace cb
