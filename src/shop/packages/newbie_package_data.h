// The newbie packages' rows, the products built from them and the player's record.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"

namespace cb {

// One reward of one day of one package.
struct NewbiePackageRewardData {
    int32_t index = 0;
    std::string productId;
    int32_t days = 0;
    std::string currencyType;  // a member name of the currency or its number
    int32_t amount = 0;
    int32_t chipId = 0;
    FIELDS(index, productId, days, currencyType, amount, chipId)

    bool IsChipReward() const { return chipId > 0; }
    bool IsCurrencyReward() const { return !IsChipReward() && !currencyType.empty() && amount > 0; }
    ECurrencyType GetCurrencyType() const;
};
struct NewbiePackageJsonData {
    std::vector<NewbiePackageRewardData> datas;
    FIELDS(datas)
};

struct NewbiePackageProductData {
    std::string productId;
    // The day numbers in the order the table first names them.
    engine::OrderedMap<int32_t, std::vector<NewbiePackageRewardData>> rewardsByDay;

    int32_t TotalDays() const { return static_cast<int32_t>(rewardsByDay.size()); }
    std::vector<NewbiePackageRewardData> GetRewardsForDay(int32_t day) const;
};

struct NewbiePackagePurchaseData {
    std::string productId;
    int64_t purchaseUnixTime = 0;  // binary date of the purchase, not Unix seconds
    std::vector<int32_t> claimedDays;
    FIELDS(productId, purchaseUnixTime, claimedDays)

    bool IsDayClaimed(int32_t day) const;
    void ClaimDay(int32_t day);
    bool IsAllDaysClaimed(int32_t totalDays) const;
};

// Kind NewbiePackage.
struct NewbiePackageSaveData {
    std::vector<NewbiePackagePurchaseData> purchaseDataList;
    FIELDS(purchaseDataList)

    NewbiePackagePurchaseData* GetPurchaseData(const std::string& productId);
    const NewbiePackagePurchaseData* GetPurchaseData(const std::string& productId) const;
    bool IsPurchased(const std::string& productId) const { return GetPurchaseData(productId) != nullptr; }
    void AddOrUpdatePurchaseData(NewbiePackagePurchaseData data);
};

}  // namespace cb
