// The bunker's permanent level. Each level bought adds one row of the level table to the bunker (a
// health increase, a flat damage reduction, a base attack or a critical damage increase); the
// manager sells the next level for bunker currency, saves the level, and sums the bonuses that the
// bunker in battle and the damage calculation read. The upgrade screen buys several levels in one
// batch that it saves once; a batch that fails to save is rolled back, skills taught included.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/change_version.h"
#include "engine/records/fields.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"

namespace cb {

class CurrencyManager;
class SaveDataManager;
enum class EBunkerSkillType : int32_t;

CB_ENUM(EBunkerUpgradeType, int32_t, IncreaseHealth = 0, DecreaseDamage = 1, IncreaseBaseAttackPower = 2,
        IncreaseCriticalDamage = 3)

// One level of the packed table "ScriptableObjects/BunkerLevelUPData".
struct BunkerLevelUPDataSO {
    int32_t level = 0;
    EBunkerUpgradeType rewardType = EBunkerUpgradeType::IncreaseHealth;
    int32_t rewardValue = 0;
    ECurrencyType costType{};
    int32_t costValue = 0;
    FIELDS(level, rewardType, rewardValue, costType, costValue)
};

// The saved level. The two totals are written for the server only and, as the server has always
// received them, hold the health and damage-reduction sums under these names.
struct BunkerUpgradeSaveDataType {
    int32_t currentLevel = 0;
    int32_t totalBaseAttackIncrease = 0;
    int32_t totalCriticalDamageIncrease = 0;
    FIELDS(currentLevel, totalBaseAttackIncrease, totalCriticalDamageIncrease)
};

class BunkerUpgradeManager : public BaseManager {
public:
    static constexpr std::string_view kTablePath = "ScriptableObjects/BunkerLevelUPData";
    static constexpr int32_t BASE_HEALTH_INCREASE = 250;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    int32_t CurrentLevel() const { return _currentLevel; }
    bool IsBunkerUpgradeUnlocked() const;
    int32_t MaxUpgradeLevel() const { return static_cast<int32_t>(_upgradeDataList.size()); }
    const BunkerLevelUPDataSO* GetNextUpgradeData() const;
    bool CanUpgrade() const;
    // (health increase, damage reduction) of the next level.
    std::pair<int32_t, int32_t> GetNextUpgradeEffect() const;
    // With the wallet's shortfall popup when short.
    bool HasSufficientCurrency(const BunkerLevelUPDataSO* row) const;
    int32_t GetCurrentCurrencyAmount(ECurrencyType type) const;

    int32_t TotalHealthIncrease() const;
    int32_t TotalDamageReduction() const;
    int32_t TotalBaseAttackIncrease() const;
    int32_t TotalCriticalDamageIncrease() const;
    int32_t GetTotalHealthIncreaseFromUpgrades() const { return SumOf(EBunkerUpgradeType::IncreaseHealth); }
    int32_t GetTotalDamageReductionFromUpgrades() const { return SumOf(EBunkerUpgradeType::DecreaseDamage); }
    int32_t GetBaseAttackPowerIncreaseFromUpgrades() const {
        return SumOf(EBunkerUpgradeType::IncreaseBaseAttackPower);
    }
    int32_t GetCriticalDamageIncreaseFromUpgrades() const {
        return SumOf(EBunkerUpgradeType::IncreaseCriticalDamage);
    }

    // Buys one level; with suppressSave (the batch path) nothing is saved. Faults when the save of
    // a single purchase fails.
    engine::Task<bool> TryUpgradeAsync(bool suppressSave);
    void BeginBatchUpgrade();
    void RecordConsumedCurrency(ECurrencyType costType, int32_t costValue);
    void RollbackBatchUpgrade();
    void CommitBatchUpgrade();
    bool IsBatchRunning() const { return _isBatchRunning; }
    engine::Task<bool> SaveBunkerUpgradeProgressWithResultAsync();
    engine::Task<> SaveBunkerUpgradeProgressAsync();
    void InitializeBunkerUpgrade() { SetLevel(0); }

    // Test and loading hooks.
    void SetUpgradeData(std::vector<BunkerLevelUPDataSO> rows);
    void SetCurrentLevel(int32_t level) { SetLevel(level); }
    // Moves whenever the level or the table changes: what the attack and critical totals read.
    uint64_t BonusVersion() const { return _bonusVersion.Value(); }
    std::shared_ptr<BunkerUpgradeSaveDataType> BuildSaveRecord() const;

    engine::Signal<> OnBunkerUpgradeCompleted;

private:
    int32_t SumOf(EBunkerUpgradeType kind) const;
    void SetLevel(int32_t level) {
        _currentLevel = level;
        _bonusVersion.Bump();
    }
    // The steps of an upgrade: the level's price paid (false when the wallet refuses it), and the
    // news of the level taken.
    bool PayForLevel(const BunkerLevelUPDataSO& row);
    void AnnounceUpgrade();
    void LoadUpgradeTable();
    engine::Task<> LoadProgressAsync();
    engine::Task<bool> WriteProgressAsync();

    int32_t _currentLevel = 0;
    ChangeVersion _bonusVersion;
    std::vector<BunkerLevelUPDataSO> _upgradeDataList;
    bool _isSavingProgress = false;
    bool _pendingSaveRequest = false;
    bool _isBatchRunning = false;
    int32_t _batchStartLevel = 0;
    std::vector<std::pair<ECurrencyType, int32_t>> _batchConsumedCurrencies;
    std::vector<EBunkerSkillType> _batchTaughtSkills;  // taken back when the batch is undone
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<SaveDataManager> _saveDataManager;
};

}  // namespace cb
