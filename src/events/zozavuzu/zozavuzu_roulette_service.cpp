/*
 * Turns three tables into weighted draws for one season and one player level. The load fills the
 * full lists, ApplyTargetFilter copies the rows of one target kind into the filtered ones and
 * builds the level groups with their jackpots and weight sums, and the lookups and the draw read
 * only those filtered copies. So the order is load, filter, then ask: before the filter the
 * lookups find no group, row or price. Pointers and references handed out lead into the filtered
 * containers and end with the next load or change of kind.
 */
#include "events/zozavuzu/zozavuzu_roulette_service.h"

#include <algorithm>
#include <limits>

#include "core/data/balance_data_manager.h"
#include "core/data/static_tables.h"
#include "core/text/json_helpers.h"
#include "engine/app/random.h"
#include "events/kit/event_days.h"
#include "events/kit/target_display_component.h"

namespace cb {

namespace {

// The value itself carries nothing; its initialiser runs the two registrations during static
// initialisation, before a table is loaded through this file.
const bool kFolders = [] {
    event_kit::AliasTableFolder(ZozavuzuRouletteService::FALLBACK_TABLE_PATH,
                                "tables/events/zozavuzu/JackpotTable");
    event_kit::AliasTableFolder(ZozavuzuRouletteService::FALLBACK_PRICE_PATH,
                                "tables/events/zozavuzu/JackpotPriceData");
    return true;
}();

std::string TableText(BalanceDataManager* balance, const char* name, const char* fallback) {
    // A missing manager, a missing text and an empty text all lead to the packed copy.
    if (balance)
        if (auto text = balance->LoadBalanceData(name); text && !text->empty()) return *text;
    return StaticTables::PackedText(fallback);
}

// The rows of a table text; none when it does not read.
template <class Raw>
std::optional<std::vector<Raw>> ParseRows(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        return JsonHelper::FromJson<Raw>(text);
    } catch (const std::exception&) {
        // A text that fails to parse counts as no rows, so one bad table does not stop the loading
        // of the others.
        return std::nullopt;
    }
}

// The bound must be positive: a negative one would turn into a huge unsigned number. The draw
// below calls this only after it has found remaining weight, which keeps both of its bounds at 1
// or more.
int32_t Draw(int32_t bound) {
    return static_cast<int32_t>(engine::Random::Global().Below(static_cast<uint32_t>(bound)));
}

}  // namespace

JackpotTableData JackpotTableDataSOParser::FromJson(const JackpotTableDataJsonData& raw) {
    // The values are matched by position, so their order must follow the field order of
    // JackpotTableData. The enum casts check no range.
    return {raw.index,
            static_cast<ETargetItemType>(raw.target),
            raw.startLevel,
            raw.endLevel,
            static_cast<ECurrencyType>(raw.currencyType),
            raw.isSkinBox,
            raw.rewardBoxId,
            raw.amount,
            raw.weight};
}

JackpotTargetDataData JackpotTargetDataSOParser::FromJson(const JackpotTargetDataJsonData& raw) {
    return {raw.season, static_cast<ETargetItemType>(raw.target)};
}

// ---- loading

void ZozavuzuRouletteService::Clear() {
    _isDataLoaded = false;
    // _currentTarget keeps its old value, so this flag is what makes ApplyTargetFilter rebuild
    // after a reload with the same kind.
    _isTargetFilterApplied = false;
    _allTableData.clear();
    _allPriceData.clear();
    _targetDataMap.clear();
    ClearFiltered();
}

// These containers go together: the groups are filled by appending, so a leftover would double
// rows and weights on the next build.
void ZozavuzuRouletteService::ClearFiltered() {
    _tableData.clear();
    _priceData.clear();
    _levelGroupCaches.clear();
    _dataByIndex.clear();
    _targetItemByGroup.clear();
    _cachedTotalWeight.clear();
    _cachedWeightExcludingTarget.clear();
}

void ZozavuzuRouletteService::LoadTableData(BalanceDataManager* balance) {
    LoadFromTexts(TableText(balance, kTargetTableName, FALLBACK_TARGET_PATH),
                  TableText(balance, kTableName, FALLBACK_TABLE_PATH),
                  TableText(balance, kPriceTableName, FALLBACK_PRICE_PATH));
}

