// The tables that the stage manager loads beside its stages and waves: Ark stages, the extra
// rewards per level reached, and the dynamic balancing of frontier stages.
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/stage_unlock_manager.h"
#include "battle/flow/stage/table_text.h"
#include "core/assets/resource_manager.h"
#include "core/text/json_helpers.h"
#include "engine/app/random.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {

constexpr std::string_view kArkTable = "ArkStageData";
constexpr std::string_view kArkAssets = "ScriptableObjects/ArkStageData";
constexpr std::string_view kExtraRewardTable = "StageExtraRewardData";
constexpr std::string_view kExtraRewardAssets = "ScriptableObjects/StageExtraRewardData";
constexpr std::string_view kBalancingTable = "DynamicBalancingData";
constexpr std::string_view kPackedBalancing = "JsonFiles/DynamicBalancingData";
// Level 21 is the last that pays, read from slot 20 of a reward row.
constexpr int32_t kLastRewardLevel = 21;  // a clear at level 20 counts as reaching 21

// A missing resource manager and a folder without rows both give an empty list, so callers test
// only for empty.
template <class Row>
std::vector<std::shared_ptr<Row>> PackedRows(std::string_view folder) {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return {};
    return resources->LoadAllCached<Row>(folder);
}

}  // namespace

// ---- Ark stages ----

engine::Task<> StageManager::LoadAllArkStageDataFromBalanceAsync() {
    // Without the balance manager nothing is marked as loaded, so the next async request tries
    // again.
    if (!_balanceDataManager) co_return;
    std::optional<std::string> text = BalanceText(kArkTable);
    if (!text || text->empty()) {
        auto assets = PackedRows<ArkStageDataSO>(kArkAssets);
        if (!assets.empty()) {
            _arkStageDataCache.Clear();
            for (const auto& row : assets) _arkStageDataCache.Put(row->stageID, *row);
        }
        // Set even when no asset was found: GetArkStageDataAsync then answers from the cache as it
        // stands and does not start this load at every request.
        _arkStageDataCache.loaded = true;
        co_return;
    }
    auto rows = RowsOfTable<ArkStageDataJson>(text);
    // Rows are parsed before the cache is cleared, so a text that does not read leaves the rows
    // already held in place.
    if (!rows) co_return;
    _arkStageDataCache.Clear();
    int processed = 0;
    for (const ArkStageDataJson& raw : *rows) {
        ArkStageDataSO ark = ArkStageDataSOParser::FromJson(raw);
        // The id is taken out first because ark is moved from in the same call, and the order in
        // which arguments are evaluated is not fixed.
        const int32_t id = ark.stageID;
        _arkStageDataCache.Put(id, std::move(ark));
        // Counts before testing, so the pause comes after a full batch: at twenty rows a frame,
        // after row 20, 40 and so on.
        if (++processed % kRowsPerFrame == 0) co_await engine::NextFrame();
    }
    _arkStageDataCache.loaded = true;
}

engine::Task<const ArkStageDataSO*> StageManager::GetArkStageDataAsync(int32_t stageId) {
    if (!_arkStageDataCache.loaded) co_await LoadAllArkStageDataFromBalanceAsync();
    co_return _arkStageDataCache.Find(stageId);
}

// Cannot wait for a load, so it fills an unloaded cache from the packed assets alone. That fill
// counts as loaded, and GetArkStageDataAsync then uses it without asking for the balance table.
const ArkStageDataSO* StageManager::GetArkStageData(int32_t stageId) {
    if (!_arkStageDataCache.loaded) {
        auto assets = PackedRows<ArkStageDataSO>(kArkAssets);
        // The flag stays down here, so a later call looks for the assets again.
        if (assets.empty()) return nullptr;
        _arkStageDataCache.Clear();
        for (const auto& row : assets) _arkStageDataCache.Put(row->stageID, *row);
        _arkStageDataCache.loaded = true;
    }
    return _arkStageDataCache.Find(stageId);
}

// Never starts a load: before one has finished the answer is false, even for a stage that the
// table holds.
bool StageManager::HasArkStageData(int32_t stageId) const {
    return _arkStageDataCache.loaded && _arkStageDataCache.Contains(stageId);
}

// ---- Extra rewards ----

