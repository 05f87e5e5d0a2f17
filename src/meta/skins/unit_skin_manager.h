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
    // The equipped skin's projectile template path, when it has one.
    std::optional<std::string> GetEquippedSkinProjectilePrefabPath(EUnitType unitType) const;
    const UnitSkinDataSO* GetSkinData(int32_t skinId) const;
    const UnitSkinDataSO* GetSkinData(const std::string& skinId) const;
    float GetRaceDamageBonus(ERaceDamageType type) const;
    float GetSkillUnitDamageBonus(EUnitType unitType) const;
    float GetGlobalCriticalDamageBonus() const;
};

}  // namespace cb
