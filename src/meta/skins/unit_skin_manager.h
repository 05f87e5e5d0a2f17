// The unit skins the player owns. Only what the shared widgets ask is declared so far.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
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

// The objects a unit makes that a skin may dress differently.
CB_ENUM(ESubObjectType, int32_t, None = 0, BlizzardDrone = 1, Interceptor = 2, TurretMissile = 3,
        TurretSmallMissile = 4, MarauderExplosiveProjectile = 5, MarauderPenetratingBuckshot = 6,
        MarauderFloatingLightning = 7)

// One sub-object's skin look: a replacement template (by path) and up to three stage sprites.
struct SubObjectSkinResource {
    ESubObjectType subObjectType = ESubObjectType::None;
    std::string animatorPath;
    std::string templatePath;
    std::string stage1Sprite, stage2Sprite, stage3Sprite;
    bool HasSprites() const { return !stage1Sprite.empty() || !stage2Sprite.empty() || !stage3Sprite.empty(); }
};

// A unit skin's battle resources: its hit effect kind (0 for none) and its sub-object looks.
struct UnitSkinResourceEntry {
    std::string unitSkinId;
    EUnitType targetUnit = EUnitType::Marine;
    int32_t hitEffect = 0;
    std::vector<SubObjectSkinResource> subObjectResources;
    const SubObjectSkinResource* GetSubObjectResource(ESubObjectType type) const {
        for (const SubObjectSkinResource& resource : subObjectResources)
            if (resource.subObjectType == type) return &resource;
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
    // The equipped skin's battle resources; none without a skin or its entry.
    const UnitSkinResourceEntry* GetEquippedSkinResource(EUnitType unitType) const;
    const UnitSkinDataSO* GetSkinData(int32_t skinId) const;
    const UnitSkinDataSO* GetSkinData(const std::string& skinId) const;
    float GetRaceDamageBonus(ERaceDamageType type) const;
    float GetSkillUnitDamageBonus(EUnitType unitType) const;
    float GetGlobalCriticalDamageBonus() const;
};

}  // namespace cb
