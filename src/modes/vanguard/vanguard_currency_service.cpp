/*
 * Reads and changes five season balances that live in the save record, not in the service. Each
 * call asks the getter for the current record, and Field turns the currency type into a pointer to
 * its balance. A null record and a type outside the five therefore look alike to callers: zero to
 * read, nothing added, no spending. A change goes into the record first, then the save callback
 * runs if one was given.
 */
#include "modes/vanguard/vanguard_currency_service.h"

#include "modes/vanguard/vanguard_save_data.h"
#include "player/currency/currency_type.h"

namespace cb {

VanguardCurrencyService::VanguardCurrencyService(std::function<VanguardSaveData*()> getSaveData,
                                                 std::function<void()> save)
    : _getSaveData(std::move(getSaveData)), _save(std::move(save)) {}

// Has to list the same types as the switch in Field.
bool VanguardCurrencyService::IsSeasonCurrency(ECurrencyType type) {
    switch (type) {
        case ECurrencyType::VanguardStandardDS:
        case ECurrencyType::VanguardSpecialDS:
        case ECurrencyType::VanguardStandardKey:
        case ECurrencyType::VanguardSpecialKey:
        case ECurrencyType::VanguardDuelToken:
            return true;
        default:
            return false;
    }
}

// The pointer leads into the record itself, so callers use it at once and never keep it.
int32_t* VanguardCurrencyService::Field(ECurrencyType type) const {
    VanguardSaveData* s = _getSaveData ? _getSaveData() : nullptr;
    if (!s) return nullptr;
    switch (type) {
        case ECurrencyType::VanguardStandardDS:
            return &s->vanguardStandardDS;
        case ECurrencyType::VanguardSpecialDS:
            return &s->vanguardSpecialDS;
        case ECurrencyType::VanguardStandardKey:
            return &s->vanguardStandardKey;
        case ECurrencyType::VanguardSpecialKey:
            return &s->vanguardSpecialKey;
        case ECurrencyType::VanguardDuelToken:
            return &s->vanguardDuelToken;
        default:
            return nullptr;
    }
}

int32_t VanguardCurrencyService::GetCurrency(ECurrencyType type) const {
    const int32_t* field = Field(type);
    return field ? *field : 0;
}

void VanguardCurrencyService::AddCurrency(ECurrencyType type, int32_t amount) {
    int32_t* field = Field(type);
    if (!field) return;
    *field += amount;
    if (_save) _save();
}

bool VanguardCurrencyService::SpendCurrency(ECurrencyType type, int32_t amount) {
    int32_t* field = Field(type);
    // A balance equal to the amount passes: 5 spent from 5 leaves 0.
    if (!field || *field < amount) return false;
    *field -= amount;
    if (_save) _save();
    return true;
}

}  // namespace cb
