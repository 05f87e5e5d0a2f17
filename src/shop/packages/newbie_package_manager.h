// The newbie packages: a short row of store products for new players, each bought once, whose
// contents are paid day by day afterwards. Day 1 can be claimed at the purchase, each later day 24
// hours after the one before on the server clock, and unclaimed days pile up. Which packages are
// offered follows the number that ends the product id. Its state is the one record of kind
// NewbiePackage.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/signals/signal.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "shop/packages/newbie_package_data.h"

namespace cb {

class PackageGrant;

class NewbiePackageManager : public BaseManager {
public:
    static constexpr std::string_view JSON_PATH = "JsonFiles/NewbiePackage";
    static constexpr int32_t kNoOrder = std::numeric_limits<int32_t>::max();
    static constexpr int32_t kBunkerPackageOrder = 4;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    std::vector<std::string> GetAllProductIds() const;
    // The number that ends the id; none (the largest int32) when it has none or it overflows.
    static int32_t GetPackageOrder(const std::string& productId);
    bool IsProductUnlocked(const std::string& productId) const;
    std::vector<std::string> GetUnlockedProductIds() const;
    const NewbiePackageProductData* GetProductData(const std::string& productId) const;
    bool IsPurchased(const std::string& productId) const { return _saveData->IsPurchased(productId); }
    bool IsDayClaimed(const std::string& productId, int32_t day) const;
    bool CanClaimDay(const std::string& productId, int32_t day) const;
    // The days whose rewards can be claimed now; none for a package not bought.
    std::vector<int32_t> GetClaimableDays(const std::string& productId) const;
    std::optional<engine::DateTime> GetNextClaimTime(const std::string& productId, int32_t day) const;
    bool IsAllDaysClaimed(const std::string& productId) const;
    bool IsAllPackagesPurchased() const;
    // No newbie product is unlocked, or every unlocked one is bought and all its days claimed.
    bool IsAllPackagesCompleted() const;
    bool ShouldHidePackage(const std::string& productId) const;
    const std::shared_ptr<NewbiePackageSaveData>& GetSaveData() const { return _saveData; }

    // The grant of a paid order: records the purchase; the days are claimed afterwards.
    void PurchasePackage(const std::string& productId);
    engine::Task<bool> ClaimDayReward(std::string productId, int32_t day, bool showRewardPopup);
    engine::Task<bool> ClaimAllAvailableRewards(std::string productId, bool showRewardPopup);
    void LoadFromSaveData(const NewbiePackageSaveData* saveData);

    // Tests hand the table over instead of the packed one.
    void SetRows(const std::vector<NewbiePackageRewardData>& rows);

    engine::Signal<std::string> OnPackagePurchased;
    engine::Signal<std::string, int32_t> OnRewardClaimed;
    engine::Signal<> OnPackageStateChanged;

private:
    void BuildProducts(const std::vector<NewbiePackageRewardData>& rows);
    static void GrantRow(const NewbiePackageRewardData& row, PackageGrant& grant);
    engine::Task<> SaveClaimAsync(const PackageGrant& grant);
    engine::DateTime Now() const;

    engine::OrderedMap<std::string, NewbiePackageProductData> _productDataMap;
    std::shared_ptr<NewbiePackageSaveData> _saveData = std::make_shared<NewbiePackageSaveData>();
    bool _rowsGiven = false;
};

}  // namespace cb