void ZozavuzuRouletteService::LoadFromTexts(const std::string& targets, const std::string& slots,
                                            const std::string& prices) {
    Clear();
    if (auto rows = ParseRows<JackpotTargetDataJsonData>(targets))
        for (const auto& raw : *rows) {
            const JackpotTargetDataData row = JackpotTargetDataSOParser::FromJson(raw);
            // When a season is listed twice, the later row wins.
            _targetDataMap[row.season] = row.target;
        }
    if (auto rows = ParseRows<JackpotTableDataJsonData>(slots)) {
        for (const auto& raw : *rows) _allTableData.push_back(JackpotTableDataSOParser::FromJson(raw));
        // Only the slot table decides whether data counts as loaded; missing targets or prices do
        // not change it.
        _isDataLoaded = !_allTableData.empty();
    }
    if (auto rows = ParseRows<JackpotPriceDataJsonData>(prices))
        for (const auto& raw : *rows) _allPriceData.push_back(JackpotPriceDataSOParser::FromJson(raw));
}

// ---- the season's kind

ETargetItemType ZozavuzuRouletteService::GetTargetForSeason(int32_t seasonNumber) const {
    auto found = _targetDataMap.find(seasonNumber);
    // A season without a row plays with the Currency kind.
    return found == _targetDataMap.end() ? ETargetItemType::Currency : found->second;
}

void ZozavuzuRouletteService::ApplyTargetFilter(int32_t seasonNumber) {
    const ETargetItemType target = GetTargetForSeason(seasonNumber);
    // A new season of the same kind changes nothing, so pointers taken earlier stay valid.
    if (_isTargetFilterApplied && target == _currentTarget) return;
    _currentTarget = target;
    ClearFiltered();
    for (const JackpotTableData& row : _allTableData)
        if (row.target == target) _tableData.push_back(row);
    // The copy keeps table order, and GetNextPriceData uses the position in this list as the
    // purchase step.
    for (const JackpotPriceDataData& row : _allPriceData)
        if (row.target == target) _priceData.push_back(row);
    BuildLevelGroups();
    BuildTargetItems();
    _isTargetFilterApplied = true;
}

void ZozavuzuRouletteService::BuildLevelGroups() {
    for (const JackpotTableData& row : _tableData) {
        const GroupKey key{row.startLevel, row.endLevel};
        auto group = std::find_if(_levelGroupCaches.begin(), _levelGroupCaches.end(),
                                  [&](const auto& entry) { return entry.first == key; });
        // The insert may move the vector's storage, so the iterator it returns must replace the
        // old one before the push below.
        if (group == _levelGroupCaches.end()) group = _levelGroupCaches.insert(group, {key, {}});
        group->second.push_back(row);
        // With a repeated index the last row is the one found by index, while the group keeps
        // both.
        _dataByIndex[row.index] = row;
    }
}

// The jackpot of a group is its lightest positive row, the first of equal ones.
void ZozavuzuRouletteService::BuildTargetItems() {
    for (const auto& [key, rows] : _levelGroupCaches) {
        int32_t sum = 0;
        std::optional<JackpotTableData> target;
        for (const JackpotTableData& row : rows) {
            if (row.weight <= 0) continue;
            sum += row.weight;
            // Weights 5, 0, 2, 2 give a sum of 9, the third row as jackpot and 7 without it.
            if (!target || row.weight < target->weight) target = row;
        }
        // An entry is written even for a group with no positive row (empty jackpot, sums 0), so
        // the later at() calls find a key for each group.
        _targetItemByGroup[key] = target;
        _cachedTotalWeight[key] = sum;
        _cachedWeightExcludingTarget[key] = target ? sum - target->weight : sum;
    }
}

// The earliest group whose range holds the level.
std::optional<ZozavuzuRouletteService::GroupKey> ZozavuzuRouletteService::FindGroup(int32_t level) const {
    // Both ends are inclusive. With groups 1-10 and 10-20, level 10 belongs to whichever appeared
    // first in the table.
    for (const auto& [key, rows] : _levelGroupCaches)
        if (key.first <= level && level <= key.second) return key;
    return std::nullopt;
}

// ---- lookups

const std::vector<JackpotTableData>& ZozavuzuRouletteService::GetSlotDataForLevel(int32_t level) const {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::vector<JackpotTableData> kNone;
    const auto key = FindGroup(level);
    if (!key) return kNone;
    for (const auto& [groupKey, rows] : _levelGroupCaches)
        if (groupKey == *key) return rows;
    return kNone;
}

const JackpotTableData* ZozavuzuRouletteService::GetTargetItemForLevel(int32_t level) const {
    const auto key = FindGroup(level);
    if (!key) return nullptr;
    auto found = _targetItemByGroup.find(*key);
    // The pointer leads into the optional stored in the map, not to a copy.
    return found != _targetItemByGroup.end() && found->second ? &*found->second : nullptr;
}

const JackpotTableData* ZozavuzuRouletteService::GetDataByIndex(int32_t index) const {
    auto found = _dataByIndex.find(index);
    return found == _dataByIndex.end() ? nullptr : &found->second;
}