engine::Task<> StageManager::LoadAllStageExtraRewardDataFromBalanceAsync() {
    if (!_balanceDataManager) co_return;
    std::optional<std::string> text = BalanceText(kExtraRewardTable);
    if (!text || text->empty()) {
        auto assets = PackedRows<StageExtraRewardDataSO>(kExtraRewardAssets);
        // Unlike the Ark table, finding no assets leaves this one unloaded, and the next request
        // searches again.
        if (assets.empty()) co_return;
        _stageExtraRewardCache.clear();
        // A stage may own several rows. They keep their table order, which decides the winner when
        // two of them pay the same currency.
        for (const auto& row : assets) _stageExtraRewardCache[row->stageID].push_back(*row);
        _stageExtraRewardDataLoaded = true;
        co_return;
    }
    auto rows = RowsOfTable<StageExtraRewardJsonData>(text);
    if (!rows) co_return;
    _stageExtraRewardCache.clear();
    int processed = 0;
    for (const StageExtraRewardJsonData& raw : *rows) {
        StageExtraRewardDataSO row = StageExtraRewardDataSOParser::FromJson(raw);
        _stageExtraRewardCache[row.stageID].push_back(std::move(row));
        if (++processed % kRowsPerFrame == 0) co_await engine::NextFrame();
    }
    _stageExtraRewardDataLoaded = true;
}

// The pointers lead into the cached vectors, not to copies. They end with the next reload or
// ClearTableCaches, so use them at once and do not store them. A stage without rows gives an empty
// list.
engine::Task<std::vector<const StageExtraRewardDataSO*>> StageManager::LoadStageExtraRewardDataAsync(
    int32_t stageId) {
    if (!_stageExtraRewardDataLoaded) co_await LoadAllStageExtraRewardDataFromBalanceAsync();
    std::vector<const StageExtraRewardDataSO*> rows;
    if (auto found = _stageExtraRewardCache.find(stageId); found != _stageExtraRewardCache.end())
        for (const StageExtraRewardDataSO& row : found->second) rows.push_back(&row);
    co_return rows;
}

int32_t StageManager::GetRewardForLevel(const StageExtraRewardDataSO& row, int32_t level) {
    // Slots start at 1 for level 2: level 2 reads slot 1 and level 21 reads slot 20. Levels 1 and
    // 22 pay 0.
    return level >= 2 && level <= kLastRewardLevel ? row.Slot(level - 1) : 0;
}

// Adds up, row by row, what every level from 2 to the one reached pays. The public variants below
// differ only in the level and mode they pass, so a change to the walk reaches both payout and
// display.
engine::Task<std::map<ECurrencyType, int32_t>> StageManager::GetAllExtraRewardsForLevelInternalAsync(
    int32_t stageId, int32_t currentLevel, bool stageCleared, ExtraRewardCalculationMode mode) {
    std::map<ECurrencyType, int32_t> result;
    // Level 1 has earned nothing yet, so the table is not even loaded for it.
    if (currentLevel < 2) co_return result;
    std::vector<const StageExtraRewardDataSO*> rows = co_await LoadStageExtraRewardDataAsync(stageId);
    // Level 20 without a clear sums slots 1 to 19; with the clear it also gets slot 20. The clear
    // flag changes nothing at other levels.
    const int32_t reached = currentLevel == kClearLevel && stageCleared ? kLastRewardLevel : currentLevel;
    const int32_t last = std::min(reached, kLastRewardLevel);
    for (const StageExtraRewardDataSO* row : rows) {
        if (!row) continue;
        int32_t sum = 0;
        for (int32_t level = 2; level <= last; ++level) {
            const int32_t value = GetRewardForLevel(*row, level);
            if (value <= 0) continue;
            // A fixed row adds its value in every mode. For a random row with slots 3, 0 and 2 at
            // level 4, SumValues gives 5, DisplayAsChances gives 2 (two paying levels), and a
            // payout makes one draw for the 3 and one for the 2.
            if (!row->isRandomReward || mode == ExtraRewardCalculationMode::SumValues)
                sum += value;
            else if (mode == ExtraRewardCalculationMode::DisplayAsChances)
                sum += 1;
            else
                sum += engine::Random::Global().Range(0, value);
        }
        // A later row of the same currency replaces the amount of an earlier one.
        if (sum >= 1) result[row->currencyType] = sum;
    }
    // A currency whose sum stayed at 0, such as a random row with unlucky draws, has no entry.
    // Such a row also leaves the amount of an earlier row in place.
    co_return result;
}

