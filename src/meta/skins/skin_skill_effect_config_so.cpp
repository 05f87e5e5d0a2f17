/*
 * Registers the asset type and its path alias during static initialization, and chooses the
 * prepared angle or offset list that fits a count. The lists are returned by reference, so nothing
 * is copied or computed per call.
 */
#include "meta/skins/skin_skill_effect_config_so.h"

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"

namespace cb {

namespace {

// Static initialization runs this lambda once, which spares the program an explicit registration
// call.
const bool kRegistered = [] {
    RegisterRowAsset<SkinSkillEffectConfigSO>("skin skill effect tuning");
    ResourceManager::RegisterAlias(std::string(SkinSkillEffectConfigSO::kPath),
                                   "tables/skins/SkinSkillEffectConfig");
    return true;
}();

}  // namespace

// The default branch takes 1 as well as out-of-range counts, so 0 or 7 still gives a usable list.
const std::vector<float>& SkinSkillEffectConfigSO::GetFanBlizzardAngles(int count) const {
    switch (count) {
        case 2:
            return _fanBlizzardAngles2;
        case 3:
            return _fanBlizzardAngles3;
        case 4:
            return _fanBlizzardAngles4;
        case 5:
            return _fanBlizzardAngles5;
        default:
            return _fanBlizzardAngles1;
    }
}

const std::vector<SkinSkillOffset>& SkinSkillEffectConfigSO::GetElectricOrbPositions(int count) const {
    switch (count) {
        case 2:
            return _electricOrbPositions2;
        case 3:
            return _electricOrbPositions3;
        case 4:
            return _electricOrbPositions4;
        case 5:
            return _electricOrbPositions5;
        default:
            return _electricOrbPositions1;
    }
}

}  // namespace cb