const JackpotPriceDataData* ZozavuzuRouletteService::GetNextPriceData(int32_t purchaseIndex) const {
    // Without this return the clamp would get an upper bound of -1, below its lower one, which
    // std::clamp does not allow.
    if (_priceData.empty()) return nullptr;
    const int32_t last = static_cast<int32_t>(_priceData.size()) - 1;
    // With five price rows, step -1 gives row 0, step 3 gives row 3 and step 7 gives row 4.
    return &_priceData[std::clamp(purchaseIndex, 0, last)];
}

int32_t ZozavuzuRouletteService::GetTotalWeightForLevel(int32_t level, bool excludeTarget,
                                                        const std::vector<int32_t>* claimed) const {
    const auto key = FindGroup(level);
    if (!key) return 0;
    // With nothing claimed the sums made by BuildTargetItems already hold the answer; claims need
    // the walk over the rows below.
    if (!claimed || claimed->empty())
        return excludeTarget ? _cachedWeightExcludingTarget.at(*key) : _cachedTotalWeight.at(*key);
    const JackpotTableData* target = GetTargetItemForLevel(level);
    int32_t sum = 0;
    for (const JackpotTableData& row : GetSlotDataForLevel(level)) {
        if (row.weight <= 0) continue;
        if (excludeTarget && target && row.index == target->index) continue;
        if (std::find(claimed->begin(), claimed->end(), row.index) != claimed->end()) continue;
        sum += row.weight;
    }
    return sum;
}

// ---- the draw

// Without the guard the jackpot keeps its share tw / W of the whole group whatever is claimed; the
// rest of the roll is spread over the unclaimed rows by weight.
int32_t ZozavuzuRouletteService::SelectByWeightForLevel(int32_t level, bool excludeTarget,
                                                        const std::vector<int32_t>* claimed) const {
    const auto key = FindGroup(level);
    const std::vector<JackpotTableData>& rows = GetSlotDataForLevel(level);
    // A level outside the groups still gets an index: the first filtered row's, or 0 when there
    // are no rows.
    if (!key || rows.empty()) return _tableData.empty() ? 0 : _tableData.front().index;

    const JackpotTableData* target = GetTargetItemForLevel(level);
    const int32_t targetIndex = target ? target->index : -1;
    const int64_t targetWeight = target ? target->weight : 0;
    auto isClaimed = [&](int32_t index) {
        return claimed && std::find(claimed->begin(), claimed->end(), index) != claimed->end();
    };
    // The rows that share the part of the roll not kept for the jackpot. The sum and both loops
    // must use this same test, or the running sum would not end at remaining.
    auto counts = [&](const JackpotTableData& row) {
        return row.weight >= 1 && row.index != targetIndex && !isClaimed(row.index);
    };

    int64_t remaining = 0;
    for (const JackpotTableData& row : rows)
        if (counts(row)) remaining += row.weight;
    // Once every other slot is claimed the jackpot comes, guarded or not.
    if (remaining <= 0) return targetIndex >= 0 ? targetIndex : rows.back().index;

    // 64 bits, because the comparison in the unguarded loop multiplies two weight sums.
    const int64_t withoutTarget = _cachedWeightExcludingTarget.at(*key);
    const int64_t total = _cachedTotalWeight.at(*key);
    int32_t lastCounted = -1;
    int64_t running = 0;
    if (excludeTarget) {
        // Guarded draw: the roll covers only the unclaimed ordinary rows, so the jackpot cannot
        // come out of this branch.
        const int64_t r =
            Draw(static_cast<int32_t>(std::min<int64_t>(remaining, std::numeric_limits<int32_t>::max())));
        for (const JackpotTableData& row : rows) {
            if (!counts(row)) continue;
            running += row.weight;
            lastCounted = row.index;
            if (r < running) return row.index;
        }
    } else {
        const int64_t r =
            Draw(static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max())));
        if (r < targetWeight) return targetIndex;
        const int64_t s = r - targetWeight;
        for (const JackpotTableData& row : rows) {
            if (!counts(row)) continue;
            running += row.weight;
            lastCounted = row.index;
            // Compares s / withoutTarget with running / remaining without dividing. Take a jackpot
            // of 10 and rows A 30, B 20, C 40, with A claimed: withoutTarget is 90 and remaining
            // 60. B wins while s * 60 < 20 * 90, so for s from 0 to 29, and C for 30 to 89. The
            // jackpot keeps its 10 rolls of 100.
            if (s * remaining < running * withoutTarget) return row.index;
        }
    }
    // A roll below its bound has returned by the last counted row, where running equals remaining;
    // this only closes the function for other rolls.
    return lastCounted >= 0 ? lastCounted : targetIndex;
}

}  // namespace cb
