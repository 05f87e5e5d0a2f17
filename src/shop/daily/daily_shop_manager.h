// The daily shop: items given free, for an advert or for a currency, a number of times a day, the
// day starting at the refresh hour (UTC) of its settings. The composition root has no row for it,
// so the running game never creates it; its screen works whenever one is made.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "engine/values/time_span.h"
#include "shop/daily/daily_shop_data.h"

namespace cb {

class DailyShopManager : public BaseManager {
public:
    using RewardClaimed = std::function<void()>;

    static constexpr std::string_view kRowFolder = "ScriptableObjects/DailyShopData";
    static constexpr std::string_view kSettingsFolder = "ScriptableObjects/DailyShopSettingsData";
    static constexpr std::string_view kFreeCost = "Free";
    static constexpr std::string_view kAdCost = "Ad";
    static constexpr int32_t kUnlimited = -1;
    static constexpr double kResetCheckSeconds = 60.0;

    DailyShopManager();

    engine::Task<> InitializeAsync() override;

    bool IsShopEnabled() const { return _isShopEnabled; }
    engine::DateTime LastResetTime() const { return _lastResetTime; }
    int32_t RefreshHourUTC() const { return _refreshHourUTC; }
    engine::TimeSpan TimeUntilReset() const;
    std::vector<DailyShopDataSO> ActiveShopItems() const;
    const DailyShopDataSO* GetShopItemData(int32_t itemID) const;
    int32_t GetItemPurchaseCount(int32_t itemID) const { return _dailyPurchaseRecords.GetOr(itemID, 0); }
    bool CanPurchaseItem(int32_t itemID) const;
    bool PurchaseItem(int32_t itemID, RewardClaimed onRewardClaimed);
    void OnAdWatchedForItem(int32_t itemID, RewardClaimed onRewardClaimed);
    void RefreshShopData();
    void ResetToDefaultValues();
    // Clears the counts once the first refresh moment after the last reset has come.
    void CheckDailyResetImmediate();

    std::shared_ptr<DailyShopSaveDataType> BuildSaveRecord() const;
    void LoadFromSaveData(const DailyShopSaveDataType& record);

    void SetTables(std::vector<DailyShopDataSO> rows, std::vector<DailyShopSettingsDataSO> settings);

private:
    void Update() override;
    static engine::DateTime Now();
    engine::DateTime RefreshMomentOf(engine::DateTime day) const;
    // The latest refresh moment at or before `now`.
    engine::DateTime LatestRefreshMoment(engine::DateTime now) const;
    engine::DateTime GetNextResetTime() const;
    bool IsResetDue(engine::DateTime now) const;
    void LoadTables();
    void ApplySettings();
    void InitializePurchaseRecords();
    void CheckAndProcessOfflineDailyReset();
    void ClearCounts(engine::DateTime resetMoment);
    bool GrantAndShow(const DailyShopDataSO& row, RewardClaimed onRewardClaimed);
    void SavePurchaseData();
    engine::Task<> SavePurchaseDataAsync();
    static void CheckBadges();

    bool _isShopEnabled = true;
    engine::DateTime _lastResetTime;
    std::vector<DailyShopDataSO> _dailyShopData;
    std::vector<DailyShopSettingsDataSO> _dailyShopSettings;
    engine::OrderedMap<int32_t, int32_t> _dailyPurchaseRecords;
    int32_t _refreshHourUTC = 0;
    double _lastResetCheckTime = 0;
};

}  // namespace cb
