/*
 * Turns raw table rows, with enums held as text or integers, into typed rows, and answers lookups
 * in the lucky card chances. Integer enums are cast as they are, while the conveyor's currencies
 * are parsed and filtered.
 */
#include "core/data/table_converters.h"

#include "player/currency/currency_type.h"

namespace cb {

RevoruzeDazerTableDataData RevoruzeDazerTableDataSOParser::FromJson(
    const RevoruzeDazerTableDataJsonData& raw) {
    RevoruzeDazerTableDataData row{raw.index, raw.startLevel, raw.endLevel, raw.sirenIndex, {},
                                   {},        raw.LinkPID,    raw.isFree,   raw.isLoop};
    // Entries beyond the shorter list have no partner and are left out: three currencies with two
    // amounts give two pairs at most.
    const size_t pairs = std::min(raw.currencyType.size(), raw.amount.size());
    for (size_t i = 0; i < pairs; ++i) {
        std::optional<ECurrencyType> currency = engine::ParseEnum<ECurrencyType>(raw.currencyType[i]);
        if (!currency || !engine::IsDefined(*currency)) continue;
        row.currencyType.push_back(*currency);
        row.amount.push_back(raw.amount[i]);
    }
    return row;
}

JackpotPriceDataData JackpotPriceDataSOParser::FromJson(const JackpotPriceDataJsonData& raw) {
    // The cast keeps the number even when it matches no enumerator.
    return {raw.index, raw.productId, static_cast<ETargetItemType>(raw.target)};
}

RelicDropTableData RelicDropTableDataParser::FromJson(const RelicDropTableDataJsonData& raw) {
    return {raw.index, static_cast<ERelicGrade>(raw.relicGrade), raw.weight};
}

RelicRotateTableData RelicRotateTableDataParser::FromJson(const RelicRotateTableDataJsonData& raw) {
    // Values are matched to fields by position; the 0 fills seasonNumber.
    return {raw.index,
            0,
            static_cast<ECurrencyType>(raw.ECurrencyType),
            raw.weightTableIndex,
            raw.addWeight,
            raw.startTimestamp,
            raw.endTimestamp};
}

RelicWeightTableData RelicWeightTableDataParser::FromJson(const RelicWeightTableDataJsonData& raw) {
    return {raw.index, static_cast<ERelicGrade>(raw.relicGrade),
            static_cast<ECurrencyType>(raw.ECurrencyType), raw.amount, raw.weight};
}

// The first entry with the count wins: by default 3 gives 40, and 6, which is not listed, gives
// 30.
int32_t LuckyCardChanceDataSO::GetChanceByCount(int32_t count) const {
    for (const ChanceEntry& entry : ChanceEntries)
        if (entry.selectCount == count) return entry.acquireChance;
    return kDefaultChance;
}

// For a repeated count the last entry wins. The default chance is not included.
std::map<int32_t, int32_t> LuckyCardChanceDataSO::GetAllChances() const {
    std::map<int32_t, int32_t> chances;
    for (const ChanceEntry& entry : ChanceEntries) chances[entry.selectCount] = entry.acquireChance;
    return chances;
}

}  // namespace cb
