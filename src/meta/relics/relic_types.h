// The vocabulary that the relic manager, the relic gacha and the relic screens share: the grades,
// the rows of the nine relic tables with their raw forms and parsers, the two saved records, the
// event payloads and the records that carry gacha results.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/unit_types.h"
#include "core/data/shared_enums.h"
#include "core/data/table_converters.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"

namespace cb {

// The lowest grade is -1: stored documents and tables carry these numbers.
CB_ENUM(ERelicGrade, int32_t, Rare = -1, Epic = 0, Legendary = 1, Mythic = 2)

// ---------------------------------------------------------------- the relic table

struct RelicDataJsonData {
    int32_t id = 0;
    std::string nameKey;
    int32_t grade = 0;
    int32_t raceType = 0;
    int32_t unitType = 0;
    float unitDmgBase = 0;
    float unitDmgPerRank = 0;
    int32_t skillType = 0;
    int32_t rankupCurrency = 0;
    std::string iconPath;
    std::string descKey;
    FIELDS(id, nameKey, grade, raceType, unitType, unitDmgBase, unitDmgPerRank, skillType, rankupCurrency,
           iconPath, descKey)
};

struct RelicData {
    int32_t id = 0;
    std::string nameKey;
    ERelicGrade grade = ERelicGrade::Epic;
    EUnitRaceType raceType = EUnitRaceType::None;
    EUnitType unitType = EUnitType::Marine;  // 9999 names no unit
    float unitDmgBase = 0;                   // a fraction of damage, as combat adds it
    float unitDmgPerRank = 0;
    ERelicSkillType skillType = ERelicSkillType::None;
    ECurrencyType rankupCurrency = ECurrencyType::None;  // the relic's own fragments
    std::string iconPath;
    std::string descKey;

