// The seasonal Ark mode. Only what the composition root calls is declared so far.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/values/time_span.h"
#include "player/currency/currency_type.h"

namespace cb {

struct ArkUnitSlotData {
    int32_t slotIndex = 0;
    int32_t unitType = 9999;  // an EUnitType value; 9999 is an empty slot
};
// One unit's Ark deck: card ids in tiers of four, 0 for an empty place.
struct ArkUnitConfiguration {
    int32_t unitType = 0;  // an EUnitType value
    int32_t unlockedRankLevel = 1;
    std::vector<int32_t> equippedCardIds;
    std::vector<int32_t> unlockReadyRanks;
};
// One exchange-shop count in the Ark record; the event shop writes its stamp 0.
struct ArkEventShopPurchaseEntry {
    int32_t itemId = 0;
    int32_t count = 0;
    int64_t stamp = 0;
};
struct ArkSaveDataType {
    std::vector<ArkUnitSlotData> equippedUnits;
    std::vector<ArkUnitConfiguration> unitConfigurations;
    std::optional<std::vector<int32_t>> unlockedUnitSlots;
    int32_t prevSeasonMaxClearedStage = 0;
    int32_t maxClearedStage = 0;
    std::string lastSeasonStartDate;  // date text
    // The exchange shop's counts, which only the Ark season's reset empties.
    std::vector<ArkEventShopPurchaseEntry> arkEventShopDailyPurchases;
    std::vector<ArkEventShopPurchaseEntry> arkEventShopSeasonPurchases;
    bool arkEventShopTabNew = false;
};
struct ArkStageRewardDataSO;

// A row of the Ark shop; one with a product id and no advert is sold in the store.
struct ArkShopDataSO {
    std::string productId;
    bool isAd = false;
};

class ArkManager : public BaseManager {
public:
    static constexpr int32_t kFirstArkStageId = 6001;
    static constexpr int32_t kLastArkStageId = 6999;

    static bool IsArkStageID(int32_t stageId) {
        return stageId >= kFirstArkStageId && stageId <= kLastArkStageId;
    }
    // Every enemy's hit asks it: defined here, the hit's mode terms fall away with its answer.
    bool IsArkMode() const {
        UNBUILT("ark");
        return false;
    }
    // Whether an Ark battle runs: the manager is there and in its mode. Everyone outside the mode
    // asks this instead of finding the manager for that alone.
    static bool IsArkModeOn();
    // The stage reward rows up to that stage (possibly none).
    std::vector<const ArkStageRewardDataSO*> GetStageRewardsUpTo(int32_t stage) const;
    // Whether the current season's window shows the Ark in the lobby.
    bool IsArkVisibleByLocalSchedule() const;
    // Whether the mode's own pass removes its adverts.
    bool IsArkAdRemovalActive() const;
    // The balance of one of the mode's own currencies; 0 for the season token itself.
    int32_t GetCurrency(ECurrencyType type) const;
    // The automatic card pick of the Ark auto mode, and its fast progress.
    bool IsAutoSelectEnabled() const;
    bool IsFastAutoProgress() const;
    void EnterFastAutoProgress();
    void EnterArkMode();
    void ExitArkMode();
    engine::Task<> StartArkGame(int32_t stageId);
    void RecordStageClear(int32_t stageId);
    // The store's grants of the Ark products.
    bool GrantArkShopPurchase(const std::string& productId);
    bool GrantArkSkipPackagePurchase(const std::string& productId);
    bool GrantArkModulePackagePurchase();
    void AddCurrency(ECurrencyType type, int32_t amount);
    // Spends when enough is owned; false otherwise.
    bool SpendCurrency(ECurrencyType type, int32_t amount);

    // What the battle's cards ask: a unit banned this season (by its type's member name), and the
    // card selections the modules grant at a stage's start.
    bool IsUnitBanned(const std::string& unitName) const;
    int32_t GetStageStartCardSelectionCount() const;

    // What the battle asks of the Ark modules.
    float GetNormalEnemyCountReductionPercent() const;
    float GetEnemyHealthReductionPercent() const;
    void CheckResistanceRateCardSelection(float resistanceRate);
    void CheckResistanceRateCooldownReset(float resistanceRate);
    bool HasPreGameOverParalysisModule() const;
    bool HasPreGameOverKnockbackModule() const;
    bool HasPreGameOverRevival() const;
    bool CheckAndApplyPreGameOverParalysis(float progress);
    bool CheckAndApplyPreGameOverKnockback(float progress);
    bool CheckAndApplyPreGameOverRevival(float progress);
    float GetPreGameOverParalysisDuration() const;
    float GetPreGameOverKnockbackPercent() const;
    bool IsPreGameOverParalysisEffectApplied() const;
    bool IsPreGameOverKnockbackEffectApplied() const;
    void SetPreGameOverParalysisEffectApplied(bool applied, float duration);
    void SetPreGameOverKnockbackEffectApplied(bool applied);
    bool IsPreGameOverParalysisActive() const;
    bool TryGameOverRevival();
    // In the mode, with the battle's revival injection not yet used.
    bool CanUseArkRevivalInjection() const;

    // What the battle's units and damage ask; bonuses are fractions.
    bool arkAutoActiveCached = false;
    bool IsInGameAutoSuspended() const;
    void NotifyManualInput();
    float GetArkBaseAttackPower() const;
    float GetTimeBasedDamageBonus() const;
    float GetLowHealthDamageBonus(float currentHealthPercent) const;
    float GetModuleCountDamageBonus() const;
    float GetLowResistanceRateDamageBonus(float currentResistanceRate) const;
    float GetHighResistanceRateDamageBonus(float currentResistanceRate) const;
    float GetUnitDamageBonus(EUnitType unitType) const;
    // The modules' damage terms against enemies: an effect value in percent by module type and
    // effect index, and bonuses as fractions.
    float CalculateModuleEffect(int32_t moduleType, int32_t effectIndex) const;
    float GetProjectileTypeDamageBonus() const;
    float GetDebuffedTargetModuleDamageBonus() const;
    float GetFireTypeDamageBonus() const;
    float GetElectricTypeDamageBonus() const;
    float GetIceTypeDamageBonus() const;
    float GetEnergyTypeDamageBonus() const;
    float GetAfterRevivalDamageBonus() const;
    float GetConstantDamageBonus() const;
    float GetPeriodicDamageBonus() const;
    const ArkSaveDataType* SaveData() const;
    // The record the exchange shop counts in; none without one.
    ArkSaveDataType* MutableSaveData();
    // Saves the record without waiting.
    void Save();
    // Until the Ark season ends; zero without its schedule.
    engine::TimeSpan GetTimeRemaining() const;

    // What the lobby's badges ask.
    // The season's schedule says it runs.
    bool IsArkScheduleActive() const;
    bool HasEnteredLobbyThisSeason() const;
    int32_t GetLastClearStage() const;
    engine::TimeSpan GetPatrolAccumulatedTime() const;
    // The next stat upgrade's price: in Ark gold, or Ark gems when premium.
    int32_t GetUpgradeCost(bool premium) const;
    // A draw's price in that currency (draw 1 normal, 2 special); 0 when it cannot be paid so.
    int32_t GetGachaCost(int32_t drawType, ECurrencyType currency) const;
};

}  // namespace cb
