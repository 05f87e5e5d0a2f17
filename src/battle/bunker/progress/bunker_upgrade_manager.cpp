/*
 * Holds one level number and a table sorted by level, and works out bonuses on demand by summing
 * the rows up to that level. Start-up loads the table first and the saved level second, and a
 * change to either bumps the shared version counter. A purchase finds the next row, charges the
 * wallet and raises the level, then either saves at once or leaves saving to whoever runs the
 * batch. A batch goes from BeginBatchUpgrade through purchases with suppressSave to a commit or a
 * rollback, and the start level, payments and taught skills noted on the way are what the rollback
 * undoes.
 */
#include "battle/bunker/progress/bunker_upgrade_manager.h"

#include <stdexcept>

#include "battle/bunker/progress/bunker_mode.h"
#include "battle/bunker/progress/bunker_skill_manager.h"
#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "engine/values/numeric.h"
#include "engine/values/stable_sort.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {
// Nothing here reads these constants: constructing them is their whole use, so they must stay
// although they look unreferenced.
const ManagerRegistration<BunkerUpgradeManager> kBunkerUpgradeManagerRow("BunkerUpgradeManager");
const SaveKindRecord<BunkerUpgradeSaveDataType> kBunkerUpgradeKind(ESaveDataType::BunkerUpgrade);

constexpr int kGatherPlace = 230;
const SaveGatherRegistration kGatherBunkerUpgrade(ESaveDataType::BunkerUpgrade, kGatherPlace,
                                                  &GatherRecordOf<BunkerUpgradeManager>);
}  // namespace

// Without a wallet neither table nor level is loaded, which leaves the maximum level at 0 and
// nothing to buy. The base class initializes last, once the level is in place.
engine::Task<> BunkerUpgradeManager::InitializeAsync() {
    _currencyManager = GetManager<CurrencyManager>();
    _saveDataManager = GetManager<SaveDataManager>();
    if (_currencyManager) {
        LoadUpgradeTable();
        co_await LoadProgressAsync();
    }
    co_await BaseManager::InitializeAsync();
}

void BunkerUpgradeManager::Cleanup() {
    _upgradeDataList.clear();
    // An empty table turns the sums to zero although the level stays, so readers that compare
    // versions must see a change.
    _bonusVersion.Bump();
    BaseManager::Cleanup();
}

// Rows are gathered in a local list and handed over at the end, so a load that throws halfway
// leaves the earlier table untouched.
void BunkerUpgradeManager::LoadUpgradeTable() {
    try {
        auto resources = GetManager<ResourceManager>();
        if (!resources) return;
        std::vector<BunkerLevelUPDataSO> rows;
        for (const auto& row : resources->LoadAllCached<BunkerLevelUPDataSO>(kTablePath))
            if (row) rows.push_back(*row);
        SetUpgradeData(std::move(rows));
    } catch (const std::exception& error) {
        engine::Log::Warn("the bunker level table did not load: {}", error.what());
    }
}

// A missing record or a failed load keeps the level as it was; start-up goes on either way.
engine::Task<> BunkerUpgradeManager::LoadProgressAsync() {
    if (!_saveDataManager) co_return;
    try {
        auto record =
            co_await _saveDataManager->LoadDataAsync<BunkerUpgradeSaveDataType>(ESaveDataType::BunkerUpgrade);
        if (record) SetLevel(record->currentLevel);
    } catch (const std::exception& error) {
        engine::Log::Warn("the bunker level did not load: {}", error.what());
    }
}

// Replacing the table invalidates pointers handed out by GetNextUpgradeData. The sort is stable,
// so rows that share a level keep their incoming order, and the lookups below use the first of
// them.
void BunkerUpgradeManager::SetUpgradeData(std::vector<BunkerLevelUPDataSO> rows) {
    _upgradeDataList = std::move(rows);
    engine::StableSort(_upgradeDataList, [](const BunkerLevelUPDataSO& a, const BunkerLevelUPDataSO& b) {
        return a.level < b.level;
    });
    _bonusVersion.Bump();
}

bool BunkerUpgradeManager::IsBunkerUpgradeUnlocked() const {
    return ContentUnlockManager::IsUnlockedNow(EContentType::Feature_BunkerUpgrade);
}

// The maximum level is the row count, so the table needs levels 1 to n without gaps. With rows 1,
// 2 and 4 at level 2, the count 3 allows another level, but no row 3 exists and the result is
// null. The pointer leads into the table and lasts only as long as it is unchanged.
const BunkerLevelUPDataSO* BunkerUpgradeManager::GetNextUpgradeData() const {
    if (_currentLevel >= MaxUpgradeLevel()) return nullptr;
    for (const auto& row : _upgradeDataList)
        if (row.level == _currentLevel + 1) return &row;
    return nullptr;
}

