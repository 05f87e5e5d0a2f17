/*
 * Loads the conveyor's reward rows and answers which row comes next in one level band. A load
 * fills the row table; BuildSequenceForLevel then sorts the positions of the matching rows into an
 * ordinary list and a loop list, and the walking queries read those lists. The lists hold
 * positions, not rows, and a load does not clear them, so a sequence has to be built again after
 * each load. The value -1 means "no row" throughout.
 */
#include "events/revoruze_dazer/revoruze_dazer_sequence_service.h"

#include <algorithm>

#include "core/data/balance_data_manager.h"
#include "core/data/static_tables.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "events/kit/event_days.h"

namespace cb {

namespace {

// The constant exists so that its initialiser registers the folder alias during static
// initialisation; its value is not read here.
const bool kFolders = [] {
    event_kit::AliasTableFolder(RevoruzeDazerSequenceService::FALLBACK_TABLE_PATH,
                                "tables/events/revoruze_dazer/RevoruzeDazerTableData");
    return true;
}();

// Empty text and text that throws while being read both give no table, so LoadTableData handles
// them like a missing one.
std::optional<RevoruzeDazerTableDataListWrapper> Parse(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        return engine::ReadJsonText<RevoruzeDazerTableDataListWrapper>(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int32_t IndexOf(const std::vector<int32_t>& list, int32_t value) {
    auto found = std::find(list.begin(), list.end(), value);
    return found == list.end() ? -1 : static_cast<int32_t>(found - list.begin());
}

}  // namespace

// One showable row is enough, and TakeRows then takes the whole table, rows that fail this test
// included. The shorter of the two reward lists counts: two currencies with no amounts make no
// pair.
bool RevoruzeDazerSequenceService::HasValidRows(const RevoruzeDazerTableDataListWrapper* wrapper) {
    if (!wrapper || wrapper->datas.empty()) return false;
    return std::any_of(wrapper->datas.begin(), wrapper->datas.end(),
                       [](const RevoruzeDazerTableDataJsonData& row) {
                           return row.startLevel >= 1 && row.endLevel >= 1 &&
                                  std::min(row.currencyType.size(), row.amount.size()) >= 1;
                       });
}

void RevoruzeDazerSequenceService::LoadTableData(BalanceDataManager* balance) {
    _isDataLoaded = false;
    _allTableData.clear();
    std::optional<RevoruzeDazerTableDataListWrapper> table;
    if (balance)
        if (auto text = balance->LoadBalanceData(kTableName)) table = Parse(*text);
    // The packed copy is also used when the balance table reads well but has no valid row, not
    // only when it is absent.
    if (!HasValidRows(table ? &*table : nullptr))
        table = Parse(StaticTables::PackedText(FALLBACK_TABLE_PATH));
    if (HasValidRows(table ? &*table : nullptr)) TakeRows(*table);
}

void RevoruzeDazerSequenceService::LoadFromText(const std::string& text) {
    _isDataLoaded = false;
    _allTableData.clear();
    if (auto table = Parse(text); HasValidRows(table ? &*table : nullptr)) TakeRows(*table);
}

// All rows or none: if one row throws while being converted, the rows already added are dropped
// and the service stays unloaded. Rows are appended, so both loaders empty the table first.
bool RevoruzeDazerSequenceService::TakeRows(const RevoruzeDazerTableDataListWrapper& wrapper) {
    try {
        for (const RevoruzeDazerTableDataJsonData& raw : wrapper.datas)
            _allTableData.push_back(RevoruzeDazerTableDataSOParser::FromJson(raw));
        _isDataLoaded = true;
    } catch (const std::exception& error) {
        engine::Log::Warn("the RevoruzeDazer table did not read: {}", error.what());
        _allTableData.clear();
    }
    return _isDataLoaded;
}

// ---- the band

void RevoruzeDazerSequenceService::BuildSequenceForLevel(int32_t level) {
    ResetSequence();
    // The level is recorded even when no row matches; HasSequence, not this value, tells whether
    // there is a band to walk.
    _currentSequenceLevel = level;
    bool rangeTaken = false;
    for (size_t i = 0; i < _allTableData.size(); ++i) {
        const RevoruzeDazerTableDataData& row = _allTableData[i];
        // Both ends belong to the band: a row for levels 10 to 20 matches 10 and 20 but not 21.
        if (level < row.startLevel || level > row.endLevel) continue;
        (row.isLoop ? _loopSheetIndices : _sequenceSheetIndices).push_back(static_cast<int32_t>(i));
        // The band's range comes from the first matching row, ordinary or loop; later matches add
        // their positions but do not widen it.
        if (!rangeTaken) {
            _currentSequenceStartLevel = row.startLevel;
            _currentSequenceEndLevel = row.endLevel;
            rangeTaken = true;
        }
    }
}

void RevoruzeDazerSequenceService::ResetSequence() {
    _sequenceSheetIndices.clear();
    _loopSheetIndices.clear();
    _currentSequenceLevel = 0;
    _currentSequenceStartLevel = 0;
    _currentSequenceEndLevel = 0;
}

// HasSequence looks at the ordinary rows alone, so a band made only of loop rows contains no level
// here.
bool RevoruzeDazerSequenceService::IsLevelInCurrentSequence(int32_t level) const {
    return HasSequence() && _currentSequenceStartLevel <= level && level <= _currentSequenceEndLevel;
}

// The build scans the table upwards, so each list is ascending and its last element is its
// largest. Ordinary rows 4, 5, 6 with loop rows 7, 8 give 8.
int32_t RevoruzeDazerSequenceService::GetCurrentBandLastIndex() const {
    const int32_t ordinary = _sequenceSheetIndices.empty() ? -1 : _sequenceSheetIndices.back();
    const int32_t loop = _loopSheetIndices.empty() ? -1 : _loopSheetIndices.back();
    return std::max(ordinary, loop);
}

const RevoruzeDazerTableDataData* RevoruzeDazerSequenceService::GetSlotData(int32_t sheetIdx) const {
    if (sheetIdx < 0 || sheetIdx >= static_cast<int32_t>(_allTableData.size())) return nullptr;
    return &_allTableData[sheetIdx];
}

// With ordinary rows 4, 5, 6 and loop rows 7, 8, the walk goes 4 to 5, 6 to 7, 7 to 8 and 8 back
// to 7. Without loop rows it ends after 6, and a position outside both lists has no successor.
int32_t RevoruzeDazerSequenceService::GetNextSheetIndex(int32_t sheetIdx) const {
    if (_sequenceSheetIndices.empty()) return -1;
    if (const int32_t k = IndexOf(_sequenceSheetIndices, sheetIdx); k >= 0) {
        if (k + 1 < static_cast<int32_t>(_sequenceSheetIndices.size())) return _sequenceSheetIndices[k + 1];
        return _loopSheetIndices.empty() ? -1 : _loopSheetIndices.front();
    }
    if (const int32_t k = IndexOf(_loopSheetIndices, sheetIdx); k >= 0)
        return _loopSheetIndices[(k + 1) % _loopSheetIndices.size()];
    return -1;
}

// Steps back while the neighbour has the same start level, which relies on a band's rows standing
// together. It reads the table and not the current sequence, so it also works for a row of the
// band that was left.
int32_t RevoruzeDazerSequenceService::GetBandStartIndex(int32_t sheetIdx) const {
    if (!GetSlotData(sheetIdx)) return -1;
    int32_t start = sheetIdx;
    while (start > 0 && _allTableData[start - 1].startLevel == _allTableData[sheetIdx].startLevel) --start;
    return start;
}

// Keeps the depth reached in the old band, moved on by one row. The new band must already be
// built. If it starts at 10, ends at 14 and loops from 13, then row 2 of an old band starting at 0
// gives 10 + (2 - 0 + 1) = 13, while row 5 gives 16, past the end, and so enters at the loop's
// first row, 13.
int32_t RevoruzeDazerSequenceService::GetContinuationSheetIndex(int32_t prevTopLeftSheetIdx) const {
    const int32_t first = FirstSheetIndex();
    if (first < 0) return first;
    const int32_t start = GetBandStartIndex(prevTopLeftSheetIdx);
    if (start < 0) return first;
    const int32_t candidate = first + (prevTopLeftSheetIdx - start + 1);
    if (candidate > GetCurrentBandLastIndex())
        return _loopSheetIndices.empty() ? GetCurrentBandLastIndex() : _loopSheetIndices.front();
    return candidate;
}

}  // namespace cb
