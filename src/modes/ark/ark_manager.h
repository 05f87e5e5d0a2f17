// The seasonal Ark mode: its own stage ladder (ids 6001 to 6999), wallet, units, modules and
// season. The manager owns the save record and a set of small rule services; screens and the
// battle reach them only through the operations below, which forward to the service that holds
// the rule and add what touches other features (events, badges, the deck check).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/cards/card_types.h"
#include "core/data/shared_enums.h"
#include "core/features/ark_mode.h"
#include "core/managers/base_manager.h"
#include "engine/signals/signal.h"
#include "engine/tasks/cancel.h"
#include "engine/values/ordered_map.h"
#include "engine/values/time_span.h"
#include "modes/ark/ark_gacha_service.h"
#include "modes/ark/ark_module_service.h"
#include "modes/ark/ark_save_data.h"
#include "modes/ark/ark_season_service.h"
#include "modes/ark/ark_tables.h"
#include "player/currency/currency_type.h"
#include "ui/popups/maintenance_notice_popup.h"

namespace cb {

class ArkCurrencyService;
class ArkDataService;
class ArkGachaService;
class ArkModulePackageService;
class ArkShopService;
class ArkPatrolService;
class CardManager;
struct CardDataSO;
class ArkScheduleService;
class ArkStageService;
class ArkStatService;
class ArkUnitSlotService;
class GameStatisticsManager;
class SaveDataManager;

class ArkManager : public BaseManager, public ArkMode {
public:
    // A season counts as over, for its rewards, from this day after the calendar day it started.
    static constexpr int kSeasonRewardWaitDays = 3;
    static constexpr int32_t kFirstArkStageId = 6001;
    static constexpr int32_t kLastArkStageId = 6999;
    static constexpr const char* AUTO_MODE_PLAYER_PREFS_KEY = "Ark_AutoMode_Enabled";
    static constexpr float ModuleTickInterval = 1.0f;
    static constexpr float ARK_AUTO_RESUME_IDLE_SECONDS = 1;
    static constexpr int32_t ARK_AUTO_RESUME_COUNTDOWN_SECONDS = 5;
    static constexpr int32_t AUTO_RESUME_POLL_MILLIS = 100;

    ArkManager();
    ~ArkManager() override;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    static bool IsArkStageID(int32_t stageId) {
        return stageId >= kFirstArkStageId && stageId <= kLastArkStageId;
    }
    // Whether an Ark battle runs: the manager is there and in its mode. Everyone outside the mode
    // asks this instead of finding the manager for that alone.
    static bool IsArkModeOn();

    // ---- the record ----
    const ArkSaveDataType* SaveData() const { return _saveData.get(); }
    // The record the exchange shop and screens change before they Save; none without one.
    ArkSaveDataType* MutableSaveData() { return _saveData.get(); }
    // Queues the record for saving, without waiting.
    void Save();
    engine::Task<> SaveCriticalAsync();
    int32_t GetOwnedCardCount() const;
    int32_t GetCardOwnedCount(int32_t cardId) const;
    bool HasCard(int32_t cardId) const { return GetCardOwnedCount(cardId) > 0; }
    bool HasEnteredLobbyThisSeason() const;
    void MarkLobbyEntered();
    // The record as the save service gathers it.
    std::shared_ptr<ArkSaveDataType> BuildSaveRecord() const { return _saveData; }

    // ---- season ----
    engine::Task<ArkEnterResult> EnterArkSeasonAsync();
    engine::Task<bool> ClaimPreviousSeasonRewardAsync();
    const ArkSeasonData* CurrentSeasonData() const;
    const ArkEnterResponse* LastEnterResponse() const;
    bool HasEnteredThisSeason() const;
    bool HasPreviousSeasonReward() const;
    std::optional<int32_t> PreviousSeasonRank() const;
    bool HasPendingSeasonRewardLocal() const;
    void SetPendingSeasonReward(bool hasPending);
    // A unit banned this season, by its type's member name, in any letter case.
    bool IsUnitBanned(const std::string& unitName) const;
    bool IsModuleBanned(int32_t moduleId) const;

    // ---- schedule ----
    bool IsArkScheduleActive() const;
    // Until the season ends; zero without one.
    engine::TimeSpan GetTimeRemaining() const;
    engine::TimeSpan GetTimeUntilStart() const;
    EDungeonScheduleState GetArkPlayState() const;
    // Whether the lobby shows the Ark before any season is known.
    bool IsArkVisibleByLocalSchedule() const;

