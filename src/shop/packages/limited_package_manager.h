// The limited packages: store products offered only once a condition holds, and then only for a
// window of hours. Packages of the fail-count type unlock themselves after enough lost stages; the
// reforge packages are unlocked by the reforge manager, which picks the offer of each track. This
// manager keeps every product's unlock, window and purchase state (the one record of kind
// LimitedPackage), the lists the screens show, and the grant of a bought package.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/signals/signal.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "shop/packages/limited_package_data.h"
#include "shop/packages/reforge_package_data.h"

namespace cb {

struct GameOverEventData;

class LimitedPackageManager : public BaseManager {
public:
    static constexpr std::string_view JSON_PATH = "JsonFiles/LimitedPackage";
    static constexpr std::string_view REFORGE_PACKAGE_JSON_PATH = "JsonFiles/ReforgePackage";
    static constexpr std::string_view REFORGE_BALANCE_TABLE = "ReforgePackage";
    static constexpr std::string_view REFORGE_CONFIG_PATH = "Configs/ReforgePackageConfig";
    static constexpr int32_t NORMAL_STAGE_FAIL_COUNT_MIN = 2005;
    static constexpr int32_t NORMAL_STAGE_FAIL_COUNT_MAX = 2999;
    static constexpr int32_t ELITE_STAGE_FAIL_COUNT_MIN = 3005;
    static constexpr int32_t ELITE_STAGE_FAIL_COUNT_MAX = 3999;
    static constexpr int32_t WAVE_CLEAR_THRESHOLD_FOR_VOLUNTARY_EXIT = 9;
    static constexpr std::string_view SPECIAL_REFORGE_KEYWORD = "special";
    static constexpr std::string_view PROMOTION_REFORGE_KEYWORD = "equippromotion";
    static constexpr const char* kRewardTitleKey = "limited_package_title";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // The feature switch of the remote configuration; on without it.
    bool IsEnabled() const;
    bool IsFeatureEnabled() const { return IsEnabled(); }
    const std::vector<std::string>& GetAllProductIds();
    const LimitedPackageProductData* GetProductData(const std::string& productId) const;
    const std::vector<LimitedPackageData>& GetRewards(const std::string& productId) const;
    bool IsUnlocked(const std::string& productId) { return _saveData->IsUnlocked(productId); }
    bool IsPurchased(const std::string& productId) { return _saveData->IsPurchased(productId); }
    bool IsExpired(const std::string& productId);
    std::optional<engine::DateTime> GetExpirationTime(const std::string& productId);
    std::optional<engine::TimeSpan> GetRemainingTime(const std::string& productId);
    bool CanPurchase(const std::string& productId);
    bool ShouldShowPackage(const std::string& productId) { return CanPurchase(productId); }
    bool ShouldHidePackage(const std::string& productId) { return !ShouldShowPackage(productId); }
    bool CanUnlock(const std::string& productId);
    bool CheckUnlockCondition(const LimitedPackageProductData* product, int32_t value) const;
    // One list, refilled by every call: read it at once and keep a copy.
    const std::vector<std::string>& GetActiveProductIds();
    // The active products without the normal and special reforge offers that an active promotion hides.
    std::vector<std::string> GetDisplayProductIds();
    bool IsPromotionTrackActive();
    bool IsReforgePackage(const std::string& productId) const;
    EReforgeTrack GetReforgeTrack(const std::string& productId) const;
    std::string GetReforgeTitleKey(const std::string& productId) const;
    int32_t GetReforgeDurationHours(EReforgeTrack track) const;
    const ReforgePackageConfigSO* GetReforgeConfig() const { return _reforgeConfig.get(); }

    // Unlocked, not bought, not expired, and its unlock popup not shown in this period.
    std::vector<std::string> GetNewlyUnlockedProductIds();
    bool HasNewlyUnlockedPackage(bool includeReforge);
    bool HasNewlyUnlockedReforgePackage();
    bool HasNewlyUnlockedLuckyDungeonReforgePackage();
    bool IsDeferredPopup() const { return _saveData->deferredLimitedPackagePopup; }
    int32_t GetStageFailCount() const { return _saveData->totalStageFailCount; }
    const std::shared_ptr<LimitedPackageSaveData>& GetSaveData() const { return _saveData; }

    void UnlockPackage(const std::string& productId);
    // Ends the product's unlock period: bought, replaced by the reforge track, or run out.
    void ClearUnlockState(const std::string& productId);
    void MarkUnlockPopupShown(const std::string& productId, bool recordShownTime);
    void SetDeferredPopup(bool deferred);
    void SetStageFailCount(int32_t count) { _saveData->totalStageFailCount = count; }
    // The grant of a paid order; bought once.
    void PurchasePackage(const std::string& productId, bool showRewardPopup);
    void TriggerSaveData() { Save(); }

    // Counts a lost stage; the game-over event calls it with the stage service's stage and wave.
    void OnGameOver(const GameOverEventData& data);
    void CountStageFailure(int32_t stageId, int32_t waveIndex, bool voluntaryExit);

    // Tests hand the tables and the configuration over instead of the packed ones.
    void SetTables(std::vector<LimitedPackageData> limitedRows, std::vector<ReforgePackageData> reforgeRows);
    void SetReforgeConfig(std::shared_ptr<const ReforgePackageConfigSO> config) {
        _reforgeConfig = std::move(config);
    }
    void LoadFromSaveData(const LimitedPackageSaveData* record);

    engine::Signal<std::string> OnPackageUnlocked;
    engine::Signal<std::string> OnPackagePurchased;
    engine::Signal<std::string> OnPackageExpired;
    engine::Signal<> OnPackageStateChanged;

private:
    void LoadTables();
    void GroupRewardsByProduct(const std::vector<LimitedPackageData>& rows);
    void AddReforgeRows(const std::vector<ReforgePackageData>& rows);
    engine::Task<> LoadSaveDataAsync();
    void CheckAndUnlockByStageFailCount(int32_t failCount);
    bool HasLegendaryOrHigherChip() const;
    bool IsStageRequirementMet(int32_t unlockStage) const;
    int64_t GetExpirationStartBinary(const std::string& productId);
    bool IsNewlyUnlocked(const std::string& productId);
    bool IsHiddenBehindPromotion(const std::string& productId, bool promotionActive) const;
    void CleanupExpiredPackages();
    void Save();

    std::shared_ptr<const ReforgePackageConfigSO> _reforgeConfig;
    engine::OrderedMap<std::string, LimitedPackageProductData> _products;
    std::shared_ptr<LimitedPackageSaveData> _saveData = std::make_shared<LimitedPackageSaveData>();
    std::optional<std::vector<std::string>> _allProductIds;
    std::vector<std::string> _activeProductIds;
    bool _tablesGiven = false;
};

}  // namespace cb
