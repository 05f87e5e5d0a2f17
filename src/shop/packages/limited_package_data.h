// The limited packages' table rows, the products built from them and the player's record.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"

namespace cb {

// Stored in the table as its number.
CB_ENUM(ELimitedPackageUnlockType, int32_t, None = 0, StageFailCount = 1, StageClear = 2, PlayerLevel = 3,
        FirstPurchase = 4, ContentUnlock = 5, Reforge = 6)

// One reward of one product; a product's first row also gives its unlock columns.
struct LimitedPackageData {
    int32_t index = 0;
    std::string productId;
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t amount = 0;
    int32_t chipId = 0;
    int32_t unlockType = 0;
    int32_t unlockStage = 0;
    int32_t unlockConditionValue = 0;
    int32_t availableDurationHours = 0;
    FIELDS(index, productId, currencyType, amount, chipId, unlockType, unlockStage, unlockConditionValue,
           availableDurationHours)

    bool IsChipReward() const { return chipId > 0; }
    bool IsCurrencyReward() const { return chipId < 1 && currencyType != ECurrencyType::None && amount > 0; }
};

struct LimitedPackageJsonData {
    std::vector<LimitedPackageData> datas;
    FIELDS(datas)
};

struct LimitedPackageProductData {
    std::string productId;
    ELimitedPackageUnlockType unlockType = ELimitedPackageUnlockType::None;
    int32_t unlockStage = 0;
    int32_t unlockConditionValue = 0;
    int32_t availableDurationHours = 0;
    std::vector<LimitedPackageData> rewards;
    int32_t discountLabel = 0;  // the badge's percent; reforge products only
};

struct LimitedPackageUnlockData {
    std::string productId;
    int64_t unlockUnixTime = 0;      // binary date
    int64_t popupShownUnixTime = 0;  // binary date; a reforge window starts here
    FIELDS(productId, unlockUnixTime, popupShownUnixTime)
};
struct LimitedPackagePurchaseData {
    std::string productId;
    int64_t purchaseUnixTime = 0;  // binary date
    FIELDS(productId, purchaseUnixTime)
};
// The failure total when the product's last unlock period ended.
struct LimitedPackageExpiredFailData {
    std::string productId;
    int32_t failCount = 0;
    FIELDS(productId, failCount)
};

// Kind LimitedPackage. The lists are the stored form; the lookups over them are rebuilt on use.
class LimitedPackageSaveData {
public:
    std::vector<LimitedPackageUnlockData> unlockDataList;
    std::vector<LimitedPackagePurchaseData> purchaseDataList;
    std::vector<std::string> shownUnlockPopupProductIds;
    int32_t totalStageFailCount = 0;
    std::vector<LimitedPackageExpiredFailData> expiredFailDataList;
    bool deferredLimitedPackagePopup = false;
    FIELDS(unlockDataList, purchaseDataList, shownUnlockPopupProductIds, totalStageFailCount,
           expiredFailDataList, deferredLimitedPackagePopup)

    LimitedPackageUnlockData* GetUnlockData(const std::string& productId);
    bool IsUnlocked(const std::string& productId) { return GetUnlockData(productId) != nullptr; }
    void AddUnlockData(LimitedPackageUnlockData data);
    void RemoveUnlockData(const std::string& productId);
    bool IsPurchased(const std::string& productId);
    void AddPurchaseData(LimitedPackagePurchaseData data);
    bool HasShownUnlockPopup(const std::string& productId) const;
    void MarkUnlockPopupShown(const std::string& productId);
    void ClearUnlockPopupShown(const std::string& productId);
    int32_t GetExpiredFailCount(const std::string& productId);
    void SetExpiredFailCount(const std::string& productId, int32_t failCount);
    void ClearExpiredFailCount(const std::string& productId);
    void RebuildCache();

private:
    void EnsureCacheInitialized();

    bool _cached = false;
    std::map<std::string, size_t> _unlockIndex;
    std::map<std::string, size_t> _purchaseIndex;
    std::map<std::string, int32_t> _expiredFailCounts;
};

}  // namespace cb
