/*
 * Reads and changes the balances in place, inside the Ark record. Field asks the getter for the
 * record on each call, so no pointer into it is kept between calls; a missing record or a type
 * without a field both end as null. The methods that change a balance then call the save function.
 */
#include "modes/ark/ark_currency_service.h"

#include "modes/ark/ark_save_data.h"

namespace cb {

bool ArkCurrencyService::IsStored(ECurrencyType type) {
    return type == ECurrencyType::ArkGold || type == ECurrencyType::ArkGem ||
           type == ECurrencyType::ArkRareGachaKey || type == ECurrencyType::ArkEpicGachaKey;
}

int32_t* ArkCurrencyService::FieldOf(ArkSaveDataType& record, ECurrencyType type) {
    switch (type) {
        case ECurrencyType::ArkGold:
            return &record.arkGold;
        case ECurrencyType::ArkGem:
            return &record.arkGem;
        case ECurrencyType::ArkRareGachaKey:
            return &record.arkRareKey;
        case ECurrencyType::ArkEpicGachaKey:
            return &record.arkEpicKey;
        default:
            return nullptr;
    }
}

int32_t* ArkCurrencyService::Field(ECurrencyType type) const {
    ArkSaveDataType* record = _getSaveData ? _getSaveData() : nullptr;
    return record ? FieldOf(*record, type) : nullptr;
}

void ArkCurrencyService::AddCurrency(ECurrencyType type, int32_t amount) {
    int32_t* field = Field(type);
    if (!field) return;
    *field += amount;
    _save();
}

void ArkCurrencyService::AddCurrencies(const std::map<ECurrencyType, int32_t>& amounts) {
    // Checked before the loop so that an empty map or a missing record causes no save.
    if (amounts.empty() || !(_getSaveData && _getSaveData())) return;
    // Gold 50 with gems 0 adds the gold and skips the gems.
    for (const auto& [type, amount] : amounts)
        if (int32_t* field = Field(type); field && amount >= 1) *field += amount;
    _save();
}

bool ArkCurrencyService::SpendCurrency(ECurrencyType type, int32_t amount) {
    int32_t* field = Field(type);
    // A balance equal to the price is enough: 100 held and 100 asked leaves 0.
    if (!field || *field < amount) return false;
    *field -= amount;
    _save();
    return true;
}

int32_t ArkCurrencyService::GetCurrency(ECurrencyType type) const {
    const int32_t* field = Field(type);
    return field ? *field : 0;
}

}  // namespace cb
