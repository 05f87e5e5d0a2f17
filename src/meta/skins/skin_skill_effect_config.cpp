/*
 * Registers the tuning record type and its path alias during static initialization, picks the
 * angle or position list for a count, and fetches the record on request. Load asks by the same
 * constant that the alias is registered under, so the two cannot drift apart.
 */
#include "meta/skins/skin_skill_effect_config.h"

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/managers/managers.h"

namespace cb {

namespace {

// The constant exists only so that its initializer runs once before use; the value itself carries
// no information.
const bool kRegistered = [] {
    RegisterRowAsset<SkinSkillEffectConfigSO>("skin skill effect config");
    ResourceManager::RegisterAlias(std::string(SkinSkillEffectConfigSO::kResourcePath),
                                   "tables/units/SkinSkillEffectConfig");
    return true;
}();

}  // namespace

// The reference points into this record and lives no longer than it. Counts 0, 1 and 6 all give
// the first list.
const std::vector<float>& SkinSkillEffectConfigSO::GetFanBlizzardAngles(int32_t count) const {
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

const std::vector<engine::Vec2>& SkinSkillEffectConfigSO::GetElectricOrbPositions(int32_t count) const {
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

std::shared_ptr<const SkinSkillEffectConfigSO> SkinSkillEffectConfigSO::Load() {
    auto resources = Managers::Find<ResourceManager>();
    // Without a resource service the answer is null, so a caller has to check before reading.
    if (!resources) return nullptr;
    return resources->LoadResource<SkinSkillEffectConfigSO>(kResourcePath, false);
}

}  // namespace cb