// Looks at the table alone; the content unlock and the wallet are checked separately in
// TryUpgradeAsync.
bool BunkerUpgradeManager::CanUpgrade() const {
    return _currentLevel < MaxUpgradeLevel() && GetNextUpgradeData() != nullptr;
}

// A next level that raises attack or critical damage also gives {0, 0}, so this pair cannot tell
// whether a next level exists.
std::pair<int32_t, int32_t> BunkerUpgradeManager::GetNextUpgradeEffect() const {
    const BunkerLevelUPDataSO* next = GetNextUpgradeData();
    if (!next) return {0, 0};
    if (next->rewardType == EBunkerUpgradeType::IncreaseHealth) return {next->rewardValue, 0};
    if (next->rewardType == EBunkerUpgradeType::DecreaseDamage) return {0, next->rewardValue};
    return {0, 0};
}

bool BunkerUpgradeManager::HasSufficientCurrency(const BunkerLevelUPDataSO* row) const {
    if (!row || !_currencyManager) return false;
    return _currencyManager->CanAfford(row->costType, row->costValue, true);
}

int32_t BunkerUpgradeManager::GetCurrentCurrencyAmount(ECurrencyType type) const {
    return _currencyManager ? _currencyManager->GetCurrency(type) : 0;
}

// Counts at most one row per level, the same first match that GetNextUpgradeData sells. With
// health 100, reduction 5 and health 150 as levels 1 to 3, level 3 gives 250 health and 5
// reduction; level 2 gives 100 and 5.
int32_t BunkerUpgradeManager::SumOf(EBunkerUpgradeType kind) const {
    int32_t sum = 0;
    for (int32_t level = 1; level <= _currentLevel; ++level) {
        for (const auto& row : _upgradeDataList) {
            if (row.level != level) continue;
            if (row.rewardType == kind) sum += row.rewardValue;
            break;
        }
    }
    return sum;
}

// The skill bonus is a percentage of the base and the upgrades together: 350 from upgrades plus
// 250 is 600, and a bonus of 10 makes 660. While progress is suppressed, even the base is left
// out.
int32_t BunkerUpgradeManager::TotalHealthIncrease() const {
    if (bunker_mode::IsProgressSuppressed()) return 0;
    int32_t health = GetTotalHealthIncreaseFromUpgrades() + BASE_HEALTH_INCREASE;
    auto skills = GetManager<BunkerSkillManager>();
    if (!skills) return health;
    const float scaled = static_cast<float>(health) * (1.0f + skills->TotalHealthIncreaseBonus() / 100.0f);
    return engine::RoundToInt<int32_t>(scaled);
}

int32_t BunkerUpgradeManager::TotalDamageReduction() const {
    return bunker_mode::IsProgressSuppressed() ? 0 : GetTotalDamageReductionFromUpgrades();
}

int32_t BunkerUpgradeManager::TotalBaseAttackIncrease() const {
    return GetBaseAttackPowerIncreaseFromUpgrades();
}

int32_t BunkerUpgradeManager::TotalCriticalDamageIncrease() const {
    return GetCriticalDamageIncreaseFromUpgrades();
}

engine::Task<bool> BunkerUpgradeManager::TryUpgradeAsync(bool suppressSave) {
    if (!IsBunkerUpgradeUnlocked()) co_return false;
    const BunkerLevelUPDataSO* next = GetNextUpgradeData();
    if (!next) co_return false;
    // A copy, because the table could be replaced while the save below is awaited, and the refund
    // still needs the price.
    const BunkerLevelUPDataSO row = *next;
    // The order matters: the first check is false without a wallet, and PayForLevel uses the
    // wallet unchecked.
    if (!HasSufficientCurrency(&row) || !PayForLevel(row)) co_return false;

    if (suppressSave) {
        // Noted so that RollbackBatchUpgrade can pay it back; neither level nor wallet is saved on
        // this path.
        RecordConsumedCurrency(row.costType, row.costValue);
        SetLevel(_currentLevel + 1);
    } else {
        // Raised before the save because BuildSaveRecord reads the current level. If the save
        // fails, level and price are put back before the throw.
        SetLevel(_currentLevel + 1);
        const bool saved = co_await SaveBunkerUpgradeProgressWithResultAsync();
        if (!saved) {
            SetLevel(_currentLevel - 1);
            if (_currencyManager) _currencyManager->ModifyCurrency(row.costType, row.costValue, false, false);
            throw std::runtime_error("업그레이드 저장에 실패했습니다. 네트워크 연결을 확인해주세요.");
        }
        // The wallet is saved only after the level, so a failed level save is refunded before this
        // path writes the lower balance.
        if (_currencyManager) co_await _currencyManager->SaveCurrencyDataAsync();
    }

    AnnounceUpgrade();
    co_return true;
}

