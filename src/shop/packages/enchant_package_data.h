// The enchant package's rows, the products built from them and the player's record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

struct EnchantPackageRaw {
    int32_t index = 0;
    std::string productId;
    std::string productName;
    std::string productDesc;
    int32_t requiredStageId = 0;
    int32_t countRestriction = 0;
    int32_t activeHours = 0;
    int32_t purchaseLimit = 0;
    std::string label;
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t amount = 0;
    FIELDS(index, productId, productName, productDesc, requiredStageId, countRestriction, activeHours,
           purchaseLimit, label, currencyType, amount)
};
struct EnchantPackageJsonData {
    std::vector<EnchantPackageRaw> datas;
    FIELDS(datas)
};

struct EnchantPackageReward {
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t amount = 0;
};

struct EnchantPackageProduct {
    std::string productId;
    std::string productName;
    std::string productDesc;
    std::string label;
    int32_t requiredStageId = 0;
    int32_t countRestriction = 0;
    int32_t activeHours = 0;
    int32_t purchaseLimit = 0;
    std::vector<EnchantPackageReward> rewards;
};

// Kind EnchantPackage. Times are binary dates.
struct EnchantPackageSaveData {
    int64_t activatedTimeBinary = 0;
    int64_t endTimeBinary = 0;
    bool hasActivated = false;
    bool purchased = false;  // one flag for the whole table
    bool firstPopupShown = false;
    bool endingReminderShown = false;
    int64_t lastFullPopupDayBinary = 0;  // the server day of the last offer popup shown or closed
    FIELDS(activatedTimeBinary, endTimeBinary, hasActivated, purchased, firstPopupShown, endingReminderShown,
           lastFullPopupDayBinary)
};

}  // namespace cb