// Draws anew on each call, so the amounts shown as won and the amounts granted must come from the
// same result.
engine::Task<std::map<ECurrencyType, int32_t>> StageManager::GetAllExtraRewardsForLevelAsync(
    int32_t stageId, int32_t currentLevel, bool stageCleared) {
    co_return co_await GetAllExtraRewardsForLevelInternalAsync(stageId, currentLevel, stageCleared,
                                                               ExtraRewardCalculationMode::PayoutRandomized);
}

engine::Task<std::map<ECurrencyType, int32_t>> StageManager::GetAllExtraRewardsForLevelForDisplayAsync(
    int32_t stageId, int32_t currentLevel, bool stageCleared) {
    co_return co_await GetAllExtraRewardsForLevelInternalAsync(stageId, currentLevel, stageCleared,
                                                               ExtraRewardCalculationMode::DisplayAsChances);
}

// Passes level 21 directly, so all twenty slots count, with random rows at their full value.
engine::Task<std::map<ECurrencyType, int32_t>> StageManager::GetAllMaxExtraRewardsAsync(int32_t stageId) {
    co_return co_await GetAllExtraRewardsForLevelInternalAsync(stageId, kLastRewardLevel, true,
                                                               ExtraRewardCalculationMode::SumValues);
}

// Here random rows give the number of levels that pay, not the largest amount they could pay.
engine::Task<std::map<ECurrencyType, int32_t>> StageManager::GetAllMaxExtraRewardsForDisplayAsync(
    int32_t stageId) {
    co_return co_await GetAllExtraRewardsForLevelForDisplayAsync(stageId, kLastRewardLevel, true);
}

// ---- Dynamic balancing ----

engine::Task<> StageManager::LoadAllDynamicBalancingDataAsync() {
    if (_dynamicBalancingDataLoaded) co_return;
    std::optional<std::string> text = _balanceDataManager ? BalanceText(kBalancingTable) : std::nullopt;
    if (!text || text->empty()) text = PackedText(kPackedBalancing);
    auto rows = RowsOfTable<DynamicBalancingDataData>(text);
    if (!rows) {
        // Having no rows also counts as loaded, so the texts are not read again until
        // ClearTableCaches; stages then keep a multiplier of 1.
        _dynamicBalancingDataLoaded = true;
        co_return;
    }
    _dynamicBalancingDataCache.clear();
    int counted = 0;
    for (const DynamicBalancingDataData& row : *rows) {
        if (row.stageID == 0) continue;
        // The last row listed for a stage wins.
        _dynamicBalancingDataCache.insert_or_assign(row.stageID, row);
        if (++counted % kRowsPerFrame == 0) co_await engine::NextFrame();
    }
    _dynamicBalancingDataLoaded = true;
}

// Loads nothing itself: LoadAllDynamicBalancingDataAsync must have run, or the stage has no row
// and health stays unchanged. Only the highest unlocked normal stage is adjusted.
void StageManager::CalculateDynamicBalanceHpMultiplier(int32_t stageId) {
    // Reset first, so that each early return below leaves health unscaled instead of keeping the
    // previous stage's value.
    _currentDynamicBalanceHpMultiplier = 1;
    if (!stage_ids::IsNormalLadder(stageId)) return;
    auto unlocks = GetManager<StageUnlockManager>();
    if (!unlocks || unlocks->GetHighestUnlockedStageID(EStageType::Normal) != stageId) return;
    auto row = _dynamicBalancingDataCache.find(stageId);
    if (row == _dynamicBalancingDataCache.end()) return;
    auto player = GetManager<PlayerDataManager>();
    if (!player) return;
    // No failures means attempt 1; three failures mean the fourth try value.
    const int32_t attempt = player->GetStageFailureCount(stageId) + 1;
    _currentDynamicBalanceHpMultiplier = GetDynamicBalanceHpValue(row->second, attempt);
}

float StageManager::GetDynamicBalanceHpValue(const DynamicBalancingDataData& row, int32_t attempt) {
    // Attempts past the ninth share the tenth value: attempt 14 reads value 10.
    float value = row.TryValue(attempt >= 1 && attempt <= 9 ? attempt : 10);
    if (value <= 0) value = GetHighestValidTryValue(row);
    return value > 0 ? value : 1;
}

// Highest means the try number, not the value: with 1.0, 0.9 and 0.8 for tries 1 to 3 and zeros
// after, the result is 0.8.
float StageManager::GetHighestValidTryValue(const DynamicBalancingDataData& row) {
    for (int32_t n = 10; n >= 1; --n)
        if (row.TryValue(n) > 0) return row.TryValue(n);
    return 1;
}

}  // namespace cb
