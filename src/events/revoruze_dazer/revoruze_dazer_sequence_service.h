// The RevoruzeDazer conveyor's table and the walk of one level band: the band's ordinary rows once,
// in table order, then its loop rows round and round. Rows are named by their sheet index, their
// position in the loaded table; a band's rows stand together in it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/table_converters.h"
#include "engine/records/fields.h"

namespace cb {

class BalanceDataManager;

// The conveyor's table as it arrives: {"datas": [rows]}.
struct RevoruzeDazerTableDataListWrapper {
    std::vector<RevoruzeDazerTableDataJsonData> datas;
    FIELDS(datas)
};

class RevoruzeDazerSequenceService {
public:
    static constexpr const char* kTableName = "RevoruzeDazerTableData";
    static constexpr const char* FALLBACK_TABLE_PATH = "JsonFiles/RevoruzeDazerTableData";

    // The table has a row that the conveyor can show: levels from 1 and a reward.
    static bool HasValidRows(const RevoruzeDazerTableDataListWrapper* wrapper);

    // The balance table, else the packed copy; unloaded when neither has a valid row.
    void LoadTableData(BalanceDataManager* balance);
    // For tests: the table as a text in the balance form.
    void LoadFromText(const std::string& text);

    void BuildSequenceForLevel(int32_t level);
    void ResetSequence();

    bool IsDataLoaded() const { return _isDataLoaded; }
    int32_t CurrentSequenceLevel() const { return _currentSequenceLevel; }
    bool HasSequence() const { return !_sequenceSheetIndices.empty(); }
    int32_t FirstSheetIndex() const { return HasSequence() ? _sequenceSheetIndices.front() : -1; }
    int32_t LastSheetIndex() const { return GetCurrentBandLastIndex(); }
    // The band's final reward row: the later of its last ordinary and last loop rows.
    int32_t GetCurrentBandLastIndex() const;

    const RevoruzeDazerTableDataData* GetSlotData(int32_t sheetIdx) const;
    // The row after this one in the band's walk; -1 when none.
    int32_t GetNextSheetIndex(int32_t sheetIdx) const;
    bool IsLevelInCurrentSequence(int32_t level) const;
    int32_t GetBandStartIndex(int32_t sheetIdx) const;
    // Where a new band enters, following the old band's row at the top-left of the conveyor.
    int32_t GetContinuationSheetIndex(int32_t prevTopLeftSheetIdx) const;

private:
    bool TakeRows(const RevoruzeDazerTableDataListWrapper& wrapper);

    std::vector<RevoruzeDazerTableDataData> _allTableData;
    bool _isDataLoaded = false;
    std::vector<int32_t> _sequenceSheetIndices;
    std::vector<int32_t> _loopSheetIndices;
    int32_t _currentSequenceLevel = 0;
    int32_t _currentSequenceStartLevel = 0;
    int32_t _currentSequenceEndLevel = 0;
};

}  // namespace cb
