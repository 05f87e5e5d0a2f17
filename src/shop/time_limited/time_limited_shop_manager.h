// The time-limited shop: items limited per day, week or month of the server clock's UTC time,
// free, for an advert, for a currency or as a selection box. Its counts and the three last reset
// moments are the one record of kind TimeLimitedShop.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/values/date_time.h"
#include "shop/time_limited/time_limited_shop_data.h"

namespace cb {

class TimeLimitedShopManager : public BaseManager {
public:
    using RewardClaimed = std::function<void()>;

    static constexpr std::string_view kRowFolder = "ScriptableObjects/TimeLimitedShopData";
    static constexpr std::string_view SelectionPrefKeyPrefix = "timelimitedshop_";
    static constexpr std::string_view kAdPage = "shop_purchase_time_limited";
    static constexpr double kResetCheckSeconds = 60.0;

    bool IsShopEnabled = true;
    engine::DateTime LastDailyResetTime;
    engine::DateTime LastWeeklyResetTime;
    engine::DateTime LastMonthlyResetTime;

    engine::Task<> InitializeAsync() override;

    // The cycle's active items: free, advert, priced, each by id, the sold-out ones last.
    std::vector<TimeLimitedShopDataSO> GetActiveShopItems(EShopCycleType cycle) const;
    const TimeLimitedShopDataSO* GetShopItemData(int32_t itemID) const;
    int32_t GetItemPurchaseCount(int32_t itemID, EShopCycleType cycle) const;
    bool IsItemSoldOut(int32_t itemID, EShopCycleType cycle) const;
    bool CanPurchaseItem(int32_t itemID) const;
    static int32_t CalculateDiscountedCost(const TimeLimitedShopDataSO& item);
    static int32_t GetSortPriority(const TimeLimitedShopDataSO& item);
    // A free or priced item; the callback runs when the reward popup closes (at once without one).
    bool PurchaseItem(int32_t itemID, RewardClaimed onRewardClaimed);
    void OnAdWatchedForItem(int32_t itemID, RewardClaimed onRewardClaimed);
    // The player's stored pick for a selection-box item, accepted only when it is an entry of the
    // item's box.
    bool TryGetSelectionRewardCurrency(int32_t itemID, ECurrencyType& selected);
    bool TryGetSelectionRewardCurrency(const TimeLimitedShopDataSO* item, ECurrencyType& selected,
                                       bool showToast);
    static std::string SelectionPrefKey(int32_t itemID);

    std::shared_ptr<TimeLimitedShopSaveDataType> BuildSaveRecord() const;
    void LoadFromSaveData(const TimeLimitedShopSaveDataType* record);
    // Resets every cycle that the clock has left.
    void CheckResetsImmediate();
    static engine::DateTime GetStartOfWeek(engine::DateTime date);

    void SetRows(std::vector<TimeLimitedShopDataSO> rows) { _timeLimitedShopData = std::move(rows); }

private:
    void Update() override;
    static engine::DateTime GetCurrentServerTime();
    void LoadTimeLimitedShopData();
    void InitializeTimeBasedProperties();
    void ResetDailyPurchases(engine::DateTime now);
    void ResetWeeklyPurchases(engine::DateTime now);
    void ResetMonthlyPurchases(engine::DateTime now);
    engine::Task<> LoadSavedDataAsync();
    engine::Task<> SavePurchaseDataAsync();
    bool ProcessItemCost(const TimeLimitedShopDataSO& item);
    void IncrementPurchaseCount(int32_t itemID, EShopCycleType cycle, int32_t by = 1);
    const TimeLimitedShopPurchaseSaveData* FindRecord(int32_t itemID) const;
    void LogPurchaseEvent(const TimeLimitedShopDataSO& item, const char* purchaseType,
                          ECurrencyType selection) const;
    bool ShowRewardPopup(const TimeLimitedShopDataSO& item, RewardClaimed onRewardClaimed,
                         ECurrencyType selection);
    bool Grant(const TimeLimitedShopDataSO& item, const char* purchaseType, ECurrencyType selection,
               RewardClaimed onRewardClaimed);
    static void UpdateRedDotStates();

    std::vector<TimeLimitedShopDataSO> _timeLimitedShopData;
    std::vector<TimeLimitedShopPurchaseSaveData> _purchaseRecords;
    double _lastResetCheckTime = 0;
};

}  // namespace cb
