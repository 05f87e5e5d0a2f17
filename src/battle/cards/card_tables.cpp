// The card table and its side tables: the server's balance table first, the packed copy otherwise,
// both read in table order; the side tables come packed only.
#include <algorithm>

#include "battle/cards/card_manager.h"
#include "core/assets/resource_manager.h"
#include "core/data/static_tables.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"

namespace cb {

namespace {
// Where the packed tables lie in the assets; "ScriptableObjects/..." is the name the code asks for.
const bool kAliases = [] {
    // Registered while kAliases is initialised, so no function has to be called for it. The packed
    // reads below ask for the left-hand names; a table moved in the assets needs only its
    // right-hand path changed.
    const std::pair<const char*, const char*> aliases[] = {
        {"ScriptableObjects/CardData", "tables/cards/CardData"},
        {"ScriptableObjects/EliteRewardData", "tables/cards/EliteRewardData"},
        {"ScriptableObjects/UnitPriority", "tables/cards/UnitPriority"},
        {"ScriptableObjects/UnitWeightSetting", "tables/cards/UnitWeightSetting"},
    };
    for (auto [game, asset] : aliases) ResourceManager::RegisterAlias(game, asset);
    return true;
}();

// Yields no rows when the resource manager is missing, the text is empty or the JSON does not
// read. Only the last case is logged, and a single unreadable row costs the whole table, since it
// is parsed as one.
template <class Row>
std::vector<Row> ReadPackedRows(std::string_view path) {
    if (!Managers::Find<ResourceManager>()) return {};
    const std::string text = StaticTables::PackedText(path);
    if (text.empty()) return {};
    try {
        return engine::ReadJsonText<std::vector<Row>>(text);
    } catch (const std::exception& e) {
        engine::Log::Warn("card side table {} does not read: {}", path, e.what());
        return {};
    }
}
}  // namespace

// Card type, unit and rank come as numbers and are cast, while effects come as names and are
// parsed. An unknown name is dropped along with its value so that the rest stay paired by index:
// names A, unknown, B with values 1, 2, 3 become A, B with 1, 3.
CardDataSO CardBalanceData::ToCardData() const {
    CardDataSO row;
    row.cardID = cardID;
    row.cardName = cardName;
    row.cardDescription = cardDescription;
    row.cardType = static_cast<ECardType>(cardType);
    row.targetUnit = static_cast<EUnitType>(targetUnit);
    for (size_t i = 0; i < effectTypes.size(); ++i) {
        std::optional<ECardEffectType> type = engine::ParseEnum<ECardEffectType>(effectTypes[i]);
        if (!type) continue;  // its value goes with it
        row.effectTypes.push_back(*type);
        // A short value list leaves the last effects without a value, so the two lists can differ
        // in length.
        if (i < effectValues.size()) row.effectValues.push_back(effectValues[i]);
    }
    // Values beyond the named effects stay; they pair with nothing.
    for (size_t i = effectTypes.size(); i < effectValues.size(); ++i)
        row.effectValues.push_back(effectValues[i]);
    row.weight = weight;
    row.maxCount = maxCount;
    row.cardRank = cardRank;
    row.unitLevelLimit = unitLevelLimit;
    row.combineCondition = static_cast<EUnitRankType>(combineCondition);
    row.parentCardIDs = parentCardIDs;
    return row;
}

// An empty result means that the table has no column for this type, which is not the same as a
// weight of zero.
std::optional<float> UnitWeightSettingSO::ColumnOf(EUnitType unitType) const {
    switch (unitType) {
        case EUnitType::Marine:
            return marine;
        case EUnitType::Turret:
            return turret;
        case EUnitType::Archon:
            return archon;
        case EUnitType::DrFrost:
            return drFrost;
        case EUnitType::Marauder:
            return marauder;
        case EUnitType::Templer:
            return templer;
        case EUnitType::Dragoon:
            return dragoon;
        case EUnitType::Vessel:
            return vessel;
        case EUnitType::Carrier:
            return carrier;
        case EUnitType::Ninja:
            return ninja;
        case EUnitType::Thor:
            return thor;
        case EUnitType::AirMan:
            return airMan;
        default:
            return std::nullopt;
    }
}

// Builds the rows aside and swaps them in at the end, so a false return leaves the present table
// untouched. A row that fails to convert is skipped alone, with a warning.
bool CardManager::LoadCardTableFromBalanceText(std::string_view json) {
    CardBalanceDataWrapper wrapper;
    try {
        wrapper = engine::ReadJsonText<CardBalanceDataWrapper>(json);
    } catch (const std::exception&) {
        return false;
    }
    // A missing "datas" counts as unreadable, and LoadCardTable then turns to the packed copy.
    if (!wrapper.datas) return false;
    std::vector<std::shared_ptr<const CardDataSO>> rows;
    rows.reserve(wrapper.datas->size());
    for (const CardBalanceData& raw : *wrapper.datas) {
        try {
            rows.push_back(std::make_shared<const CardDataSO>(raw.ToCardData()));
        } catch (const std::exception& e) {
            engine::Log::Warn("card row {} skipped: {}", raw.cardID, e.what());
        }
    }
    // An empty "datas" is an empty table, not a reason to fall back.
    _allCardData = std::move(rows);
    return true;
}

// Clearing the table releases its rows, so card pointers handed out earlier must not be used after
// a reload.
void CardManager::LoadCardTable() {
    _allCardData.clear();
    const std::string balance = StaticTables::BalanceText(kCardTableName);
    if (balance.empty() || !LoadCardTableFromBalanceText(balance)) LoadPackedCardTable();
}

void CardManager::LoadPackedCardTable() {
    // The packed copy is written in the balance form, so it keeps the table's order.
    const std::string packed = StaticTables::PackedText(kPackedCardDataPath);
    // The last resort: if the packed copy fails as well, the table ends up empty and card lookups
    // return null.
    if (packed.empty() || !LoadCardTableFromBalanceText(packed)) _allCardData.clear();
}

// Each table is emptied before reading, so a failed read leaves it empty instead of stale. Elite
// reward rows are kept as a list, duplicates included; in the two keyed tables a later row with
// the same key replaces the earlier one.
void CardManager::LoadSideTables() {
    _eliteRewardData.clear();
    for (EliteRewardDataSO& row : ReadPackedRows<EliteRewardDataSO>(kEliteRewardDataPath))
        _eliteRewardData.push_back(std::make_shared<const EliteRewardDataSO>(std::move(row)));
    _unitPriorityData.clear();
    for (const UnitPrioritySO& row : ReadPackedRows<UnitPrioritySO>(kUnitPriorityPath))
        _unitPriorityData[row.unitId] = row;
    _unitWeightSettingData.clear();
    for (const UnitWeightSettingSO& row : ReadPackedRows<UnitWeightSettingSO>(kUnitWeightSettingPath))
        _unitWeightSettingData[row.stageID] = row;
}

// Scans in table order, so the first row wins if an id occurs twice. An unknown id gives null,
// which callers must check. The table keeps ownership of the row.
const CardDataSO* CardManager::GetCardData(int32_t cardId) const {
    for (const auto& row : _allCardData)
        if (row && row->cardID == cardId) return row.get();
    return nullptr;
}

const CardDataSO* CardManager::GetCardByID(int32_t cardID) const { return GetCardData(cardID); }

// The pointers are borrowed from the table, in its order, and last only as long as its rows do.
std::vector<const CardDataSO*> CardManager::AllCards() const {
    std::vector<const CardDataSO*> out;
    out.reserve(_allCardData.size());
    for (const auto& row : _allCardData)
        if (row) out.push_back(row.get());
    return out;
}

}  // namespace cb
