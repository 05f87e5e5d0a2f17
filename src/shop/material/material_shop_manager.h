// The material shop: items bought in a chosen quantity for a currency, a number of times per UTC day
// of the server clock. A row marked inactive is sold once the bunker upgrade is open. Its counts
// are the one record of kind MaterialShop.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/event_payloads.h"
#include "core/managers/base_manager.h"
#include "shop/common/daily_counts.h"
#include "shop/material/material_shop_data.h"

namespace cb {

using MaterialShopPurchaseCountSaveData = ShopPurchaseCountSaveData;
using MaterialShopSaveDataType = DailyShopCountsSaveData;

struct MaterialShopPurchaseEventData : Stamped {
    int32_t ItemID = 0;
    std::string ItemName;
    ECurrencyType RewardType{};
    int32_t RewardAmount = 0;  // the total granted
    ECurrencyType CostType{};
    int32_t CostAmount = 0;  // the total paid
    int32_t RemainingCount = 0;
};

class MaterialShopManager : public BaseManager {
public:
    static constexpr std::string_view kRowFolder = "ScriptableObjects/MaterialShopData";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // The rows in table order; the inactive ones too when asked.
    std::vector<MaterialShopDataSO> GetAllItems(bool includeInactive) const;
    // An active row, or any row once the bunker upgrade is open.
    const MaterialShopDataSO* GetItem(int32_t itemID) const;
    bool CanPurchaseItem(int32_t itemID) { return CanPurchaseItem(itemID, 1); }
    bool CanPurchaseItem(int32_t itemID, int32_t quantity);
    engine::Task<bool> PurchaseItemAsync(int32_t itemID, int32_t quantity);
    int32_t GetTodayPurchaseCount(int32_t itemID);
    int32_t GetRemainingPurchaseCount(int32_t itemID);

    engine::DateTime LastResetTime() const { return _counts.LastResetTime; }
    std::shared_ptr<MaterialShopSaveDataType> BuildSaveRecord() const;
    void LoadFromSaveData(const MaterialShopSaveDataType* record);

    void SetRows(std::vector<MaterialShopDataSO> rows) { _rows = std::move(rows); }

private:
    static bool InactiveRowsOpen();
    void CheckAndResetDailyLimits();
    void LoadRows();
    engine::Task<> LoadSavedDataAsync();
    void StartSave();
    engine::Task<> SaveAsync();

    std::vector<MaterialShopDataSO> _rows;
    DailyPurchaseCounts _counts;
};

}  // namespace cb
