// The stage and wave tables: the server's balance table first, the packed copy when the server's
// is missing, empty or unreadable; rows are stored twenty to a frame so a long table never stalls
// one.
#include <optional>

#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/table_text.h"
#include "core/data/balance_data_manager.h"
#include "core/data/static_tables.h"
#include "core/text/json_helpers.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"

namespace cb {

namespace {

constexpr std::string_view kStageTable = "StageData";
constexpr std::string_view kWaveTable = "WaveData";
constexpr std::string_view kPackedStages = "JsonFiles/StageData";
constexpr std::string_view kPackedWaves = "JsonFiles/WaveData";

// The rows of a table text; nothing when it does not read or holds none.
}  // namespace

std::optional<std::string> StageManager::BalanceText(std::string_view tableName) const {
    if (!_balanceDataManager) return std::nullopt;
    return _balanceDataManager->LoadBalanceData(tableName);
}

// Turns an empty text into no text, so callers have one case to test for a packed file that gives
// nothing.
std::optional<std::string> StageManager::PackedText(std::string_view path) {
    std::string text = StaticTables::PackedText(path);
    if (text.empty()) return std::nullopt;
    return text;
}

// Fills the stage cache in three steps: server or packed rows, then the packed stages still
// lacking, then the loaded flag. If neither table reads, the flag is not set and the next request
// tries again.
engine::Task<> StageManager::LoadAllStageDataFromBalanceAsync() {
    if (!_balanceDataManager) co_return;
    // A server table that is empty or unreadable would leave the stages unloaded for good; the
    // packed copy stands in for it as for a missing one.
    auto rows = RowsOfTable<StageDataJsonData>(BalanceText(kStageTable));
    if (!rows) rows = RowsOfTable<StageDataJsonData>(PackedText(kPackedStages));
    if (!rows) co_return;
    // Cleared only once new rows are in hand, so a failed load does not empty the cache.
    _stageDataCache.Clear();
    int processed = 0;
    for (const StageDataJsonData& raw : *rows) {
        StageDataSO stage = StageDataSOParser::FromJson(raw);
        const int32_t id = stage.stageID;
        _stageDataCache.Put(id, std::move(stage));
        if (++processed % kRowsPerFrame == 0) co_await engine::NextFrame();
    }
    // Must come before the flag is set, so that this load does not announce a table that still
    // lacks its packed stages.
    SupplementStagesFromPackedFile();
    _stageDataCache.loaded = true;
}

// Stages that the server's table lacks come from the packed file.
void StageManager::SupplementStagesFromPackedFile() {
    auto rows = RowsOfTable<StageDataJsonData>(PackedText(kPackedStages));
    if (!rows) return;
    for (const StageDataJsonData& raw : *rows) {
        // Rows already stored win, so the packed file never overrides the server's values; it only
        // adds ids. If the server sends stages 1 and 2 and the file holds 1 to 3, only 3 is added.
        if (!_stageDataCache.Contains(raw.stageID))
            _stageDataCache.Put(raw.stageID, StageDataSOParser::FromJson(raw));
    }
}

// Works like the stage load but without the supplement: a wave that a readable server table lacks
// stays unknown, even if the packed file has it.
engine::Task<> StageManager::LoadAllWaveDataFromBalanceAsync() {
    if (!_balanceDataManager) co_return;
    auto rows = RowsOfTable<WaveDataJson>(BalanceText(kWaveTable));
    if (!rows) rows = RowsOfTable<WaveDataJson>(PackedText(kPackedWaves));
    if (!rows) co_return;
    _waveDataCache.Clear();
    int processed = 0;
    for (const WaveDataJson& raw : *rows) {
        WaveDataSO wave = WaveDataSOParser::FromJson(raw);
        const int32_t id = wave.waveID;
        _waveDataCache.Put(id, std::move(wave));
        if (++processed % kRowsPerFrame == 0) co_await engine::NextFrame();
    }
    _waveDataCache.loaded = true;
}

// Gives null both for an unknown id and for a table that could not be loaded.
engine::Task<const StageDataSO*> StageManager::GetStageDataAsync(int32_t stageId) {
    if (!_stageDataCache.loaded) co_await LoadAllStageDataFromBalanceAsync();
    co_return LoadStageData(stageId);
}

engine::Task<const StageDataSO*> StageManager::LoadStageDataAsync(int32_t stageId) {
    co_return co_await GetStageDataAsync(stageId);
}

// No value means that the stage is unknown; a stage with an empty name still gives a value.
engine::Task<std::optional<std::string>> StageManager::LoadStageNameAsync(int32_t stageId) {
    const StageDataSO* row = co_await LoadStageDataAsync(stageId);
    co_return row ? std::optional<std::string>(row->stageName) : std::nullopt;
}

engine::Task<const WaveDataSO*> StageManager::GetWaveDataAsync(int32_t waveId) {
    if (!_waveDataCache.loaded) co_await LoadAllWaveDataFromBalanceAsync();
    co_return _waveDataCache.Find(waveId);
}

engine::Task<const WaveDataSO*> StageManager::LoadWaveDataAsync(int32_t waveId) {
    co_return co_await GetWaveDataAsync(waveId);
}

// Does not load: callers that cannot wait get null until a load has finished.
const StageDataSO* StageManager::LoadStageData(int32_t stageId) const {
    return _stageDataCache.loaded ? _stageDataCache.Find(stageId) : nullptr;
}

bool StageManager::HasStageData(int32_t stageId) const {
    return _stageDataCache.loaded && _stageDataCache.Contains(stageId);
}

// Sorted by stage id because of the map, while GetAllStageDataAsList keeps the cache's own order.
// Both are empty before the load.
std::map<int32_t, const StageDataSO*> StageManager::GetAllStageData() const {
    std::map<int32_t, const StageDataSO*> all;
    if (_stageDataCache.loaded)
        for (int32_t id : _stageDataCache.Order()) all.emplace(id, _stageDataCache.Find(id));
    return all;
}

std::vector<const StageDataSO*> StageManager::GetAllStageDataAsList() const {
    std::vector<const StageDataSO*> all;
    if (!_stageDataCache.loaded) return all;
    for (int32_t id : _stageDataCache.Order()) all.push_back(_stageDataCache.Find(id));
    return all;
}

// Leaves the loaded flag alone. On an unloaded cache the next GetWaveDataAsync still loads the
// whole table, and its clear drops the row added here, so add waves after the table is loaded.
void StageManager::AddWaveDataToCache(int32_t waveId, WaveDataSO wave) {
    _waveDataCache.Put(waveId, std::move(wave));
}

// Row pointers handed out earlier must not be used after this. The extra reward and balancing
// caches have separate flags, which must fall together with their rows, or the loaders would take
// the emptied caches for full ones.
void StageManager::ClearTableCaches() {
    _stageDataCache.Clear();
    _waveDataCache.Clear();
    _stageExtraRewardCache.clear();
    _stageExtraRewardDataLoaded = false;
    _dynamicBalancingDataCache.clear();
    _dynamicBalancingDataLoaded = false;
    // Derived from the balancing rows just dropped, so it returns to neutral with them.
    _currentDynamicBalanceHpMultiplier = 1;
    _arkStageDataCache.Clear();
}

}  // namespace cb