    // ---- currencies ----
    void AddCurrency(ECurrencyType type, int32_t amount) override;
    void AddCurrencies(const std::map<ECurrencyType, int32_t>& amounts);
    // Spends when enough is owned; false otherwise.
    bool SpendCurrency(ECurrencyType type, int32_t amount) override;
    // The balance of one of the mode's own currencies; 0 for the season token itself.
    int32_t GetCurrency(ECurrencyType type) const override;
    static bool IsArkWalletCurrency(ECurrencyType type);

    // ---- battle mode and auto ----
    // Every enemy's hit asks it.
    bool IsArkMode() const { return _isArkMode; }
    void EnterArkMode();
    void ExitArkMode();
    engine::Task<> StartArkGame(int32_t stageId);
    bool HasUsedArkRevivalInjection() const { return _hasUsedArkRevivalInjection; }
    // In the mode, with the battle's revival injection not yet used.
    bool CanUseArkRevivalInjection() const { return _isArkMode && !_hasUsedArkRevivalInjection; }
    void UseArkRevivalInjection() { _hasUsedArkRevivalInjection = true; }
    // The automatic card pick of the Ark auto mode, and its fast progress.
    bool IsAutoSelectEnabled() const { return arkAutoActiveCached; }
    bool IsFastAutoProgress() const { return _isFastAutoProgress; }
    bool IsInGameAutoSuspended() const { return !_isFastAutoProgress; }
    void EnterFastAutoProgress();
    void ExitFastAutoProgress();
    void NotifyManualInput();
    void HideAutoOverlayForcefully();
    static bool GetSavedAutoMode();
    static void SetSavedAutoMode(bool enabled);
    bool arkAutoActiveCached = false;

    // ---- stages ----
    static int32_t GetArkStageID(int32_t stageNumber);
    static int32_t GetArkStageNumber(int32_t stageId);
    int32_t GetCurrentArkStageID() const;
    int32_t GetLastClearStage() const;
    void RecordStageClear(int32_t stageId);
    // Tells the server of a clear, for the season's standings; the stage's result screen sends it.
    engine::Task<> SendArkClearDataToServerAsync(int32_t stageId);

    // ---- attack and unit slots ----
    void UpgradeStat(bool isPremium);
    float GetArkBaseAttackPower() const;
    float GetArkBaseAttackPowerAtLevel(int32_t level) const;
    // The next stat upgrade's price: in Ark gold, or Ark gems when premium.
    int32_t GetUpgradeCost(bool premium) const;
    int32_t GetCurrentAtkTotalLevel() const;
    bool IsUnitSlotUnlocked(int32_t slotIndex) const;
    int32_t GetUnitSlotUnlockCost(int32_t slotIndex) const;
    int32_t GetNextUnlockableSlotIndex() const;
    bool UnlockUnitSlot(int32_t slotIndex);
    void SetUnitInSlot(int32_t slotIndex, int32_t unitType);
    bool UpgradeUnitRank(EUnitType unitType);
    int32_t GetUnitRankUpCost(int32_t currentRank) const;

    // ---- decks: whether every placed unit's deck keeps the rules, asked before a stage starts ----
    void RefreshDeckCompletionAll();
    void RefreshDeckCompletionForUnit(EUnitType unitType);
    // True from creation until the first refresh.
    bool IsDeckComplete() const { return _isDeckComplete; }
    bool IsUnitInDeck(EUnitType unitType) const;
    // True, with the shown text, when one of the unit's combo cards names a partner that is not
    // placed or not at its rank.
    bool TryGetComboUnavailableReason(EUnitType unitType, std::string& reason) const;
    static std::pair<EUnitType, int32_t> ParseCombineCondition(EUnitRankType combineCondition);
    bool IsUnitDeckCompleteInternalWithReason(ArkUnitConfiguration* config, int32_t unlockedRank,
                                              const CardManager* cardManager, std::string& reason) const;
    bool IsTierCompleteInternalWithReason(ArkUnitConfiguration* config, int32_t rankLevel,
                                          const CardManager* cardManager, bool requireFull,
                                          std::string& reason) const;
    bool IsTierCompleteInternal(ArkUnitConfiguration* config, int32_t rankLevel,
                                const CardManager* cardManager, bool requireFull) const;
    bool IsChainOrComboSatisfiedInternal(ArkUnitConfiguration* config, const CardDataSO* card) const;

