// The stamina tables and saved records: the purchase offers (gems or an advert), the supply bundle
// settings, and the two save kinds, StaminaPurchase (purchases per day and the gem allowance) and
// SupplyStamina (the bundles and their creation clock).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(EStaminaPurchaseResult, int32_t, Success = 0, InsufficientGems = 1, DailyLimitReached = 2,
        AdNotAvailable = 3, InvalidPurchaseType = 4)

// One offer. "GEM" rows are bought with gems and share one stacking allowance; "AD" rows are
// granted after a rewarded advert, a fixed number of times per server day.
struct StaminaPurchaseDataSO {
    std::string purchaseID;
    std::string purchaseType;
    int32_t staminaAmount = 0;
    int32_t gemCost = 0;
    // "AD": purchases per day. The allowance row: what each passing day adds.
    int32_t dailyBaseLimit = 0;
    // The allowance row: the ceiling of the allowance.
    int32_t maxStackLimit = 0;
    FIELDS(purchaseID, purchaseType, staminaAmount, gemCost, dailyBaseLimit, maxStackLimit)
};
// The server table's raw row has the same fields.
using StaminaPurchaseDataJsonData = StaminaPurchaseDataSO;

struct StaminaPurchaseDataSOParser {
    static StaminaPurchaseDataSO FromJson(const StaminaPurchaseDataJsonData& raw) { return raw; }
    static std::vector<StaminaPurchaseDataSO> FromJsonList(
        const std::vector<StaminaPurchaseDataJsonData>& raws) {
        return raws;
    }
};

struct SupplyStaminaSettingDataSO {
    int32_t creationTimeSeconds = 21600;     // one bundle every 6 h
    int32_t expirationTimeSeconds = 648000;  // each lives 180 h from its creation
    int32_t staminaPerBundle = 15;
    int32_t maxStorageLimit = 28;  // live bundles held at most
    std::string displayTitle = "보급 스태미나";
    std::string displayDescription = "시간에 따라 자동으로 생성되는 스태미나입니다.";
    FIELDS(creationTimeSeconds, expirationTimeSeconds, staminaPerBundle, maxStorageLimit, displayTitle,
           displayDescription)
};

struct StaminaPurchaseItem {
    std::string purchaseID;
    int32_t count = 0;
    FIELDS(purchaseID, count)
};

struct StaminaDailyPurchaseRecord {
    std::string date;  // "yyyy-MM-dd", server date
    std::vector<StaminaPurchaseItem> purchases;
    FIELDS(date, purchases)
};

// Saved as kind StaminaPurchase.
struct StaminaPurchaseSaveDataType {
    std::vector<StaminaDailyPurchaseRecord> dailyRecords;
    int32_t stackedGemPurchaseCount = 5;
    std::string lastStackResetDate;
    FIELDS(dailyRecords, stackedGemPurchaseCount, lastStackResetDate)
};

struct SupplyStaminaBundleSaveData {
    int64_t creationTime = 0;    // packed date: the scheduled creation time
    int64_t expirationTime = 0;  // packed date
    int32_t staminaAmount = 15;
    bool isClaimed = false;
    FIELDS(creationTime, expirationTime, staminaAmount, isClaimed)
};

// Saved as kind SupplyStamina.
struct SupplyStaminaSaveDataType {
    std::vector<SupplyStaminaBundleSaveData> staminaBundles;
    int64_t lastCreationCheckTime = 0;  // packed date; 0 = none
    FIELDS(staminaBundles, lastCreationCheckTime)
};

}  // namespace cb
