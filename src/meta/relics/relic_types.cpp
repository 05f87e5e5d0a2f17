/*
 * Turns raw relic table rows, whose enums are plain numbers, into the typed rows the game works
 * with, and makes the packed table files findable by name. The converters keep no state and have
 * the shape that the readers in RelicTables take as their convert argument. The aliases are
 * registered during static initialization, with no call from elsewhere.
 */
#include "meta/relics/relic_types.h"

#include "core/assets/resource_manager.h"
#include "meta/relics/relic_tables.h"

namespace cb {

namespace {

// The packed copies of the nine tables.
const bool kPackedTables = [] {
    // The constant exists for the sake of this initializer. A new table needs its name in this
    // list, or its packed path gets no alias.
    for (std::string_view name :
         {RelicTables::kRelicTable, RelicTables::kUpgradeTable, RelicTables::kRankupTable,
          RelicTables::kSkillTable, RelicTables::kGachaConfigTable, RelicTables::kDropTable,
          RelicTables::kWeightTable, RelicTables::kRotateTable, RelicTables::kPityTable})
        ResourceManager::RegisterAlias(StaticTables::PackedJsonPath(name),
                                       "tables/relics/" + std::string(name));
    return true;
}();

}  // namespace

float RelicData::GetUnitDamageBonus(int32_t currentRank) const {
    if (grade == ERelicGrade::Epic) return 0;
    // The rank counts in full, so rank 1 already adds one step: base 0.1 with 0.02 per rank gives
    // 0.16 at rank 3.
    return unitDmgBase + unitDmgPerRank * static_cast<float>(currentRank);
}

// Values are matched by position, here and in the parsers below, so their order must follow the
// struct's fields; two swapped integers would still compile. The enum casts check no range.
RelicData RelicDataSOParser::FromJson(const RelicDataJsonData& raw) {
    return {raw.id,
            raw.nameKey,
            static_cast<ERelicGrade>(raw.grade),
            static_cast<EUnitRaceType>(raw.raceType),
            static_cast<EUnitType>(raw.unitType),
            raw.unitDmgBase,
            raw.unitDmgPerRank,
            static_cast<ERelicSkillType>(raw.skillType),
            static_cast<ECurrencyType>(raw.rankupCurrency),
            raw.iconPath,
            raw.descKey};
}

RelicUpgradeDataData RelicUpgradeDataSOParser::FromJson(const RelicUpgradeDataJsonData& raw) {
    return {raw.level,
            raw.typeATK,
            static_cast<ECurrencyType>(raw.fragment),
            raw.fragmentAmount,
            static_cast<ECurrencyType>(raw.currencyType),
            raw.currencyAmount};
}

// The row names no fragment currency: that comes from the relic's own rankupCurrency.
RelicRankupDataData RelicRankupDataSOParser::FromJson(const RelicRankupDataJsonData& raw) {
    return {raw.id,
            static_cast<ERelicGrade>(raw.grade),
            raw.rank,
            raw.atk,
            raw.fragmentAmount,
            static_cast<ECurrencyType>(raw.currencyType),
            raw.currencyAmount};
}

RelicSkillDataData RelicSkillDataSOParser::FromJson(const RelicSkillDataJsonData& raw) {
    return {raw.id,   static_cast<ERelicSkillType>(raw.skillType),
            raw.rank, raw.skllDesc,
            raw.arg1, raw.arg2,
            raw.arg3, raw.arg4,
            raw.arg5, raw.arg6,
            raw.arg7};
}

RelicGachaConfigDataData RelicGachaConfigDataParser::FromJson(const RelicGachaConfigDataJsonData& raw) {
    return {raw.index, raw.ticketGemPrice, raw.pityCount, raw.legendaryGuaranteeInterval};
}

RelicPityDataData RelicPityDataParser::FromJson(const RelicPityDataJsonData& raw) {
    return {raw.index, static_cast<ERelicGrade>(raw.relicGrade),
            static_cast<ECurrencyType>(raw.ECurrencyType), raw.amount, raw.weight};
}

}  // namespace cb
