// The rows and the record of the three windowed offers (equipment, revival and gem packages):
// a chain of store products, one on offer at a time, inside a window that opens for its active
// hours and closes for its cooldown hours, over and over.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/equipment_tier.h"
#include "core/data/shared_enums.h"
#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

// The equipment table as written: the three item lists hold member names or numbers.
struct EquipmentPackageRaw {
    int32_t index = 0;
    std::string productId;
    std::string productName;
    std::string productDesc;
    std::vector<std::string> equipmentTypes;
    std::vector<std::string> equipmentRaritys;
    std::vector<std::string> equipmentTiers;
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t amount = 0;
    std::string prevProductID;
    int32_t requiredStageId = 0;
    int32_t rarityRestriction = 0;
    int32_t tierRestriction = 0;
    int32_t countRestriction = 0;
    int32_t activeHours = 0;
    int32_t cooldownHours = 0;
    int32_t purchaseLimit = 0;
    int32_t labelValue = 0;
    FIELDS(index, productId, productName, productDesc, equipmentTypes, equipmentRaritys, equipmentTiers,
           currencyType, amount, prevProductID, requiredStageId, rarityRestriction, tierRestriction,
           countRestriction, activeHours, cooldownHours, purchaseLimit, labelValue)
};
struct EquipmentPackageJsonRaw {
    std::vector<EquipmentPackageRaw> datas;
    FIELDS(datas)
};

struct EquipmentPackageData {
    int32_t index = 0;
    std::string productId;
    std::string productName;
    std::string productDesc;
    std::vector<EquipmentType> equipmentTypes;
    std::vector<EquipmentRarity> equipmentRaritys;
    std::vector<EquipmentTier> equipmentTiers;
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t amount = 0;
    std::string prevProductID;
    int32_t requiredStageId = 0;
    EquipmentRarity rarityRestriction = EquipmentRarity::Common;
    EquipmentTier tierRestriction = EquipmentTier::Tier0;
    int32_t countRestriction = 0;
    int32_t activeHours = 0;
    int32_t cooldownHours = 0;
    int32_t purchaseLimit = 0;
    int32_t labelValue = 0;
};

struct RevivalPackageData {
    int32_t index = 0;
    std::string productId;
    std::string productName;
    std::string productDesc;
    ECurrencyType currencyType1 = ECurrencyType::None;
    int32_t amount1 = 0;
    ECurrencyType currencyType2 = ECurrencyType::None;
    int32_t amount2 = 0;
    std::string prevProductID;
    int32_t requiredStageId = 0;
    int32_t countRestriction = 0;
    int32_t activeHours = 0;
    int32_t cooldownHours = 0;
    int32_t purchaseLimit = 0;
    int32_t labelValue = 0;
    FIELDS(index, productId, productName, productDesc, currencyType1, amount1, currencyType2, amount2,
           prevProductID, requiredStageId, countRestriction, activeHours, cooldownHours, purchaseLimit,
           labelValue)
};
using RevivalPackageRaw = RevivalPackageData;
struct RevivalPackageJsonRaw {
    std::vector<RevivalPackageRaw> datas;
    FIELDS(datas)
};

// One packed asset per gem package; `index` also picks the package's picture.
struct GemPackageSO {
    int32_t index = 0;
    std::string productId;
    std::string productName;
    std::string productDesc;
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t amount = 0;
    int32_t activeHours = 0;
    int32_t cooldownHours = 0;
    float respawnChance = 0;
    int32_t purchaseLimit = 0;
    FIELDS(index, productId, productName, productDesc, currencyType, amount, activeHours, cooldownHours,
           respawnChance, purchaseLimit)
};

struct WindowedPackagePurchaseData {
    std::string productId;
    int32_t purchaseCount = 0;
    FIELDS(productId, purchaseCount)
};

// Kinds EquipmentPackage, RevivalPackage and GemPackage share this form. Times are binary dates.
struct WindowedPackageSaveData {
    int64_t startTimeBinary = 0;
    int64_t endTimeBinary = 0;
    int64_t lastPopupStartBinary = 0;  // the window start of the last recorded popup
    std::string currentProductId;
    bool hasActivated = false;
    std::vector<WindowedPackagePurchaseData> purchaseDataList;
    FIELDS(startTimeBinary, endTimeBinary, lastPopupStartBinary, currentProductId, hasActivated,
           purchaseDataList)

    int32_t GetPurchaseCount(const std::string& productId) const;
    void IncrementPurchase(const std::string& productId);
    void MarkPopupShown() { lastPopupStartBinary = startTimeBinary; }
    bool IsPopupShownForCurrentWindow() const {
        return startTimeBinary != 0 && startTimeBinary == lastPopupStartBinary;
    }
};
using EquipmentPackageSaveData = WindowedPackageSaveData;
using RevivalPackageSaveData = WindowedPackageSaveData;
using GemPackageSaveData = WindowedPackageSaveData;
using EquipmentPackagePurchaseData = WindowedPackagePurchaseData;
using RevivalPackagePurchaseData = WindowedPackagePurchaseData;
using GemPackagePurchaseData = WindowedPackagePurchaseData;

}  // namespace cb
