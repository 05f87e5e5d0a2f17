// The rows of the minion tables: minions, skills, levels, promotion steps and recruit drops, with
// the JSON rows in which the server delivers the balance tables. Rows are read once per run and
// keep their address afterwards.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/records/fields.h"
#include "meta/minions/minion_types.h"
#include "player/currency/currency_type.h"

namespace cb {

// One minion; a packed data asset under "ScriptableObjects/MinionData".
struct MinionDataSO {
    int32_t index = 0;  // display order
    int32_t id = 0;
    std::string name;  // a text key
    EUnitRaceType raceType = EUnitRaceType::None;
    EMinionRarity minionRarity = EMinionRarity::Uncommon;  // the rarity at unlock
    EMinionMoveType moveType = EMinionMoveType::Fast;
    EMinionAttackType attackType = EMinionAttackType::Projectile;
    EMinionSkillType skillType = EMinionSkillType::None;
    float range = 0;                                         // 0 or less: the default range
    ECurrencyType rankupCurrencyType = ECurrencyType::None;  // the minion's fragments
    std::string prefabPath;                                  // the battle object
    std::string iconPath;                                    // may be empty
    FIELDS(index, id, name, raceType, minionRarity, moveType, attackType, skillType, range,
           rankupCurrencyType, prefabPath, iconPath)
};

// One skill row: the normal attack of a skill type, or a special that opens at `skillRarity`.
// What arg1..arg7 mean belongs to each skill; of a base attack, arg1 is the cooldown on the skill
// path, arg2 the area radius and arg3 the cooldown of a minion without a skill.
struct MinionSkillDataSO {
    int32_t id = 0;
    EMinionSkillType skillType = EMinionSkillType::None;
    bool isBaseAttack = false;
    std::string iconPath;
    std::string skillName;
    std::string skllDesc;  // a text key taking {0}..{6}; the table spells the name so
    EMinionRarity skillRarity = EMinionRarity::Uncommon;
    float arg1 = 0, arg2 = 0, arg3 = 0, arg4 = 0, arg5 = 0, arg6 = 0, arg7 = 0;
    FIELDS(id, skillType, isBaseAttack, iconPath, skillName, skllDesc, skillRarity, arg1, arg2, arg3, arg4,
           arg5, arg6, arg7)
};

// Row L: what it costs to go from level L-1 to L, and the passive attack of a minion at level L.
struct MinionUpgradeDataSO {
    int32_t level = 0;
    int32_t atkInc = 0;
    ECurrencyType fragment = ECurrencyType::None;  // the second cost
    int32_t fragmentAmount = 0;
    ECurrencyType currencyType = ECurrencyType::None;  // the first cost
    int32_t currencyAmount = 0;
    FIELDS(level, atkInc, fragment, fragmentAmount, currencyType, currencyAmount)
};

// One promotion step of a grade table; the three tables differ only in the name of the cost.
struct MinionGradeDataSO {
    int32_t id = 0;
    EMinionRarity minionRarity = EMinionRarity::Uncommon;
    int32_t rank = 0;
    int32_t atkInheritance = 0;   // percent of the player's base attack that the minion's hits deal
    float eliteBossDmgBonus = 0;  // percent added to the player's damage
    int32_t fragmentCost = 0;     // to reach this step; at the lowest step of the start rarity, the unlock
    FIELDS(id, minionRarity, rank, atkInheritance, eliteBossDmgBonus, fragmentCost)
};
using UncommonMinionGradeDataSO = MinionGradeDataSO;
using RareMinionGradeDataSO = MinionGradeDataSO;
using EpicMinionGradeDataSO = MinionGradeDataSO;

// One step as the upgrade screen shows it.
struct MinionGradeInfo {
    EMinionRarity minionRarity = EMinionRarity::Uncommon;
    int32_t rank = 0;
    int32_t atkInheritance = 0;
    float eliteBossDmgBonus = 0;
    int32_t fragmentCost = 0;
    bool IsValid() const { return fragmentCost >= 1 || atkInheritance > 0; }
};

// (attack inheritance, elite and boss bonus, fragment cost) of one step; all 0 when there is none.
struct MinionGradeValues {
    int32_t atkInheritance = 0;
    float eliteBossDmgBonus = 0;
    int32_t fragmentCost = 0;
};

// What one recruit draw may give; a packed data asset under "ScriptableObjects/MinionDropData".
struct MinionDropDataSO {
    int32_t index = 0;
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t amount = 0;
    int32_t weight = 0;
    FIELDS(index, currencyType, amount, weight)
};

// ------------------------------------------------------------ the balance tables' JSON rows
// Every enumeration is a plain integer here, copied into the row without a range check.

struct MinionSkillDataJsonData {
    int32_t id = 0;
    int32_t skillType = 0;
    bool isBaseAttack = false;
    std::string iconPath;
    std::string skillName;
    std::string skllDesc;
    int32_t skillRarity = 0;
    float arg1 = 0, arg2 = 0, arg3 = 0, arg4 = 0, arg5 = 0, arg6 = 0, arg7 = 0;
    FIELDS(id, skillType, isBaseAttack, iconPath, skillName, skllDesc, skillRarity, arg1, arg2, arg3, arg4,
           arg5, arg6, arg7)
};
struct MinionUpgradeDataJsonData {
    int32_t level = 0;
    int32_t atkInc = 0;
    int32_t fragment = 0;
    int32_t fragmentAmount = 0;
    int32_t currencyType = 0;
    int32_t currencyAmount = 0;
    FIELDS(level, atkInc, fragment, fragmentAmount, currencyType, currencyAmount)
};
struct UncommonMinionGradeDataJsonData {
    int32_t id = 0;
    int32_t minionRarity = 0;
    int32_t rank = 0;
    int32_t atkInheritance = 0;
    float eliteBossDmgBonus = 0;
    int32_t uncommonFragmentCost = 0;
    FIELDS(id, minionRarity, rank, atkInheritance, eliteBossDmgBonus, uncommonFragmentCost)
};
struct RareMinionGradeDataJsonData {
    int32_t id = 0;
    int32_t minionRarity = 0;
    int32_t rank = 0;
    int32_t atkInheritance = 0;
    float eliteBossDmgBonus = 0;
    int32_t rareFragmentCost = 0;
    FIELDS(id, minionRarity, rank, atkInheritance, eliteBossDmgBonus, rareFragmentCost)
};
struct EpicMinionGradeDataJsonData {
    int32_t id = 0;
    int32_t minionRarity = 0;
    int32_t rank = 0;
    int32_t atkInheritance = 0;
    float eliteBossDmgBonus = 0;
    int32_t EpicFragmentCost = 0;
    FIELDS(id, minionRarity, rank, atkInheritance, eliteBossDmgBonus, EpicFragmentCost)
};

struct MinionSkillDataSOParser {
    static MinionSkillDataSO FromJson(const MinionSkillDataJsonData& raw);
};
struct MinionUpgradeDataSOParser {
    static MinionUpgradeDataSO FromJson(const MinionUpgradeDataJsonData& raw);
};
struct UncommonMinionGradeDataSOParser {
    static MinionGradeDataSO FromJson(const UncommonMinionGradeDataJsonData& raw);
};
struct RareMinionGradeDataSOParser {
    static MinionGradeDataSO FromJson(const RareMinionGradeDataJsonData& raw);
};
struct EpicMinionGradeDataSOParser {
    static MinionGradeDataSO FromJson(const EpicMinionGradeDataJsonData& raw);
};

}  // namespace cb
