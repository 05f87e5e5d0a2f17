// The unit skins the player owns. Only what the shared widgets ask is declared so far.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "engine/signals/signal.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"

namespace cb {

CB_ENUM(EUnitSkinSkillType, int32_t, None = 0, Spawn = 1, Card = 2)

struct UnitSkinDataSO {
    std::string unitSkinId;
    EUnitSkinSkillType skinSkillType = EUnitSkinSkillType::None;
    EUnitType targetUnit = EUnitType::Marine;
    std::string animatorPath;
};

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
    // The first part resource of that kind, or none.
    const SubObjectSkinResource* GetSubObjectResource(ESubObjectType type) const {
        for (const SubObjectSkinResource& part : subObjects)
            if (part._subObjectType == type) return &part;
        return nullptr;
    }
};

struct EquippedUnitSkinSkill {
    int32_t skinId = 0;
    int32_t slotIndex = 0;
    int32_t subIndex = 0;
};

class UnitSkinManager : public BaseManager {
public:
    std::optional<std::vector<const UnitSkinDataSO*>> GetSkinGroupByCurrencyType(
        ECurrencyType currency) const;

    // What the battle reads; bonuses are percentages.
    std::optional<std::vector<EquippedUnitSkinSkill>> GetEquippedSkills() const;
    std::optional<std::string> GetEquippedSkinId(EUnitType unitType) const;
    // The equipped skin's projectile or laser template path; none in the Ark and duel modes and
    // without a skin.
    std::optional<std::string> GetEquippedSkinProjectilePrefabPath(EUnitType unitType) const;
    // The resources of the skin equipped on the unit; none without a skin or its settings.
    const UnitSkinResourceEntry* GetEquippedSkinResource(EUnitType unitType) const;
    const UnitSkinDataSO* GetSkinData(int32_t skinId) const;
    const UnitSkinDataSO* GetSkinData(const std::string& skinId) const;
    bool IsSkinUnlocked(const std::string& unitSkinId) const;
    float GetRaceDamageBonus(ERaceDamageType type) const;
    float GetSkillUnitDamageBonus(EUnitType unitType) const;
    float GetGlobalCriticalDamageBonus() const;

    // What the unit upgrade screens ask: a unit's skin rows, and whether any unit skin is owned.
    std::vector<const UnitSkinDataSO*> GetAllSkinsData(EUnitType unitType) const;
    bool HasAnyUnlockedSkin() const;
    // Raised with the skin's id when a unit skin is unlocked.
    engine::Signal<std::string> OnSkinUnlocked;
};

}  // namespace cb
