// The Ark's own wallet inside the Ark record: gold and gems for upgrades, slots and ranks, rare and
// epic keys for draws. It keeps the four balances only; the Ark manager announces each change and
// refreshes the badges, and the main wallet forwards every change of an Ark currency to it.
#pragma once
#include <cstdint>
#include <map>

#include "modes/ark/ark_progress_services.h"
#include "player/currency/currency_type.h"

namespace cb {

class ArkCurrencyService {
public:
    ArkCurrencyService(ArkRecordGetter getSaveData, ArkSave save)
        : _getSaveData(std::move(getSaveData)), _save(std::move(save)) {}

    // The four currencies the record holds; the season token is a marker, never stored.
    static bool IsStored(ECurrencyType type);

    // A signed change of one stored currency, saved; other types change nothing.
    void AddCurrency(ECurrencyType type, int32_t amount);
    // Every entry of at least 1 of a stored currency, with one save at the end.
    void AddCurrencies(const std::map<ECurrencyType, int32_t>& amounts);
    // False, changing nothing, below the price or for a currency the record does not hold.
    bool SpendCurrency(ECurrencyType type, int32_t amount);
    int32_t GetCurrency(ECurrencyType type) const;
    // The record's field of a stored currency, or null.
    static int32_t* FieldOf(ArkSaveDataType& record, ECurrencyType type);

private:
    int32_t* Field(ECurrencyType type) const;

    ArkRecordGetter _getSaveData;
    ArkSave _save;
};

}  // namespace cb
