// The gem shop: packs of gems sold in the store, each its own product. The first purchase of a pack
// gives its amount twice; the packs whose bonus was taken live in the shared Rewards record.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "shop/gem/gem_shop_data.h"

namespace cb {

class IAPManager;
struct RewardsSaveDataType;

class GemShopManager : public BaseManager {
public:
    static constexpr std::string_view kRowFolder = "ScriptableObjects/GemShopData";
    static constexpr std::string_view kMileagePath = "JsonFiles/GemShopDataMileage";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Every row, ordered by item id.
    std::vector<GemShopDataSO> GetAllItems() const;
    const GemShopDataSO* GetItem(int32_t itemID) const;
    // The row exists, the store is ready and offers its product.
    bool CanPurchaseItem(int32_t itemID) const;
    // Hands the pack to the store, false when it can't; the store's answer and the grant come by
    // OnPurchaseCompleted. Nothing waits on the answer, which a game closed mid-payment never gets.
    bool PurchaseItem(int32_t itemID);
    // The grant of a paid order of a gem pack, or of a product the catalogue never typed.
    void OnPurchaseCompleted(const std::string& productID, const std::string& transactionID);

    int32_t GetFirstBonusAmount(const std::string& storeProductID) const;
    bool HasClaimedFirstBonus(int32_t itemID) const { return _claimedBonuses.contains(itemID); }
    bool IsEligibleForFirstBonus(int32_t itemID, const std::string& storeProductID) const;
    engine::Task<> MarkFirstBonusClaimedAsync(int32_t itemID);
    int32_t GetMileageAmount(int32_t itemID) const;

    void SetRows(std::vector<GemShopDataSO> rows) { _rows = std::move(rows); }

private:
    void LoadGemShopData();
    void LoadMileageData();
    engine::Task<> LoadRewardsCacheAsync();
    engine::Task<> GrantAsync(GemShopDataSO row);

    std::vector<GemShopDataSO> _rows;
    std::map<int32_t, int32_t> _mileage;
    engine::Ref<IAPManager> _iap;
    std::set<int32_t> _claimedBonuses;
    std::shared_ptr<RewardsSaveDataType> _rewards;
};

}  // namespace cb
