/*
 * Turns the JSON text of five pass tables into typed rows, and during static initialization
 * registers the row asset types and the asset names behind the tables' paths. The Parse methods go
 * through ReadDatas, which checks the document, reads the wrapper and converts the rows one by one
 * in file order. Four of them share one raw layout and one conversion template, differing only in
 * the row and wrapper types they name. The level pass has its own conversion, because its second
 * track is a list of currency names paired by position with amounts.
 */
#include "meta/passes/battle_pass_tables.h"

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "engine/records/json.h"
#include "engine/records/record_json.h"
#include "engine/values/enum_names.h"

namespace cb {

namespace {

// The constant exists so that its initializer runs the registrations during static initialization;
// the value is only a carrier.
const bool kRegistered = [] {
    RegisterRowAsset<DailyBattlePassSO>("daily pass row");
    RegisterRowAsset<HordeBattlePassSO>("horde pass row");
    RegisterRowAsset<LevelBattlePassSO>("level pass row");
    RegisterRowAsset<ArkPassDataSO>("Ark pass row");
    RegisterRowAsset<VanguardPassDataSO>("duel pass row");
    // The pass id list's path is written out here and equals PassProductIds::kPackedPath, so the
    // two must change together.
    const std::pair<std::string_view, const char*> aliases[] = {
        {PassTablePaths::DailyJson, "tables/passes/DailyBattlePass"},
        {PassTablePaths::LevelJson, "tables/passes/LevelBattlePass"},
        {PassTablePaths::HordeJson, "tables/passes/HordeBattlePass"},
        {PassTablePaths::SkinJson, "tables/passes/SkinBattlePass"},
        {PassTablePaths::MinionJson, "tables/passes/MinionPassData"},
        {PassTablePaths::ScheduleJson, "tables/passes/BattlePassSchedule"},
        {"JsonFiles/PassIDList", "tables/passes/PassIDList"},
        {PassTablePaths::DailyRows, "tables/passes/rows/daily"},
        {PassTablePaths::HordeRows, "tables/passes/rows/horde"},
        {PassTablePaths::LevelRows, "tables/passes/rows/level"},
    };
    for (auto [game, asset] : aliases) ResourceManager::RegisterAlias(std::string(game), asset);
    return true;
}();

// The rows of the file's wrapper, each turned into Row. Broken JSON throws, as the manager's start
// wants; a text that is no wrapper or has no `datas` gives none.
template <class Wrapper, class Convert>
auto ReadDatas(std::string_view json, Convert convert) {
    using Raw = typename decltype(Wrapper::datas)::value_type;
    // The row type is whatever convert returns for a raw row, so a caller names only the wrapper.
    std::vector<decltype(convert(std::declval<const Raw&>()))> rows;
    if (json.empty()) return rows;
    const engine::Json document = engine::Json::Parse(json);
    if (!document.IsObject() || !document.Find("datas")) return rows;
    for (const Raw& raw : engine::FromJson<Wrapper>(document).datas) rows.push_back(convert(raw));
    return rows;
}

template <class Row, class Wrapper>
std::vector<Row> ReadLevelRows(std::string_view json) {
    using Raw = BattlePassDataParser::DailyBattlePassJson;
    return ReadDatas<Wrapper>(json, [](const Raw& raw) { return raw.template FromJson<Row>(); });
}

// The number is not checked against the enum's names, so an unlisted one passes through unchanged.
ECurrencyType AsCurrency(int32_t value) { return static_cast<ECurrencyType>(value); }

}  // namespace

// The body stands in this source file, so the template is instantiated for the row types used
// here; a call from another file with a new row type would not link.
template <class Row>
Row BattlePassDataParser::DailyBattlePassJson::FromJson() const {
    Row row;
    row.level = level;
    row.firstRewardType = AsCurrency(firstRewardType);
    row.firstRewardValue = firstRewardValue;
    row.secondRewardType = AsCurrency(secondRewardType);
    row.secondRewardValue = secondRewardValue;
    row.thirdRewardType = AsCurrency(thirdRewardType);
    row.thirdRewardValue = thirdRewardValue;
    row.battlePassLevelXP = battlePassLevelXP;
    return row;
}

// A second-track name that names no currency is dropped together with its amount, so that every
// later reward keeps its own amount.
LevelBattlePassSO BattlePassDataParser::LevelBattlePassJson::FromJson() const {
    LevelBattlePassSO row;
    row.level = level;
    row.firstRewardType = AsCurrency(firstRewardType);
    row.firstRewardValue = firstRewardValue;
    // Names [A, unknown, C] with amounts [10, 20, 30] give the types [A, C] and the values [10,
    // 30].
    for (size_t i = 0; i < secondRewardType.size(); ++i) {
        std::optional<ECurrencyType> type = engine::ParseEnum<ECurrencyType>(secondRewardType[i]);
        if (!type) continue;
        row.secondRewardType.push_back(*type);
        // A known name past the end of the amounts is kept without one, so the type list can be
        // the longer of the two.
        if (i < secondRewardValue.size()) row.secondRewardValue.push_back(secondRewardValue[i]);
    }
    // Amounts past the last name are carried over unpaired: one name with amounts 10 and 5 leaves
    // one type and two values.
    for (size_t i = secondRewardType.size(); i < secondRewardValue.size(); ++i)
        row.secondRewardValue.push_back(secondRewardValue[i]);
    row.battlePassLevelXP = battlePassLevelXP;
    row.internalLevel = internalLevel;
    return row;
}

std::vector<DailyBattlePassSO> BattlePassDataParser::ParseDailyBattlePassJson(std::string_view json) {
    return ReadLevelRows<DailyBattlePassSO, DailyBattlePassListWrapper>(json);
}

std::vector<HordeBattlePassSO> BattlePassDataParser::ParseHordeBattlePassJson(std::string_view json) {
    return ReadLevelRows<HordeBattlePassSO, HordeBattlePassListWrapper>(json);
}

std::vector<SkinBattlePassSO> BattlePassDataParser::ParseSkinBattlePassJson(std::string_view json) {
    return ReadLevelRows<SkinBattlePassSO, SkinBattlePassListWrapper>(json);
}

std::vector<MinionPassDataSO> BattlePassDataParser::ParseMinionBattlePassJson(std::string_view json) {
    return ReadLevelRows<MinionPassDataSO, MinionBattlePassListWrapper>(json);
}

std::vector<LevelBattlePassSO> BattlePassDataParser::ParseLevelBattlePassJson(std::string_view json) {
    return ReadDatas<LevelBattlePassListWrapper>(
        json, [](const LevelBattlePassJson& raw) { return raw.FromJson(); });
}

}  // namespace cb
