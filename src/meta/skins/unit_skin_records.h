// The unit skins: the table row of one rank of one skin, the player's owned skins, worn skins and
// placed skills in memory, and the "unitskin" document. Unit skins are owned per skin (group key
// = `unitSkinId`), at one rank; the numeric id names one rank's row.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/records/fields.h"
#include "engine/values/date_time.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"

namespace cb {

CB_ENUM(EUnitSkinSkillType, int32_t, None = 0, Spawn = 1, Card = 2)

// One rank of one unit skin, a row of "ScriptableObjects/UnitSkinData".
struct UnitSkinDataSO {
    int32_t id = 0;
    std::string unitSkinId;
    EUnitType targetUnit = EUnitType::Marine;
    ESkinRarity skinRarity = ESkinRarity::Legendary;
    int32_t skinRank = 1;
    float effectValue1 = 0;  // critical damage, percent, for all units
    ERaceDamageType effectType2 = ERaceDamageType::HumanDamage;
    float effectValue2 = 0;        // damage of that race's units, percent
    std::string skillDescription;  // text key with "{0}", "{value}" and "{cardname}"
    EUnitSkinSkillType skinSkillType = EUnitSkinSkillType::None;
    float skillValue = 0;  // the skill's value; also the target unit's damage bonus while placed
    int32_t cardID = 0;
    ECurrencyType costType1 = ECurrencyType::None;
    ECurrencyType costType2 = ECurrencyType::None;
    std::string animatorPath;
    FIELDS(id, unitSkinId, targetUnit, skinRarity, skinRank, effectValue1, effectType2, effectValue2,
           skillDescription, skinSkillType, skillValue, cardID, costType1, costType2, animatorPath)
};

struct UnlockedUnitSkinData {
    std::string groupKey;
    int32_t skinId = 0;
    std::string unitSkinId;
    int32_t rank = 0;
    engine::DateTime unlockTime;
};

struct EquippedUnitSkinSkill {
    int32_t skinId = 0;
    int32_t slotIndex = 0;
    int32_t subIndex = 0;
};

struct UnlockedUnitSkinSaveData {
    std::string groupKey;
    int32_t skinId = 0;
    int32_t rank = 1;
    int64_t unlockTime = 0;  // binary date
    FIELDS(groupKey, skinId, rank, unlockTime)
};

struct EquippedUnitSkinSkillSaveData {
    int32_t skinId = 0;
    int32_t slotIndex = 0;
    int32_t subIndex = 0;
    FIELDS(skinId, slotIndex, subIndex)
};

struct EquippedUnitSkinSaveData {
    EUnitType unitType = EUnitType::Marine;
    int32_t skinId = 0;
    FIELDS(unitType, skinId)
};

struct UnitSkinSaveDataType {
    std::vector<UnlockedUnitSkinSaveData> unlockedSkins;
    std::vector<EquippedUnitSkinSkillSaveData> equippedSkills;
    std::vector<EquippedUnitSkinSaveData> equippedSkins;
    FIELDS(unlockedSkins, equippedSkills, equippedSkins)
};

// The unit skills' part of a loadout preset.
struct UnitSkillPresetData {
    std::vector<EquippedUnitSkinSkillSaveData> equippedSkills;
    FIELDS(equippedSkills)
};

}  // namespace cb
