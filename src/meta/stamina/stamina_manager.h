// Stamina upkeep on the server clock. The amount lives in the wallet; this manager holds the
// recovery clock (one amount per period up to the cap, also for the time the app was closed,
// saved in the wallet's record), sells stamina for gems and adverts (stamina_purchases.cpp), and
// creates, expires and hands out the free supply bundles (supply_stamina.cpp).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/features/stamina_recovery.h"
#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/tasks/cancel.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "meta/stamina/stamina_records.h"
#include "player/tables/currency_tables.h"

namespace cb {

class ServerTimeManager;

class StaminaManager : public BaseManager, public StaminaRecovery {
public:
    static constexpr int32_t kDefaultRecoveryTime = 300;
    static constexpr int32_t kDefaultRecoveryAmount = 1;
    static constexpr int kServerClockWaitMs = 1000;
    static constexpr int kServerClockWaitAttempts = 60;
    static constexpr int kTimerTickMs = 1000;
    // The offer whose row drives the gem allowance.
    static constexpr std::string_view kGemAllowancePurchaseId = "STAMINA_GEM_25";
    static constexpr int32_t kDefaultGemAllowance = 5;
    static constexpr int32_t kHistoryKeptDays = 7;
    static constexpr int32_t kDefaultBundleLimit = 28;
    static constexpr int32_t kDefaultStaminaPerBundle = 15;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ---- recovery
    // The upkeep start, after all saved data was applied: purchases, bundles, the offline catch-up
    // and the timer.
    engine::Task<> StartStaminaProcess();
    // The wallet took stamina from the cap or above to below it: the next point is a period away.
    void OnStaminaConsumed() override;
    int32_t GetTimeToNextStaminaRecovery() const { return _currentStaminaRecoveryCountdown; }
    void StartStaminaRecoveryTimer();
    void StopStaminaRecoveryTimer();
    void LoadStaminaRecoveryFromSaveData(engine::DateTime lastRecoveryTime) {
        _lastStaminaRecoveryTime = lastRecoveryTime;
    }
    engine::DateTime GetStaminaRecoverySaveData() const { return _lastStaminaRecoveryTime; }
    void ResetToDefaultValues();
    engine::CancelToken GetDestroyCancellationToken() { return DestroyToken(); }

    // Seconds to the next point, once a timer tick; 0 at or above the cap.
    engine::Signal<int32_t> OnStaminaRecoveryCountdownChanged;
    engine::Signal<> OnStaminaRecovered;

    // ---- purchases (stamina_purchases.cpp)
    EStaminaPurchaseResult TryPurchaseStamina(const std::string& purchaseID);
    int32_t GetAvailableStaminaPurchaseCount(const std::string& purchaseID);
    bool CanPurchaseStamina(const std::string& purchaseID) {
        return GetAvailableStaminaPurchaseCount(purchaseID) > 0;
    }
    int32_t GetTodayStaminaPurchaseCount(const std::string& purchaseID) const;
    const StaminaPurchaseDataSO* GetStaminaPurchaseData(const std::string& purchaseID) const;
    std::vector<StaminaPurchaseDataSO> GetAllStaminaPurchaseOptions() const { return _staminaPurchaseData; }
    void ResetStaminaPurchaseData();
    void LoadFromSaveData(const StaminaPurchaseSaveDataType* record);
    StaminaPurchaseSaveDataType GetSaveData() const;
    void InitializeStaminaPurchaseData() { CheckAndUpdateGemPurchaseStack(); }

    // ---- supply bundles (supply_stamina.cpp)
    int32_t GetAvailableSupplyStaminaBundleCount() const;
    // (index in the bundle list, whole seconds until it expires) of every live bundle.
    std::vector<std::pair<int32_t, int32_t>> GetAvailableSupplyStaminaBundleInfos() const;
    int32_t GetMaxSupplyStaminaBundleCount() const;
    int32_t GetStaminaPerBundle() const;
    int32_t GetTimeToNextSupplyStaminaCreation() const;
    int32_t GetTotalSupplyStaminaBundleCount() const;
    int32_t GetTimeToOldestSupplyStaminaExpiration() const;
    bool ClaimSupplyStaminaBundle(int32_t bundleIndex);
    int32_t ClaimAllSupplyStaminaBundles();
    void LoadSupplyStaminaFromSaveData(const SupplyStaminaSaveDataType* record);
    SupplyStaminaSaveDataType GetSupplyStaminaSaveData() const;
    void UpdateSupplyStaminaSystem();
    const std::vector<SupplyStaminaBundleSaveData>& SupplyStaminaBundles() const {
        return _supplyStaminaBundles;
    }

