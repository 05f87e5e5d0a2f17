/*
 * Turns the raw rows of the five currency tables into run-time rows and looks up single settings
 * in them. LoadCurrencyTables asks the balance source for each table's text, parses it through the
 * matching parser, and then fills the lists that are still empty from the packed source.
 * Undeclared currency and rarity numbers become a fallback value instead of failing the row.
 */
#include "player/tables/currency_tables.h"

#include <algorithm>

#include "engine/records/record_json.h"

namespace cb {

namespace {

// The cast comes first because the check works on the enum. As a rarity, 4 is declared and gives
// Legendary, while 7 is past the last member and gives the fallback, Common.
template <typename E>
E DeclaredOr(int32_t value, E fallback) {
    E e = static_cast<E>(value);
    return engine::IsDefined(e) ? e : fallback;
}

template <typename Parser, typename Raw>
auto ParseList(const std::vector<Raw>& raws) {
    // The call inside decltype is never evaluated, it only names the row type, so an empty list is
    // fine here.
    std::vector<decltype(Parser::FromJson(raws.front()))> rows;
    rows.reserve(raws.size());
    for (const Raw& raw : raws) rows.push_back(Parser::FromJson(raw));
    return rows;
}

// Rows from a balance table's text; nothing when the text is absent, empty or has no rows. A text
// that cannot be read throws.
template <typename Parser, typename Raw, typename Rows>
bool TakeBalanceRows(const TableTextSource& source, std::string_view name, Rows& into) {
    std::optional<std::string> text = source(name);
    if (!text || text->empty()) return false;
    auto wrapper = engine::ReadJsonText<BalanceRows<Raw>>(*text);
    if (wrapper.datas.empty()) return false;
    // Assigned only after the whole text has been read, so a text that cannot be read leaves the
    // list as it was.
    into = Parser::FromJsonList(wrapper.datas);
    return true;
}

template <typename Parser, typename Raw, typename Rows>
void TakePackedRowsIfEmpty(const TableTextSource& source, std::string_view name, Rows& into) {
    // A list already filled from the balance table is left alone, so rows of the two sources never
    // mix in one table.
    if (!into.empty()) return;
    try {
        TakeBalanceRows<Parser, Raw>(source, name, into);
    } catch (const std::exception&) {
        // A broken packed copy leaves the list empty; lookups then use the built-in defaults.
    }
}

}  // namespace

// The raw row has no memo, so that field stays empty in the result.
CurrencyDataSO CurrencyDataSOParser::FromJson(const CurrencyDataJsonData& raw) {
    CurrencyDataSO row;
    row.currencyType = ParseCurrencyType(raw.currencyType);
    row.currencyTypeS = raw.currencyTypeS;
    row.currencyName = raw.currencyName;
    row.iconPath = raw.iconPath;
    row.rarity = ParseRarity(raw.rarity);
    row.description = raw.description;
    row.acquisitionPaths = raw.acquisitionPaths;
    row.acquisitionRouteTypes = ConvertRouteTypes(raw.acquisitionRouteTypes);
    return row;
}

std::vector<CurrencyDataSO> CurrencyDataSOParser::FromJsonList(
    const std::vector<CurrencyDataJsonData>& raws) {
    return ParseList<CurrencyDataSOParser>(raws);
}

ECurrencyType CurrencyDataSOParser::ParseCurrencyType(int32_t value) {
    return DeclaredOr(value, ECurrencyType::None);
}

EChipRarityType CurrencyDataSOParser::ParseRarity(int32_t value) {
    return DeclaredOr(value, EChipRarityType::Common);
}

// A text that names no route becomes Default instead of being dropped, which keeps entry i matched
// to path i: "shop" and "xyz" give Shop and Default.
std::vector<EAcquisitionRouteType> CurrencyDataSOParser::ConvertRouteTypes(
    const std::vector<std::string>& texts) {
    std::vector<EAcquisitionRouteType> routes;
    routes.reserve(texts.size());
    for (const std::string& text : texts)
        routes.push_back(engine::ParseEnum<EAcquisitionRouteType>(text, /*ignoreCase=*/true)
                             .value_or(EAcquisitionRouteType::Default));
    return routes;
}

StaminaSettingDataSO StaminaSettingDataSOParser::FromJson(const StaminaSettingDataJsonData& raw) {
    // The id is cast without a check. An undeclared one keeps its row but matches no lookup by a
    // declared id.
    return {static_cast<EStaminaSettingID>(raw.settingID), raw.settingName, raw.value, raw.unit,
            raw.description};
}

std::vector<StaminaSettingDataSO> StaminaSettingDataSOParser::FromJsonList(
    const std::vector<StaminaSettingDataJsonData>& raws) {
    return ParseList<StaminaSettingDataSOParser>(raws);
}

SkinDropDataSO SkinDropDataSOParser::FromJson(const SkinDropDataJsonData& raw) {
    SkinDropDataSO row;
    row.index = raw.index;
    row.skinboxType = ParseCurrencyType(raw.skinboxType);
    // Pairs the numbered columns as skin and weight so that one loop can treat the eight slots
    // alike. The order must follow the column numbers.
    const int32_t slots[SkinDropDataSO::kSlotCount][2] = {
        {raw.randomskin1, raw.weight1}, {raw.randomskin2, raw.weight2}, {raw.randomskin3, raw.weight3},
        {raw.randomskin4, raw.weight4}, {raw.randomskin5, raw.weight5}, {raw.randomskin6, raw.weight6},
        {raw.randomskin7, raw.weight7}, {raw.randomskin8, raw.weight8}};
    // The raw weight decides the skin before it is clamped: a weight of -2 gives a slot with None
    // and 0.
    for (int i = 0; i < SkinDropDataSO::kSlotCount; ++i)
        row.slots[i] = {ParseRandomSkin(slots[i][0], slots[i][1]), std::max(slots[i][1], 0)};
    return row;
}

std::vector<SkinDropDataSO> SkinDropDataSOParser::FromJsonList(
    const std::vector<SkinDropDataJsonData>& raws) {
    return ParseList<SkinDropDataSOParser>(raws);
}

ECurrencyType SkinDropDataSOParser::ParseCurrencyType(int32_t value) {
    return DeclaredOr(value, ECurrencyType::None);
}

ECurrencyType SkinDropDataSOParser::ParseRandomSkin(int32_t skin, int32_t weight) {
    return weight < 1 ? ECurrencyType::None : ParseCurrencyType(skin);
}

// Fills the struct by position, so this list must keep the order of RelicBoxDataSO's fields. A
// negative weight becomes 0; relicId and amount pass through unchanged.
RelicBoxDataSO RelicBoxDataSOParser::FromJson(const RelicBoxDataJsonData& raw) {
    return {raw.id,
            raw.isSelectBox,
            ParseCurrencyType(raw.boxCurrency),
            ParseCurrencyType(raw.currencyType),
            raw.relicId,
            raw.amount,
            std::max(raw.weight, 0)};
}

std::vector<RelicBoxDataSO> RelicBoxDataSOParser::FromJsonList(
    const std::vector<RelicBoxDataJsonData>& raws) {
    return ParseList<RelicBoxDataSOParser>(raws);
}

ECurrencyType RelicBoxDataSOParser::ParseCurrencyType(int32_t value) {
    return DeclaredOr(value, ECurrencyType::None);
}

// An empty list gives the fallback, which is how a wallet gets its built-in amounts when no table
// was loaded.
int32_t GetCurrencySettingValue(const std::vector<CurrencySettingsDataSO>& rows, std::string_view id,
                                int32_t fallback) {
    for (const CurrencySettingsDataSO& row : rows)
        if (row.settingID == id) return row.defaultValue;
    return fallback;
}

int32_t GetStaminaSettingValue(const std::vector<StaminaSettingDataSO>& rows, EStaminaSettingID id,
                               int32_t fallback) {
    for (const StaminaSettingDataSO& row : rows)
        if (row.settingID == id) return row.value;
    return fallback;
}

// Balance first, packed second: the second pass relies on empty lists to see what the first one
// did not deliver.
CurrencyTables LoadCurrencyTables(const TableTextSource& balance, const TableTextSource& packed) {
    CurrencyTables tables;
    // Either source may be an empty function; calling one would throw, so each is tested before
    // use.
    if (balance) {
        // One try spans all five reads. If StaminaSettingData cannot be read, the currency
        // settings already taken stay, and the other four lists are left for the packed copies.
        try {
            TakeBalanceRows<CurrencySettingsDataSOParser, CurrencySettingsDataJsonData>(
                balance, "CurrencySettingsData", tables.currencySettings);
            TakeBalanceRows<StaminaSettingDataSOParser, StaminaSettingDataJsonData>(
                balance, "StaminaSettingData", tables.staminaSettings);
            TakeBalanceRows<CurrencyDataSOParser, CurrencyDataJsonData>(balance, "CurrencyData",
                                                                        tables.currencyData);
            TakeBalanceRows<SkinDropDataSOParser, SkinDropDataJsonData>(balance, "SkinDropData",
                                                                        tables.skinDrops);
            TakeBalanceRows<RelicBoxDataSOParser, RelicBoxDataJsonData>(balance, "RelicBoxData",
                                                                        tables.relicBoxes);
        } catch (const std::exception&) {
            // The tables not read yet come from the packed copies below.
        }
    }
    // Without a packed source the unfilled lists stay empty, as when GenerateDefaultCurrencyData
    // passes null.
    if (!packed) return tables;
    // Unlike the balance pass, errors are caught table by table here, so one broken packed copy
    // does not stop the next from loading.
    TakePackedRowsIfEmpty<CurrencySettingsDataSOParser, CurrencySettingsDataJsonData>(
        packed, "CurrencySettingsData", tables.currencySettings);
    TakePackedRowsIfEmpty<StaminaSettingDataSOParser, StaminaSettingDataJsonData>(
        packed, "StaminaSettingData", tables.staminaSettings);
    TakePackedRowsIfEmpty<CurrencyDataSOParser, CurrencyDataJsonData>(packed, "CurrencyData",
                                                                      tables.currencyData);
    TakePackedRowsIfEmpty<SkinDropDataSOParser, SkinDropDataJsonData>(packed, "SkinDropData",
                                                                      tables.skinDrops);
    TakePackedRowsIfEmpty<RelicBoxDataSOParser, RelicBoxDataJsonData>(packed, "RelicBoxData",
                                                                      tables.relicBoxes);
    return tables;
}

}  // namespace cb
