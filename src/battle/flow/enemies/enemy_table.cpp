// The enemy table: loaded once per battle into a cache by id, the server's balance table first
// and the packed rows when it has no rows; a spawn that starts before the table has arrived waits
// for it, but not for ever.
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/tables/enemy_rows.h"
#include "core/assets/resource_manager.h"
#include "core/data/balance_data_manager.h"
#include "core/text/json_helpers.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "engine/values/composite_format.h"

namespace cb {

namespace {
constexpr std::string_view kEnemyTable = "EnemyData";
constexpr std::string_view kPackedRows = "ScriptableObjects/EnemyData";
}  // namespace

engine::Task<> EnemyManager::LoadEnemyBalanceDataAsync() {
    std::optional<std::string> text;
    if (_balanceDataManager) text = _balanceDataManager->LoadBalanceData(kEnemyTable);
    std::vector<EnemyDataJson> rows;
    if (text && !text->empty()) {
        try {
            rows = JsonHelper::FromJson<EnemyDataJson>(*text);
        } catch (const std::exception& error) {
            engine::Log::Warn("the enemy table did not read: {}", error.what());
        }
    }
    if (!rows.empty()) {
        for (const EnemyDataJson& raw : rows)
            _enemyDataCache.insert_or_assign(
                raw.enemyID,
                std::make_shared<const EnemyDataSO>(EnemyDataConverter::ConvertJsonToEnemyDataSO(raw)));
        _balanceDataLoaded = true;
        co_return;
    }
    // A missing, empty or unreadable server table would hold every wave for ever: the packed
    // rows stand in for it.
    auto resources = GetManager<ResourceManager>();
    if (!resources) co_return;
    auto packed = resources->LoadAllCached<EnemyDataSO>(kPackedRows);
    if (packed.empty()) co_return;
    _enemyDataCache.clear();
    for (const auto& row : packed) _enemyDataCache.insert_or_assign(row->enemyID, row);
    _balanceDataLoaded = true;
}

engine::Task<bool> EnemyManager::EnsureBalanceDataLoadedAsync() {
    if (_balanceDataLoaded) co_return true;
    if (!_balanceDataManager) {
        _balanceDataManager = GetManager<BalanceDataManager>();
        co_await LoadEnemyBalanceDataAsync();
        if (_balanceDataLoaded) co_return true;
    }
    for (int checks = 0; !_balanceDataLoaded; ++checks) {
        if (!_balanceDataManager) co_return false;
        if (checks >= kBalanceDataMaxChecks) {
            engine::Log::Error("the enemy table did not arrive; the wave spawns nothing");
            co_return false;
        }
        co_await engine::DelayMs(BALANCE_DATA_CHECK_INTERVAL_MS);
    }
    co_return true;
}

engine::Task<EnemyRow> EnemyManager::LoadEnemyDataAsync(int32_t enemyId) {
    for (int checks = 0; !_balanceDataLoaded && _balanceDataManager && checks < kBalanceDataMaxChecks;
         ++checks)
        co_await engine::DelayMs(BALANCE_DATA_CHECK_INTERVAL_MS);
    if (_balanceDataLoaded)
        if (auto found = _enemyDataCache.find(enemyId); found != _enemyDataCache.end())
            co_return found->second;
    auto resources = GetManager<ResourceManager>();
    if (!resources) co_return nullptr;
    auto row = co_await resources->LoadResourceAsync<EnemyDataSO>(
        engine::Compose("{0}/{1}", kPackedRows, enemyId), true);
    if (!row) co_return nullptr;
    EnemyRow shared = row;
    _enemyDataCache.insert_or_assign(enemyId, shared);
    co_return shared;
}

}  // namespace cb