    // ---- tests
    void UseTablesForTest(std::vector<StaminaSettingDataSO> settings,
                          std::vector<StaminaPurchaseDataSO> purchases,
                          std::optional<SupplyStaminaSettingDataSO> supply);

private:
    void Update() override;

    // ---- time and start-up (stamina_manager.cpp)
    engine::DateTime GetCurrentServerTime() const;
    engine::Task<engine::DateTime> GetCurrentServerTimeAsync(engine::CancelToken token);
    engine::Task<> WaitForServerClockAsync();
    void LoadStaminaSettings();
    engine::Task<> LoadLastRecoveryTimeAsync();
    void InitializeStaminaRecovery();
    void CatchUpOfflineRecovery();
    int32_t RecoverElapsedPeriods(engine::DateTime now);
    engine::Task<> RecoveryTimerLoop(engine::CancelToken token);
    engine::Task<> SaveStaminaRecoveryTimeAsync();
    static std::string DateText(engine::DateTime time);
    static engine::DateTime ReadDateText(const std::string& text);
    std::string Today() const { return DateText(GetCurrentServerTime()); }

    // ---- purchases (stamina_purchases.cpp)
    void LoadStaminaPurchaseData();
    void CheckAndUpdateGemPurchaseStack();
    void CheckAndProcessOfflineDailyReset();
    void CleanupOldPurchaseHistory();
    void RecordStaminaPurchase(const std::string& purchaseID);
    engine::Task<> SavePurchaseDataAsync();
    engine::Task<> LoadAndApplyPurchaseRecordAsync();

    // ---- supply bundles (supply_stamina.cpp)
    void LoadSupplyStaminaSettings();
    void InitializeSupplyStaminaSystem();
    engine::Task<> LoadAndApplySupplyRecordAsync();
    void CreateNewSupplyStaminaBundlesIfNeeded(engine::DateTime now);
    void RemoveExpiredSupplyStaminaBundles(engine::DateTime now);
    void ResetSupplyStaminaData();
    bool IsLive(const SupplyStaminaBundleSaveData& bundle, engine::DateTime now) const;
    engine::Task<> SaveSupplyStaminaDataAsync();

    // ---- recovery
    engine::Ref<ServerTimeManager> _serverTimeManager;
    std::vector<StaminaSettingDataSO> _staminaRecoverySettings;
    int32_t _cachedRecoveryTime = kDefaultRecoveryTime;
    int32_t _cachedRecoveryAmount = kDefaultRecoveryAmount;
    engine::DateTime _lastStaminaRecoveryTime;
    int32_t _currentStaminaRecoveryCountdown = 0;
    std::optional<engine::CancelSource> _staminaRecoveryTimerCts;
    bool _tablesForTest = false;

    // ---- purchases
    std::vector<StaminaPurchaseDataSO> _staminaPurchaseData;
    // Date text to (purchase id to count); only advert purchases are entered.
    engine::OrderedMap<std::string, engine::OrderedMap<std::string, int32_t>> _staminaPurchaseHistory;
    int32_t _stackedGemPurchaseCount = kDefaultGemAllowance;
    std::string _lastStackResetDate;

    // ---- supply bundles
    std::optional<SupplyStaminaSettingDataSO> _supplyStaminaSettings;
    std::vector<SupplyStaminaBundleSaveData> _supplyStaminaBundles;
    engine::DateTime _lastCreationCheckTime;
    double _lastSupplyStaminaUpdateTime = 0;
};

}  // namespace cb
