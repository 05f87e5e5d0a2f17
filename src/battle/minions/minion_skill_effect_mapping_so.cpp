/*
 * Answers which effect a skill type shows, from a list of entries loaded as a row asset. The
 * getters go through GetEffectEntry, which on first use indexes the list by skill type. That index
 * is not rebuilt afterwards, so _mappings must be filled before the first lookup and left
 * unchanged.
 */
#include "battle/minions/minion_skill_effect_mapping_so.h"

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"

namespace cb {

namespace {

// Initialising this constant runs the registration at static initialisation, without a call from
// elsewhere.
const bool kRegistered = [] {
    RegisterRowAsset<MinionSkillEffectMappingSO>("minion skill effects");
    ResourceManager::RegisterAlias(std::string(MinionSkillEffectMappingSO::kPath),
                                   "tables/minions/battle/MinionSkillEffectMapping");
    return true;
}();

}  // namespace

// A later entry of the same skill type wins; entries of None are left out.
void MinionSkillEffectMappingSO::BuildCache() const {
    if (_cacheBuilt) return;
    _cache.clear();
    for (size_t i = 0; i < _mappings.size(); ++i)
        if (_mappings[i].skillType != EMinionSkillType::None) _cache[_mappings[i].skillType] = i;
    _cacheBuilt = true;
}

const SkillEffectEntry* MinionSkillEffectMappingSO::GetEffectEntry(EMinionSkillType skillType) const {
    BuildCache();
    auto found = _cache.find(skillType);
    // The pointer leads into _mappings and lasts only as long as that vector's storage. None gives
    // null, since it is not indexed.
    return found != _cache.end() ? &_mappings[found->second] : nullptr;
}

EEffectType MinionSkillEffectMappingSO::GetHitEffectType(EMinionSkillType skillType) const {
    const SkillEffectEntry* entry = GetEffectEntry(skillType);
    // An entry that names no hit effect falls back to the default, just like a missing entry.
    return entry && entry->hitEffectType != EEffectType::None ? entry->hitEffectType : _defaultHitEffect;
}

EEffectType MinionSkillEffectMappingSO::GetCastEffectType(EMinionSkillType skillType) const {
    const SkillEffectEntry* entry = GetEffectEntry(skillType);
    return entry && entry->castEffectType != EEffectType::None ? entry->castEffectType : _defaultCastEffect;
}

EEffectType MinionSkillEffectMappingSO::GetProjectileEffectType(EMinionSkillType skillType) const {
    const SkillEffectEntry* entry = GetEffectEntry(skillType);
    return entry ? entry->projectileEffectType : EEffectType::None;
}

}  // namespace cb
