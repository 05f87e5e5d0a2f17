// The stage-clear packages' rows, the products built from them and the player's record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

// One reward of one product; the product's first row also gives its stage and label.
struct ClearPackageRewardData {
    int32_t index = 0;
    std::string productId;
    int32_t requiredStageId = 0;
    std::string currencyType;  // a member name of the currency, or empty
    std::string label;         // the rebate label, shown as it stands
    int32_t amount = 0;
    int32_t chipId = 0;
    FIELDS(index, productId, requiredStageId, currencyType, label, amount, chipId)

    bool IsChipReward() const { return chipId > 0; }
    bool IsCurrencyReward() const { return !currencyType.empty() && amount > 0; }
    ECurrencyType GetCurrencyType() const;
};
struct ClearPackageJsonData {
    std::vector<ClearPackageRewardData> datas;
    FIELDS(datas)
};

struct ClearPackageProductData {
    std::string productId;
    int32_t requiredStageId = 0;
    std::string label;
    std::vector<ClearPackageRewardData> rewards;
    const std::vector<ClearPackageRewardData>& GetAllRewards() const { return rewards; }
};

struct ClearPackagePurchaseData {
    std::string productId;
    int64_t purchaseUnixTime = 0;  // binary date
    FIELDS(productId, purchaseUnixTime)
};

// Kind ClearPackage.
struct ClearPackageSaveData {
    std::vector<ClearPackagePurchaseData> purchaseDataList;
    std::vector<std::string> shownUnlockPopupProductIds;
    std::vector<std::string> shownHighTierForcedPopupProductIds;
    FIELDS(purchaseDataList, shownUnlockPopupProductIds, shownHighTierForcedPopupProductIds)

    const ClearPackagePurchaseData* GetPurchaseData(const std::string& productId) const;
    bool IsPurchased(const std::string& productId) const { return GetPurchaseData(productId) != nullptr; }
    void AddPurchaseData(ClearPackagePurchaseData data);
    bool HasShownUnlockPopup(const std::string& productId) const;
    bool MarkUnlockPopupShown(const std::string& productId);
    bool HasShownHighTierForcedPopup(const std::string& productId) const;
    bool MarkHighTierForcedPopupShown(const std::string& productId);
};

}  // namespace cb