    // The unit damage bonus at a rank; an Epic relic gives none.
    float GetUnitDamageBonus(int32_t currentRank) const;
};
struct RelicDataSOParser {
    static RelicData FromJson(const RelicDataJsonData& raw);
};

// ---------------------------------------------------------------- level-up and rank-up

// The row of level L: the race attack a relic of level L gives and the price of reaching L.
struct RelicUpgradeDataJsonData {
    int32_t level = 0;
    int32_t typeATK = 0;
    int32_t fragment = 0;
    int32_t fragmentAmount = 0;
    int32_t currencyType = 0;
    int32_t currencyAmount = 0;
    FIELDS(level, typeATK, fragment, fragmentAmount, currencyType, currencyAmount)
};
struct RelicUpgradeDataData {
    int32_t level = 0;
    int32_t typeATK = 0;
    ECurrencyType fragment = ECurrencyType::None;
    int32_t fragmentAmount = 0;
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t currencyAmount = 0;
};
struct RelicUpgradeDataSOParser {
    static RelicUpgradeDataData FromJson(const RelicUpgradeDataJsonData& raw);
};

// The row (grade, rank): the attack at that rank and the price of reaching it, in the relic's own
// fragments or, as the alternative, in `currencyType`. Rank 1 is the unlock.
struct RelicRankupDataJsonData {
    int32_t id = 0;
    int32_t grade = 0;
    int32_t rank = 0;
    int32_t atk = 0;
    int32_t fragmentAmount = 0;
    int32_t currencyType = 0;
    int32_t currencyAmount = 0;
    FIELDS(id, grade, rank, atk, fragmentAmount, currencyType, currencyAmount)
};
struct RelicRankupDataData {
    int32_t id = 0;
    ERelicGrade grade = ERelicGrade::Epic;
    int32_t rank = 0;
    int32_t atk = 0;
    int32_t fragmentAmount = 0;
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t currencyAmount = 0;
};
struct RelicRankupDataSOParser {
    static RelicRankupDataData FromJson(const RelicRankupDataJsonData& raw);
};

// One step of a relic skill from a rank on; the unit that owns the skill type reads the arguments.
// The description key keeps the table's spelling, `skllDesc`.
struct RelicSkillDataJsonData {
    int32_t id = 0;
    int32_t skillType = 0;
    int32_t rank = 0;
    std::string skllDesc;
    float arg1 = 0, arg2 = 0, arg3 = 0, arg4 = 0, arg5 = 0, arg6 = 0, arg7 = 0;
    FIELDS(id, skillType, rank, skllDesc, arg1, arg2, arg3, arg4, arg5, arg6, arg7)
};
struct RelicSkillDataData {
    int32_t id = 0;
    ERelicSkillType skillType = ERelicSkillType::None;
    int32_t rank = 0;
    std::string skllDesc;
    float arg1 = 0, arg2 = 0, arg3 = 0, arg4 = 0, arg5 = 0, arg6 = 0, arg7 = 0;
};
struct RelicSkillDataSOParser {
    static RelicSkillDataData FromJson(const RelicSkillDataJsonData& raw);
};

// ---------------------------------------------------------------- the gacha's own tables

struct RelicGachaConfigDataJsonData {
    int32_t index = 0;
    int32_t ticketGemPrice = 0;
    int32_t pityCount = 0;
    int32_t legendaryGuaranteeInterval = 0;
    FIELDS(index, ticketGemPrice, pityCount, legendaryGuaranteeInterval)
};
struct RelicGachaConfigDataData {
    int32_t index = 0;
    int32_t ticketGemPrice = 0;
    int32_t pityCount = 0;
    int32_t legendaryGuaranteeInterval = 0;
};
struct RelicGachaConfigDataParser {
    static RelicGachaConfigDataData FromJson(const RelicGachaConfigDataJsonData& raw);
};

struct RelicPityDataJsonData {
    int32_t index = 0;
    int32_t relicGrade = 0;
    int32_t ECurrencyType = 0;
    int32_t amount = 0;
    int32_t weight = 0;
    FIELDS(index, relicGrade, ECurrencyType, amount, weight)
};
struct RelicPityDataData {
    int32_t index = 0;
    ERelicGrade relicGrade = ERelicGrade::Epic;
    cb::ECurrencyType currencyType = cb::ECurrencyType::None;
    int32_t amount = 0;
    int32_t weight = 0;
};
struct RelicPityDataParser {
    static RelicPityDataData FromJson(const RelicPityDataJsonData& raw);
};

// ---------------------------------------------------------------- saved records

// One relic the player has a record of. Screens build one with these defaults for a relic the
// player has never owned.
struct RelicSaveData {
    int32_t relicId = 0;
    bool isOwned = false;
    ERelicGrade currentGrade = ERelicGrade::Epic;
    int32_t currentRank = 0;
    int32_t enhanceLevel = 0;
    bool isEquipped = false;
    int32_t slotIndex = -1;
    FIELDS(relicId, isOwned, currentGrade, currentRank, enhanceLevel, isEquipped, slotIndex)
};

// The "relics" document. Records are shared: the manager's map, its slots, this list and the
// screens hold the same objects.
struct RelicSystemSaveData {
    std::vector<std::shared_ptr<RelicSaveData>> playerRelics;
    FIELDS(playerRelics)
};

// The "relicgacha" document.
struct RelicGachaSaveData {
    int32_t pityCount = 0;
    int32_t legendaryGuaranteeSinceLastCount = 0;
    int32_t totalDrawCount = 0;  // kept for statistics
    FIELDS(pityCount, legendaryGuaranteeSinceLastCount, totalDrawCount)
};

// ---------------------------------------------------------------- events and results

struct RelicEventData {
    int32_t RelicId = 0;
    ERelicGrade Grade = ERelicGrade::Epic;
    int32_t EnhanceLevel = 0;
    int32_t Rank = 0;
};
struct RelicEquipEventData {
    int32_t RelicId = 0;
    int32_t SlotIndex = 0;
};

struct RelicGachaResult {
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t amount = 0;
    ERelicGrade grade = ERelicGrade::Epic;
    bool isPityReward = false;
};
struct RelicGachaProbabilityEntry {
    ERelicGrade grade = ERelicGrade::Epic;
    int32_t amount = 0;
    float probability = 0;  // percent
};

}  // namespace cb
