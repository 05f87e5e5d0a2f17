// The special-price shop: each season the operators' schedules give a window, a theme and a
// required level; the player's schedule of the season is chosen once and locked in the record, and
// its theme's items are sold in the window (the paid ones through the store, the free ones a day
// each), each a number of times a season. The matching draws earn points towards the theme's
// rewards. The whole state is the one record of kind SpecialPriceShop.
#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/event_payloads.h"
#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "engine/values/time_span.h"
#include "shop/special_price/special_price_data.h"

namespace cb {

class IAPManager;
class PlayerDataManager;

struct SpecialPriceShopPurchaseEventData : Stamped {
    int32_t ItemID = 0;
    std::string ItemName;
    int32_t Season = 0;
};

class SpecialPriceShopManager : public BaseManager {
public:
    using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;
    static constexpr int64_t SECONDS_PER_DAY = 86400;
    static constexpr int32_t kNothingBuilt = std::numeric_limits<int32_t>::min();
    static constexpr int32_t kNoSchedule = -1;
    static constexpr std::string_view kScheduleTable = "SpecialPriceShopScheduleData";
    static constexpr std::string_view kRewardTable = "SpecialPriceShopRewardData";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    int64_t GetCurrentTimestampKST() const;
    bool TryGetCurrentTheme(ESpecialPriceTheme& theme);
    std::vector<SpecialPriceShopDataData> GetActiveItems();
    bool IsShopActive() { return !GetActiveItems().empty(); }
    std::vector<SpecialPriceShopDataData> GetAllItems();
    std::optional<SpecialPriceShopDataData> GetItem(int32_t itemID);
    std::optional<SpecialPriceShopDataData> GetItemByProductId(const std::string& productId);
    engine::TimeSpan GetRemainingTime();
    int32_t GetCurrentSeason();
    // Every paid product of the three themes, for the store's catalogue.
    std::vector<std::string> GetAllProductIds() const;
    bool CanPurchaseItem(int32_t itemID);
    bool MeetsLevelRequirement(const SpecialPriceShopDataData& item) const;
    int32_t GetPurchaseCount(int32_t itemID, int32_t season) const;
    int32_t GetRemainingPurchaseCount(int32_t itemID);
    bool HasShownUnlockPopup();
    engine::Task<> MarkUnlockPopupShownAsync();

    engine::Task<bool> PurchaseItemAsync(int32_t itemID);
    engine::Task<bool> PurchaseFreeItem(int32_t itemID);
    // The grant of a paid order of one of its items; it finishes on its own.
    void OnPurchaseCompleted(const std::string& productID, const std::string& transactionID);

    int32_t GetProgressPoints();
    std::vector<SpecialPriceShopRewardDataData> GetProgressRewards();
    bool IsProgressRewardClaimed(int32_t index) const;
    bool CanClaimProgressReward(int32_t index);
    bool HasClaimableProgress();
    engine::Task<std::optional<Rewards>> ClaimProgressRewardAsync(int32_t index);

    std::shared_ptr<SpecialPriceShopSaveDataType> BuildSaveRecord() const { return _saveData; }
    // Tests hand the tables over instead of loading them.
    void SetTables(std::vector<SpecialPriceShopScheduleDataData> schedules,
                   std::map<ESpecialPriceTheme, std::vector<SpecialPriceShopDataData>> themeItems,
                   std::vector<SpecialPriceShopRewardDataData> rewards);
    static std::vector<ECurrencyType> ParseRewardTypes(const std::vector<std::string>& texts);
    // A bare array of rows or an object whose "datas" holds them.
    template <class Wrapper>
    static Wrapper ParseWrappedDatas(std::string_view json);

private:
    void LoadShopData();
    void LoadSchedules();
    void LoadThemeItems(ESpecialPriceTheme theme, std::string_view tableName,
                        std::string_view soResourcePath);
    void LoadRewardItems();
    static std::optional<std::string> LoadTableJson(std::string_view tableName);
    const SpecialPriceShopScheduleDataData* ResolveActiveSchedule();
    void LockSeasonSelection(int32_t season, int32_t scheduleID);
    void RebuildShopItemsIfNeeded();
    std::vector<SpecialPriceShopDataData> BuildItemsFromSchedule(
        const SpecialPriceShopScheduleDataData* schedule) const;
    engine::Task<> LoadSaveDataAsync();
    SpecialPriceShopSaveDataType& Record();
    void IncrementPurchaseCount(int32_t itemID, int32_t season);
    engine::Task<bool> ProcessInAppPurchaseAsync(SpecialPriceShopDataData item);
    void GrantRewards(const SpecialPriceShopDataData& item) const;
    static void ShowRewardPopup(const Rewards& rewards, const std::string& itemName);
    static void DispatchPurchaseEvent(const SpecialPriceShopDataData& item);
    engine::Task<> GrantOrderAsync(SpecialPriceShopDataData item, bool counted);
    void EnsureProgressSeason();
    void AddProgressPoints(ESpecialPriceTheme theme, int32_t count);
    void StartSave();
    engine::Task<> SaveSaveDataAsync();
    void OnGachaDrawn(const GachaDrawEventData& payload);
    void OnMinionGachaDrawn(const GachaDrawEventData& payload);
    int32_t PlayerLevel() const;

    std::vector<SpecialPriceShopDataData> _shopItems;
    std::vector<SpecialPriceShopScheduleDataData> _schedules;
    std::map<ESpecialPriceTheme, std::vector<SpecialPriceShopDataData>> _themeItems;
    std::map<ESpecialPriceTheme, std::vector<SpecialPriceShopRewardDataData>> _rewardItems;
    int32_t _builtScheduleID = kNothingBuilt;
    std::optional<SpecialPriceShopScheduleDataData> _chosenSchedule;
    engine::Ref<IAPManager> _iapManager;
    engine::Ref<PlayerDataManager> _playerDataManager;
    std::shared_ptr<SpecialPriceShopSaveDataType> _saveData;
};

}  // namespace cb
