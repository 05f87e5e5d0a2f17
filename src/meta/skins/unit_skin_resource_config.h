// What a worn unit skin changes in battle besides the unit's animation set: the looks of its parts
// (drones, interceptors, missiles, shells) and the effect its hits play. One packed asset at
// "ScriptableObjects/SkinSystem/UnitSkinResourceConfig", one entry per skin that needs one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"

namespace cb {

// The kinds of a unit's parts that a skin may redraw.
CB_ENUM(ESubObjectType, int32_t, None = 0, BlizzardDrone = 1, Interceptor = 2, TurretMissile = 3,
        TurretSmallMissile = 4, MarauderExplosiveProjectile = 5, MarauderPenetratingBuckshot = 6,
        MarauderFloatingLightning = 7)

// A skin's look of one part of the unit: an animation set and a template in place of the part's
// own (by path), and a picture per evolution stage (each may be missing).
struct SubObjectSkinResource {
    ESubObjectType _subObjectType = ESubObjectType::None;
    std::string _animator;
    std::string _prefab;
    std::string _stage1Sprite;
    std::string _stage2Sprite;
    std::string _stage3Sprite;
    FIELDS(_subObjectType, _animator, _prefab, _stage1Sprite, _stage2Sprite, _stage3Sprite)
    bool HasSprites() const {
        return !_stage1Sprite.empty() || !_stage2Sprite.empty() || !_stage3Sprite.empty();
    }
};

// The resources of one unit skin: the effect kind its hits play (its number, 0 for the unit's own)
// and the looks of its parts.
struct UnitSkinResourceEntry {
    std::string unitSkinId;
    EUnitType targetUnit = EUnitType::Marine;
    int32_t hitEffect = 0;
    std::vector<SubObjectSkinResource> subObjects;
    FIELDS(unitSkinId, targetUnit, hitEffect, subObjects)
    // The first part resource of that kind, or none.
    const SubObjectSkinResource* GetSubObjectResource(ESubObjectType type) const {
        for (const SubObjectSkinResource& part : subObjects)
            if (part._subObjectType == type) return &part;
        return nullptr;
    }
};

struct UnitSkinResourceConfigSO {
    static constexpr std::string_view kPath = "ScriptableObjects/SkinSystem/UnitSkinResourceConfig";
    std::vector<UnitSkinResourceEntry> _entries;
    FIELDS(_entries)

    const UnitSkinResourceEntry* GetEntry(const std::string& unitSkinId) const {
        if (unitSkinId.empty()) return nullptr;
        for (const UnitSkinResourceEntry& entry : _entries)
            if (entry.unitSkinId == unitSkinId) return &entry;
        return nullptr;
    }
    std::vector<const UnitSkinResourceEntry*> GetEntriesByUnitType(EUnitType unit) const {
        std::vector<const UnitSkinResourceEntry*> entries;
        for (const UnitSkinResourceEntry& entry : _entries)
            if (entry.targetUnit == unit) entries.push_back(&entry);
        return entries;
    }
};

}  // namespace cb
