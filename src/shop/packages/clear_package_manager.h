// The stage-clear packages: one-time store products that unlock as the highest cleared normal
// stage reaches each package's stage. It keeps the purchases and which offer popups were shown,
// answers the lobby's popup questions (a new unlock, the forced offer of a high-tier package ten
// stages past its own) and grants a bought package. Its state is the one record of kind
// ClearPackage.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/signals/signal.h"
#include "engine/values/ordered_map.h"
#include "shop/packages/clear_package_data.h"

namespace cb {

class ClearPackageManager : public BaseManager {
public:
    static constexpr std::string_view JSON_PATH = "JsonFiles/ClearPackage";
    static constexpr int32_t HIGH_TIER_START_STAGE_ID = 2060;
    static constexpr int32_t STAGE_OFFSET = 10;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    std::vector<std::string> GetAllProductIds() const;
    const ClearPackageProductData* GetProductData(const std::string& productId) const;
    bool IsPurchased(const std::string& productId) const { return _saveData->IsPurchased(productId); }
    // The highest cleared normal stage reaches the package's required stage.
    bool IsStageConditionMet(const std::string& productId) const;
    bool CanPurchasePackage(const std::string& productId) const;
    std::vector<std::string> GetPurchasablePackages() const;
    bool IsAllPackagesPurchased() const;
    // A package not bought, whose stage condition is met and whose unlock popup was not shown.
    bool HasNewlyUnlockedPackage() const;
    void MarkUnlockPopupShown(const std::string& productId);
    void MarkAllNewlyUnlockedPopupsShown();
    // The next higher-tier package to put in front of the player; empty when none.
    std::string GetNextHighTierForcedProductId() const;
    bool HasNextHighTierForcedPackage() const { return !GetNextHighTierForcedProductId().empty(); }
    void MarkHighTierForcedPopupShown(const std::string& productId);
    // The grant of a paid order; each package once.
    void PurchasePackage(const std::string& productId, bool showRewardPopup);
    const std::shared_ptr<ClearPackageSaveData>& GetSaveData() const { return _saveData; }
    void LoadFromSaveData(const ClearPackageSaveData* record);

    // Tests hand the table over instead of the packed one.
    void SetRows(const std::vector<ClearPackageRewardData>& rows);

    engine::Signal<std::string> OnPackagePurchased;
    engine::Signal<> OnPackageStateChanged;

private:
    void GroupRewardsByProduct(const std::vector<ClearPackageRewardData>& rows);
    int32_t HighestClearedNormalStage() const;
    bool IsNewlyUnlocked(const std::string& productId) const;
    void OnStageCompleted() { OnPackageStateChanged.Emit(); }
    void Save();

    engine::OrderedMap<std::string, ClearPackageProductData> _productDataMap;
    std::shared_ptr<ClearPackageSaveData> _saveData = std::make_shared<ClearPackageSaveData>();
    bool _rowsGiven = false;
};

}  // namespace cb