// An exception from the wallet counts as a refusal, so the purchase ends with false and the level
// stays.
bool BunkerUpgradeManager::PayForLevel(const BunkerLevelUPDataSO& row) {
    try {
        return _currencyManager->SpendCurrency(row.costType, row.costValue, false);
    } catch (const std::exception& error) {
        engine::Log::Warn("the bunker level was not paid: {}", error.what());
    }
    return false;
}

// A level taken: its events, and the bunker skills it teaches, kept for a batch's summary.
void BunkerUpgradeManager::AnnounceUpgrade() {
    EventManager::Dispatch(GameEventType::BunkerUpgradeCompleted);
    OnBunkerUpgradeCompleted.Emit();
    if (auto skills = GetManager<BunkerSkillManager>()) {
        std::vector<EBunkerSkillType> taught = skills->CheckAndUnlockSkills();
        // Only a rollback reads this list, so skills taught by a single purchase are not kept.
        if (_isBatchRunning)
            _batchTaughtSkills.insert(_batchTaughtSkills.end(), taught.begin(), taught.end());
    }
}

// Call it before the first purchase: the level read here is the one a rollback returns to. Old
// notes are cleared so that an earlier batch's payments are not refunded again.
void BunkerUpgradeManager::BeginBatchUpgrade() {
    _isBatchRunning = true;
    _batchStartLevel = _currentLevel;
    _batchConsumedCurrencies.clear();
    _batchTaughtSkills.clear();
}

void BunkerUpgradeManager::RecordConsumedCurrency(ECurrencyType costType, int32_t costValue) {
    _batchConsumedCurrencies.emplace_back(costType, costValue);
}

// Starting at level 4 with payments of 100 and 120, it returns to level 4 and gives back 100 and
// 120 one by one. Clearing the list afterwards keeps a second call from refunding twice.
void BunkerUpgradeManager::RollbackBatchUpgrade() {
    SetLevel(_batchStartLevel);
    if (_currencyManager)
        for (const auto& [type, amount] : _batchConsumedCurrencies)
            _currencyManager->ModifyCurrency(type, amount, false, false);
    _batchConsumedCurrencies.clear();
    // The levels are undone, so are the skills they taught: the next save must not keep them.
    if (auto skills = GetManager<BunkerSkillManager>()) skills->ForgetSkills(_batchTaughtSkills);
    _batchTaughtSkills.clear();
    _isBatchRunning = false;
}

// Only drops the notes and saves nothing. The batch's save has to succeed before this call, since
// afterwards a rollback has no payments left to return.
void BunkerUpgradeManager::CommitBatchUpgrade() {
    _batchConsumedCurrencies.clear();
    _batchTaughtSkills.clear();
    _isBatchRunning = false;
}

std::shared_ptr<BunkerUpgradeSaveDataType> BunkerUpgradeManager::BuildSaveRecord() const {
    auto record = std::make_shared<BunkerUpgradeSaveDataType>();
    record->currentLevel = _currentLevel;
    record->totalBaseAttackIncrease = GetTotalHealthIncreaseFromUpgrades();
    record->totalCriticalDamageIncrease = GetTotalDamageReductionFromUpgrades();
    return record;
}

// Turns an exception into false, so the caller still reaches the line that resets
// _isSavingProgress.
engine::Task<bool> BunkerUpgradeManager::WriteProgressAsync() {
    if (!_saveDataManager) co_return false;
    try {
        co_return co_await _saveDataManager->SaveDataAsync(ESaveDataType::BunkerUpgrade,
                                                           engine::ShareRecord(BuildSaveRecord()));
    } catch (const std::exception& error) {
        engine::Log::Warn("the bunker level did not save: {}", error.what());
        co_return false;
    }
}

engine::Task<bool> BunkerUpgradeManager::SaveBunkerUpgradeProgressWithResultAsync() {
    if (!_saveDataManager) co_return false;
    // Requests made during a write are merged: three of them lead to one further write, not three.
    // That write builds its record when it starts, so it carries the latest level.
    if (_isSavingProgress) {
        _pendingSaveRequest = true;
        co_return true;
    }
    _isSavingProgress = true;
    const bool result = co_await WriteProgressAsync();
    _isSavingProgress = false;
    if (_pendingSaveRequest) {
        // Cleared before the repeat, so a request arriving during the second write is noted again.
        _pendingSaveRequest = false;
        co_await SaveBunkerUpgradeProgressWithResultAsync();
    }
    co_return result;
}

engine::Task<> BunkerUpgradeManager::SaveBunkerUpgradeProgressAsync() {
    co_await SaveBunkerUpgradeProgressWithResultAsync();
}

}  // namespace cb
