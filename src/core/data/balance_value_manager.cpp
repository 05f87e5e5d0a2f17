/*
 * Loads rows of named numbers from JSON and answers lookups by id or name. Initialisation and
 * reload both go through LoadBalanceDataAsync, which picks a source and hands its text to
 * ParseBalanceData; that fills the row vector and the two maps over it. Lookups test the loaded
 * flag first, then search one map, and the value getters build on the row getters. A row pointer
 * handed out is valid only until the rows are next replaced or cleared, so it must not be kept
 * across a reload or clean-up.
 */
#include "core/data/balance_value_manager.h"

#include "core/assets/game_assets.h"
#include "core/assets/resource_manager.h"
#include "core/data/balance_data_manager.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/records/json.h"
#include "engine/records/record_json.h"

namespace cb {
namespace {
const ManagerRegistration<BalanceValueManager> kRow("BalanceValueManager");
// The packed copy of the values lives with the core's tables.
const bool kPackedPath = [] {
    ResourceManager::RegisterAlias(std::string(BalanceValueManager::LOCAL_BALANCE_PATH),
                                   "tables/core/balance_data");
    return true;
}();
}  // namespace

engine::Task<> BalanceValueManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    _balanceDataManager = GetManager<BalanceDataManager>();
    if (!_balanceDataManager) co_return;  // stays uninitialised: every value reads 0
    co_await LoadBalanceDataAsync();
    co_await BaseManager::InitializeAsync();
}

void BalanceValueManager::Cleanup() {
    if (!IsInitialized()) return;
    _balanceValueDataById.clear();
    _balanceValueDataByName.clear();
    _rows.clear();
    _dataLoaded = false;
    _balanceDataManager = {};
    BaseManager::Cleanup();
}

engine::Task<> BalanceValueManager::ReloadBalanceDataAsync() {
    _balanceValueDataById.clear();
    _balanceValueDataByName.clear();
    _rows.clear();
    _dataLoaded = false;
    co_await LoadBalanceDataAsync();
}

engine::Task<> BalanceValueManager::LoadBalanceDataAsync() {
    try {
        std::optional<std::string> json;
        auto tables = _balanceDataManager ? _balanceDataManager : GetManager<BalanceDataManager>();
        // The server copy is used only if the table manager is initialised and has a non-empty
        // hash for this table. Otherwise json stays empty and the packed copy is tried.
        if (tables && tables->IsInitialized() && !tables->GetBalanceHash(BALANCE_TABLE_NAME).empty())
            json = tables->LoadBalanceData(BALANCE_TABLE_NAME);
        if (!json) {
            engine::Assets* assets = GameAssets();
            auto packed =
                assets ? assets->TryLoad<engine::TextAsset>(ResourceManager::ResolvePath(LOCAL_BALANCE_PATH))
                       : nullptr;
            if (!packed) co_return;
            json = packed->text;
        }
        ParseBalanceData(*json);
        _dataLoaded = true;
    } catch (const std::exception& error) {
        // The error ends here, so a failed load does not stop InitializeAsync from finishing.
        engine::Log::Warn("balance values could not be loaded: {}", error.what());
    }
}

void BalanceValueManager::ParseBalanceData(std::string_view json) {
    BalanceValueDataWrapper wrapper;
    try {
        // A text without rows leaves what was read before.
        engine::Json document = engine::Json::Parse(json);
        const engine::Json* rows = document.Find("datas");
        if (!rows || !rows->IsArray()) return;
        wrapper = engine::ReadJsonText<BalanceValueDataWrapper>(json);
    } catch (const std::exception& error) {
        engine::Log::Warn("balance values: {}", error.what());
        return;
    }
    // The maps are emptied before _rows is replaced because their pointers refer to elements of
    // the old vector. Only a completely read wrapper gets this far, so the earlier exits leave the
    // previous rows in use.
    _balanceValueDataById.clear();
    _balanceValueDataByName.clear();
    _rows = std::move(wrapper.datas);
    for (const BalanceValueData& row : _rows) {
        _balanceValueDataById.emplace(row.id, &row);  // the first row of an id wins
        // Unnamed rows can be found by id only. A repeated name keeps its first row: with rows (1,
        // x, 5) and (2, x, 7), the name x reads 5 while id 2 still reads 7.
        if (!row.name.empty()) _balanceValueDataByName.emplace(row.name, &row);
    }
}

const BalanceValueData* BalanceValueManager::GetData(int32_t id) const {
    if (!_dataLoaded) return nullptr;
    auto found = _balanceValueDataById.find(id);
    return found == _balanceValueDataById.end() ? nullptr : found->second;
}

const BalanceValueData* BalanceValueManager::GetDataByName(std::string_view name) const {
    if (!_dataLoaded || name.empty()) return nullptr;
    // The map is keyed by std::string and has no transparent hash, so the view must be copied into
    // a string to search.
    auto found = _balanceValueDataByName.find(std::string(name));
    return found == _balanceValueDataByName.end() ? nullptr : found->second;
}

float BalanceValueManager::GetValue(int32_t id) const {
    const BalanceValueData* row = GetData(id);
    return row ? row->value : DEFAULT_VALUE;
}

float BalanceValueManager::GetValueByName(std::string_view name) const {
    const BalanceValueData* row = GetDataByName(name);
    return row ? row->value : DEFAULT_VALUE;
}

}  // namespace cb
