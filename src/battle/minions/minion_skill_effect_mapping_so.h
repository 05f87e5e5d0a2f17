// Which visual effect each minion skill shows on a hit, on a cast and on its shot, with the two
// defaults for skills without an entry. A packed data asset read once per run.
#pragma once
#include <map>
#include <string_view>
#include <vector>

#include "battle/flow/effects/effect_data.h"
#include "engine/records/fields.h"
#include "meta/minions/minion_types.h"

namespace cb {

struct SkillEffectEntry {
    EMinionSkillType skillType = EMinionSkillType::None;
    EEffectType hitEffectType = EEffectType::None;
    EEffectType castEffectType = EEffectType::None;
    EEffectType projectileEffectType = EEffectType::None;
    FIELDS(skillType, hitEffectType, castEffectType, projectileEffectType)
};

class MinionSkillEffectMappingSO {
public:
    static constexpr std::string_view kPath = "ScriptableObjects/MinionSkillEffectMapping";

    EEffectType _defaultHitEffect = EEffectType::None;
    EEffectType _defaultCastEffect = EEffectType::None;
    std::vector<SkillEffectEntry> _mappings;
    FIELDS(_defaultHitEffect, _defaultCastEffect, _mappings)

    EEffectType GetHitEffectType(EMinionSkillType skillType) const;
    EEffectType GetCastEffectType(EMinionSkillType skillType) const;
    // No default: None without an entry.
    EEffectType GetProjectileEffectType(EMinionSkillType skillType) const;
    const SkillEffectEntry* GetEffectEntry(EMinionSkillType skillType) const;

private:
    void BuildCache() const;

    mutable std::map<EMinionSkillType, size_t> _cache;  // index into _mappings
    mutable bool _cacheBuilt = false;
};

}  // namespace cb