    // ---- tables ----
    std::vector<const ArkRankingGroupSO*> GetArkRankingGroupList() const;
    std::vector<const ArkRankingDataSO*> GetArkRankingRewardList() const;
    std::vector<const ArkStageRewardDataSO*> GetArkStageRewardList() const;
    // The stage reward rows up to that stage (possibly none).
    std::vector<const ArkStageRewardDataSO*> GetStageRewardsUpTo(int32_t stage) const;
    const ArkModuleDataSO* GetModuleData(int32_t moduleId) const;
    std::vector<const ArkModuleDataSO*> GetAllModuleData() const;
    const ArkSkipPackageDataSO* GetArkSkipPackageData() const;
    const ArkSkipPackageDataSO* GetArkSkipPackageDataByProductId(const std::string& productId) const;

    // ---- the shop and the packages, sold in the store ----
    engine::Signal<> OnShopItemCharged;
    void LoadArkShopData();
    const std::vector<ArkShopDataSO>& GetArkShopDataList();
    int32_t GetArkShopPurchaseCount(int32_t itemIndex) const;
    int32_t GetArkShopStock(int32_t itemIndex);
    bool IsArkShopAdCoolTime(int32_t itemIndex);
    int64_t GetArkShopAdRemainingTicks(int32_t itemIndex);
    void CheckAdCharge();
    void PurchaseArkShopItem(const ArkShopDataSO& row, bool isAd);
    void ResetArkShopSeasonal();
    bool IsArkShopAdRemovalActive() const;
    // Brings the Ark pass up to the clears and refreshes the open Ark screens after a stage skip.
    engine::Task<> EnsureArkPassAndRefreshAsync();
    bool GrantArkShopPurchase(const std::string& productId);
    bool GrantArkSkipPackagePurchase(const std::string& productId);
    bool GrantArkModulePackagePurchase();
    // Whether the mode's own pass removes its adverts.
    bool IsArkAdRemovalActive() const override;
    bool IsArkBattleSelected() const override;
    bool HasUnReceivedSeasonReward() const override;
    // Records when the paid track of the Ark pass was opened: the module package's day starts.
    void NotifyPaidArkPassUnlocked();
    void TryRecordPaidArkPassUnlockTime();
    // The module package's rules; none before the manager has started.
    ArkModulePackageService* ModulePackage() const { return _modulePackageService.get(); }

    // ---- draws ----
    // A draw's price in that currency (draw 1 normal, 2 special); 0 when it cannot be paid so.
    int32_t GetGachaCost(int32_t drawType, ECurrencyType currency) const;
    // Null when the payment was refused.
    std::unique_ptr<ArkGachaResults> ArkGacha(int32_t gachaIndex, ECurrencyType currencyType,
                                              bool isFreeRefresh);
    bool HasAvailableGachaItems() const;
    // Grants a kept result; a unit's first new card lights its deck's badge.
    void AcquireGachaResult(const ArkGachaResult& result);
    // The shown draw, kept in the record until a result is kept, so that a restart shows it again.
    void SetPendingGacha(const ArkGachaResults& results, bool returnToLobby);
    bool TryGetPendingGacha(ArkGachaResults& results, bool& returnToLobby) const;
    void ClearPendingGacha();
    // The draw weights at that position of the list; none past its end.
    const ArkGachaConfigDataSO* GetArkGachaConfigs(int32_t position) const;
    int32_t GetSpecialGachaCostCap() const;

    // ---- the patrol ----
    using PatrolRewards = engine::OrderedMap<ECurrencyType, int32_t>;
    // Idle time not yet paid, at most 8 hours.
    engine::TimeSpan GetPatrolAccumulatedTime() const;
    PatrolRewards CalculatePatrolRewards() const;
    PatrolRewards CalculateHourlyPatrolRewards() const;
    // Pays the whole hours and keeps the part of the running one.
    PatrolRewards ClaimPatrolRewards();
    int32_t GetRemainingFastPatrolCharges();
    engine::TimeSpan GetTimeUntilNextCharge() const;
    engine::Task<std::pair<bool, PatrolRewards>> ExecuteFastPatrol(bool useAd);

