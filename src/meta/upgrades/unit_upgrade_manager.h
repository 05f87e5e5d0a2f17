// Every battle unit but the hero has one permanent lobby level, from 1. Each step up is priced by
// the row of the level being reached, in gold and the unit's own kit; the battle reads the row of
// the current level. The manager keeps the levels and every unit's rows, sells steps, saves the
// "units" record and announces the cards that a new level unlocks. A locked unit reads level 0.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "core/managers/change_version.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "meta/upgrades/base_upgrade_data.h"
#include "player/currency/currency_type.h"

namespace cb {

class ContentUnlockManager;
class CurrencyManager;
class ResourceManager;

// The saved levels; a unit locked when the record was written holds 0.
struct UnitsSaveDataType {
    int32_t archonLevel = 1;
    int32_t carrierLevel = 1;
    int32_t dragoonLevel = 1;
    int32_t drFrostLevel = 1;
    int32_t marauderLevel = 1;
    int32_t templerLevel = 1;
    int32_t turretLevel = 1;
    int32_t vesselLevel = 1;
    int32_t ninjaLevel = 1;
    int32_t thorLevel = 1;
    int32_t airManLevel = 1;
    FIELDS(archonLevel, carrierLevel, dragoonLevel, drFrostLevel, marauderLevel, templerLevel, turretLevel,
           vesselLevel, ninjaLevel, thorLevel, airManLevel)
};

class UnitUpgradeManager : public BaseManager {
public:
    static constexpr std::string_view kUpgradeRowsPath = "ScriptableObjects/UnitUpgradeData";
    static constexpr size_t kUnitCount = 11;
    using SavedLevels = std::array<int32_t, kUnitCount>;

    // The units in the order in which they are initialised, reset, saved and loaded.
    static const std::array<EUnitType, kUnitCount>& SaveOrder();
    static ECurrencyType GetKitTypeForUnit(EUnitType unitType);
    // The name the unlock popup shows: the stats row's, else a built-in one.
    static std::string GetUnitDisplayName(EUnitType unitType);

    UnitUpgradeManager();
    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    int32_t GetUnitLevel(EUnitType unitType) const;
    // Moves whenever a unit's level changes. A level also reads whether the unit is unlocked (the
    // content unlock service's own version).
    uint64_t BonusVersion() const { return _bonusVersion.Value(); }
    std::vector<const BaseUpgradeDataSO*> GetAllUpgradeData(EUnitType unitType) const;
    const BaseUpgradeDataSO* GetUpgradeData(EUnitType unitType, int32_t level) const;
    bool IsUnitUnlocked(EUnitType unitType) const;
    bool CanUpgradeUnit(EUnitType unitType) const;
    bool IsMaxLevel(EUnitType unitType) const;
    bool AreAllUnitsMaxLevel() const;

    bool UpgradeUnit(EUnitType unitType);
    // The same step; a refused step completes false at once, a taken one after the next frame.
    engine::Task<bool> UpgradeUnitAsync(EUnitType unitType);

    void LoadUnitLevels(const SavedLevels& levels);
    SavedLevels GetUnitLevelsForSave() const;
    std::shared_ptr<UnitsSaveDataType> BuildSaveRecord() const;
    static SavedLevels LevelsFromRecord(const UnitsSaveDataType& record);
    void ResetToDefaultLevels();

    // For tests: rows in place of the packed folder.
    void SetUpgradeRows(const std::vector<BaseUpgradeDataSO>& rows);

private:
    struct Purchase {
        const BaseUpgradeDataSO* row = nullptr;
        int32_t fromLevel = 0;
        ECurrencyType kit{};
    };
    // The checks of a step; a purchase without a row when refused.
    Purchase CheckPurchase(EUnitType unitType) const;
    // Spends and raises the level; false, with nothing raised, when a spend failed.
    bool Pay(EUnitType unitType, const Purchase& purchase);
    void Announce(EUnitType unitType, const Purchase& purchase);
    void LoadRows();
    void StoreRows(const std::vector<const BaseUpgradeDataSO*>& rows);
    void SaveUnitData();
    void CheckAndShowCardUnlockPopup(EUnitType unitType, int32_t newLevel);

    std::map<EUnitType, int32_t> _unitLevels;
    ChangeVersion _bonusVersion;
    std::map<EUnitType, std::vector<const BaseUpgradeDataSO*>> _upgradeDataCache;
    std::vector<std::shared_ptr<BaseUpgradeDataSO>> _ownedRows;  // keeps the rows alive
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<ResourceManager> _resourceManager;
    engine::Ref<ContentUnlockManager> _contentUnlockManager;
};

}  // namespace cb
