/*
 * Finds and parses the race tower's tables and answers which towers are open on which weekday.
 * Aliases for the packed copies are registered during static initialisation, so the loaders can
 * later ask for them by table name. The loaders try the server's balance text first and turn to
 * the packed copy when that gives no usable rows, with the exact condition depending on the
 * loader. The weekly service keeps its parsed rows in one list, which its queries scan; until a
 * parse succeeds that list is empty and no tower counts as open.
 */
#include "modes/race_tower/race_tower_tables.h"

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/data/static_tables.h"
#include "core/managers/managers.h"
#include "engine/records/json.h"
#include "engine/records/record_json.h"

namespace cb {
namespace race_tower_tables {
namespace {

// Which list a name stands in decides its packed form: these are packed as one JSON text, those in
// kRowTables as a folder of row files. The names are constexpr, so they are ready when the
// initialiser below runs.
constexpr std::string_view kTextTables[] = {kStage, kWave, kReward, kShop, kWeeklyOpen};
constexpr std::string_view kRowTables[] = {kAchieve, kBuff, kRankReward, kServerPrice};

// The packed copies are the files the local server serves; the row tables also come one file a row.
const bool kRegistered = [] {
    for (std::string_view name : kTextTables)
        ResourceManager::RegisterAlias(StaticTables::PackedJsonPath(name),
                                       "tables/race_tower/" + std::string(name));
    for (std::string_view name : kRowTables)
        ResourceManager::RegisterAlias(StaticTables::PackedAssetPath(name),
                                       "tables/race_tower/rows/" + std::string(name));
    // Each type read through LoadRowTable is registered here; a new row table needs its name in
    // kRowTables, its type here and an instantiation below.
    RegisterRowAsset<RaceTowerAchieveDataSO>("race tower achievement row");
    RegisterRowAsset<RaceTowerBuffDataSO>("race tower buff row");
    RegisterRowAsset<RaceTowerRankRewardDataSO>("race tower rank reward row");
    RegisterRowAsset<RaceTowerServerPriceDataSO>("race tower prize row");
    return true;
}();

}  // namespace

template <class Row>
std::optional<std::vector<Row>> ParseRows(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const engine::Json wrapper = engine::Json::Parse(text);
    const engine::Json* rows = wrapper.IsObject() ? wrapper.Find("datas") : nullptr;
    // No list and an empty list differ: {"datas": []} yields an empty vector, which callers take
    // as a table that was read, while {"rows": []} yields nullopt and may lead to the packed copy.
    if (!rows || !rows->IsArray()) return std::nullopt;
    return engine::FromJson<std::vector<Row>>(*rows);
}

template <class Row>
std::optional<std::vector<Row>> LoadTextTable(std::string_view name, Fallback fallback) {
    const std::string balance = StaticTables::BalanceText(name);
    // With WhenEmpty, any text from the server is final: if it holds no rows list the result is
    // nullopt and the packed copy is not tried. With WhenNoRows the same text falls through to the
    // packed copy.
    if (fallback == Fallback::WhenEmpty && !balance.empty()) return ParseRows<Row>(balance);
    if (auto rows = ParseRows<Row>(balance)) return rows;
    return ParseRows<Row>(StaticTables::PackedText(StaticTables::PackedJsonPath(name)));
}

template <class Row>
std::vector<Row> LoadRowTable(std::string_view name) {
    // A rows list from the server replaces the packed rows entirely, even when it is empty; the
    // two are not merged.
    if (auto rows = ParseRows<Row>(StaticTables::BalanceText(name))) return *rows;
    std::vector<Row> rows;
    // Without a resource manager the result is an empty vector, which looks the same to the caller
    // as a table without rows.
    if (auto resources = Managers::Find<ResourceManager>())
        for (const auto& row : resources->LoadAllResourcesInFolder<Row>(StaticTables::PackedAssetPath(name)))
            if (row) rows.push_back(*row);
    return rows;
}

// The templates are defined in this source file, so other files can link only against the
// instantiations listed here. Using a loader with another row type elsewhere needs a line of its
// own.
template std::optional<std::vector<RaceTowerStageDataData>> ParseRows(std::string_view);
template std::optional<std::vector<RaceTowerRewardDataData>> ParseRows(std::string_view);
template std::optional<std::vector<RaceTowerWeeklyOpenRawData>> ParseRows(std::string_view);
template std::optional<std::vector<RaceTowerStageDataData>> LoadTextTable(std::string_view, Fallback);
template std::optional<std::vector<RaceTowerWaveDataData>> LoadTextTable(std::string_view, Fallback);
template std::optional<std::vector<RaceTowerRewardDataData>> LoadTextTable(std::string_view, Fallback);
template std::optional<std::vector<RaceTowerShopDataSO>> LoadTextTable(std::string_view, Fallback);
template std::vector<RaceTowerAchieveDataSO> LoadRowTable(std::string_view);
template std::vector<RaceTowerBuffDataSO> LoadRowTable(std::string_view);
template std::vector<RaceTowerRankRewardDataSO> LoadRowTable(std::string_view);
template std::vector<RaceTowerServerPriceDataSO> LoadRowTable(std::string_view);

}  // namespace race_tower_tables

void RaceTowerWeeklyOpenService::Initialize() {
    // A balance text with an empty "datas" list counts as read, so the packed copy is not
    // consulted and every tower is closed.
    if (TryParseJson(StaticTables::BalanceText(race_tower_tables::kWeeklyOpen), "balance")) return;
    const std::string packed =
        StaticTables::PackedText(StaticTables::PackedJsonPath(race_tower_tables::kWeeklyOpen));
    if (!packed.empty()) TryParseJson(packed, "packed");
}

// A race written as a member name ("Human") or a number ("2"); anything else is skipped.
bool RaceTowerWeeklyOpenService::TryParseJson(std::string_view json, std::string_view) {
    // Races are parsed as strings first because the lists may hold names or numbers; the loop
    // below turns them into enum values one by one, so a bad entry costs only itself and not the
    // whole table.
    auto raw = race_tower_tables::ParseRows<RaceTowerWeeklyOpenRawData>(json);
    if (!raw) return false;
    std::vector<RaceTowerWeeklyOepnDataData> rows;
    rows.reserve(raw->size());
    for (const RaceTowerWeeklyOpenRawData& day : *raw) {
        RaceTowerWeeklyOepnDataData row{day.id, day.Day, {}};
        for (const std::string& text : day.unitRaceTypeList)
            if (auto race = engine::ParseEnum<EUnitRaceType>(text)) row.unitRaceTypeList.push_back(*race);
        // A day whose entries were all skipped still gets its row, with an empty race list.
        rows.push_back(std::move(row));
    }
    // The list is replaced only after all rows are converted, so a failed parse leaves the earlier
    // rows in place. A successful one ends the life of references handed out by
    // GetOpenRacesForDay.
    _dataList = std::move(rows);
    return true;
}

const std::vector<EUnitRaceType>& RaceTowerWeeklyOpenService::GetOpenRacesForDay(int32_t weekday) const {
    // Static because the method returns a reference, which must outlive the call when no row
    // matches.
    static const std::vector<EUnitRaceType> kNone;
    for (const RaceTowerWeeklyOepnDataData& row : _dataList)
        if (row.Day == weekday) return row.unitRaceTypeList;
    return kNone;
}

bool RaceTowerWeeklyOpenService::IsRaceOpenToday(EUnitRaceType race, int32_t todayWeekday) const {
    const auto& open = GetOpenRacesForDay(todayWeekday);
    return std::find(open.begin(), open.end(), race) != open.end();
}

// Walks the rows in table order and does not sort or merge: a weekday with two rows naming the
// race appears twice.
std::vector<int32_t> RaceTowerWeeklyOpenService::GetOpenDaysForRace(EUnitRaceType race) const {
    std::vector<int32_t> days;
    for (const RaceTowerWeeklyOepnDataData& row : _dataList)
        if (std::find(row.unitRaceTypeList.begin(), row.unitRaceTypeList.end(), race) !=
            row.unitRaceTypeList.end())
            days.push_back(row.Day);
    return days;
}

std::vector<int32_t> RaceTowerWeeklyOpenService::GetOpenDaysForRaceWithoutWeekend(EUnitRaceType race) const {
    constexpr int32_t kSunday = 0, kSaturday = 6;
    std::vector<int32_t> days = GetOpenDaysForRace(race);
    // Keeps the order of the remaining days: 0, 1, 3, 6 becomes 1, 3.
    std::erase_if(days, [](int32_t day) { return day == kSunday || day == kSaturday; });
    return days;
}

}  // namespace cb
