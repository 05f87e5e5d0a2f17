// The gold shop: items for a currency, for nothing or for an advert, each a number of times per UTC
// day of the server clock, with per-item discounts. Its counts are the one record of kind GoldShop.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "core/events/event_payloads.h"
#include "core/managers/base_manager.h"
#include "engine/values/enum_names.h"
#include "shop/common/daily_counts.h"
#include "shop/gold/gold_shop_data.h"

namespace cb {

// How a shop row is taken.
CB_ENUM(EPurchaseType, int32_t, Purchase = 0, Free = 1, Ad = 2, IAP = 3)

using GoldShopPurchaseCountSaveData = ShopPurchaseCountSaveData;
using GoldShopSaveDataType = DailyShopCountsSaveData;

// One instance, refilled for every purchase: listeners copy what they keep.
struct GoldShopPurchaseEventData : Stamped {
    int32_t ItemID = 0;
    std::string ItemName;
    ECurrencyType RewardType{};
    int32_t RewardAmount = 0;
    ECurrencyType CostType{};
    int32_t ActualCost = 0;
    int32_t OriginalCost = 0;
    int32_t DiscountRate = 0;
    EPurchaseType PurchaseType = EPurchaseType::Purchase;
    int32_t RemainingCount = 0;  // -1 for unlimited
};

class GoldShopManager : public BaseManager {
public:
    static constexpr std::string_view kRowFolder = "ScriptableObjects/GoldShopData";
    static constexpr std::string_view kAdPage = "shop_purchase_gold";
    static constexpr int32_t kUnlimited = -1;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // The active rows by item id.
    std::vector<GoldShopDataSO> GetAllItems() const;
    const GoldShopDataSO* GetItem(int32_t itemID) const;
    bool CanPurchaseItem(int32_t itemID, EPurchaseType purchaseType);
    engine::Task<bool> PurchaseItemAsync(int32_t itemID, EPurchaseType purchaseType);
    int32_t GetTodayPurchaseCount(int32_t itemID);
    // 0 for an id without an active row, -1 for an unlimited one.
    int32_t GetRemainingPurchaseCount(int32_t itemID);
    static int32_t GetActualCost(const GoldShopDataSO* row);

    engine::DateTime LastResetTime() const { return _counts.LastResetTime; }
    std::map<int32_t, int32_t> GetDailyPurchaseDataForSave() const;
    engine::DateTime GetLastResetTimeForSave() const { return _counts.LastResetTime; }
    std::shared_ptr<GoldShopSaveDataType> BuildSaveRecord() const;
    void LoadFromSaveData(const GoldShopSaveDataType* record);

    // Tests hand the table over instead of the packed rows.
    void SetRows(std::vector<GoldShopDataSO> rows) { _rows = std::move(rows); }

private:
    void CheckAndResetDailyLimits();
    void LoadRows();
    engine::Task<> LoadSavedDataAsync();
    void StartSave();
    engine::Task<> SaveAsync();
    void Announce(const GoldShopDataSO& row, EPurchaseType type);
    static void LogPurchase(const GoldShopDataSO& row, EPurchaseType type);

    std::vector<GoldShopDataSO> _rows;
    DailyPurchaseCounts _counts;
    GoldShopPurchaseEventData _purchaseEvent;
};

}  // namespace cb