    // ---- modules ----
    void AddModule(int32_t moduleId);
    bool IsModuleActive(int32_t moduleId) const;
    void ToggleModule(int32_t moduleId);
    bool IsModuleOwned(int32_t moduleId) const;
    std::vector<const ArkModuleDataSO*> GetActiveModulesByType(EModuleType type) const;
    std::vector<const ArkModuleDataSO*> GetAllActiveModules() const;
    // An effect value in percent by module type and effect index.
    float CalculateModuleEffect(int32_t moduleType, int32_t effectIndex) const;
    float GetModuleEffectValue(int32_t moduleId, int32_t effectIndex) const;
    ArkModuleService::EModuleStatus GetModuleStatus(int32_t moduleId) const;

    // ---- module effects in battle ----
    float GetNormalEnemyCountReductionPercent() const;
    float GetEnemyHealthReductionPercent() const;
    int32_t GetStageStartCardSelectionCount() const;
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
    float GetPeriodicParalysisDuration() const;

    // ---- module bonuses, as fractions ----
    float GetTimeBasedDamageBonus() const;
    float GetLowHealthDamageBonus(float currentHealthPercent) const;
    float GetModuleCountDamageBonus() const;
    float GetLowResistanceRateDamageBonus(float currentResistanceRate) const;
    float GetHighResistanceRateDamageBonus(float currentResistanceRate) const;
    float GetUnitDamageBonus(EUnitType unitType) const;
    float GetProjectileTypeDamageBonus() const;
    float GetDebuffedTargetModuleDamageBonus() const;
    float GetFireTypeDamageBonus() const;
    float GetElectricTypeDamageBonus() const;
    float GetIceTypeDamageBonus() const;
    float GetEnergyTypeDamageBonus() const;
    float GetAfterRevivalDamageBonus() const;
    float GetConstantDamageBonus() const;
    float GetPeriodicDamageBonus() const;

    // ---- module economy bonuses ----
    float CalculateModuleAttackBonus() const;
    float GetArkGemRewardBonus() const;
    float GetStageRewardDoubleChanceRate() const;
    bool CheckStageRewardDoubleChance() const;
    int32_t GetGachaGoldBonus() const;
    float GetNormalGachaExtraCardChanceRate() const;
    bool CheckNormalGachaExtraCardChance() const;
    int32_t GetGachaExtraSlotCount() const;
    int32_t GetStatUpgradeGoldCostCap() const;

private:
    void Update() override;
    engine::Task<> LoadDataAsync();
    void MigrateMisplacedArkCurrencies();
    void MigrateGachaRefreshCount();
    void InitializeServices();
    void CheckSeasonReset();
    void StartPatrolClockOfSeason();
    void CreateGachaService();
    void CreateModulePackageService();
    void CreateShopService();
    void LightNewContentBadges();
    void ClearNewContentBadges();
    void AnnounceCurrencyChange(ECurrencyType type, int32_t change) const;
    void RefreshCurrencyBadges(ECurrencyType type) const;
    void ScheduleAutoResume();
    void CancelAutoResume();
    engine::Task<> AutoResumeFlowAsync(engine::CancelToken token);

    std::shared_ptr<ArkSaveDataType> _saveData;
    engine::Ref<SaveDataManager> _saveDataManager;
    engine::Ref<GameStatisticsManager> _gameStatisticsManager;
    std::unique_ptr<ArkDataService> _dataService;
    std::unique_ptr<ArkCurrencyService> _currencyService;
    std::unique_ptr<ArkScheduleService> _scheduleService;
    std::unique_ptr<ArkStageService> _stageService;
    std::unique_ptr<ArkStatService> _statService;
    std::unique_ptr<ArkUnitSlotService> _unitSlotService;
    std::unique_ptr<ArkSeasonService> _seasonService;
    std::unique_ptr<ArkModuleService> _moduleService;
    std::unique_ptr<ArkPatrolService> _patrolService;
    std::unique_ptr<ArkGachaService> _gachaService;
    std::unique_ptr<ArkModulePackageService> _modulePackageService;
    std::unique_ptr<ArkShopService> _shopService;
    bool _isArkMode = false;
    bool _isDeckComplete = true;
    std::map<int32_t, bool> _unitDeckCompletion;
    bool _hasUsedArkRevivalInjection = false;
    bool _isFastAutoProgress = false;
    float _moduleTickTimer = 0;
    double _lastManualInputUnscaledTime = 0;
    std::unique_ptr<engine::CancelSource> _pendingAutoResumeCts;
};

}  // namespace cb
