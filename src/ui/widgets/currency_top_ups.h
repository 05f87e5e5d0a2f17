// What tapping the plus beside a currency opens, for a currency whose way to more belongs to a
// feature: the feature registers it from its own file.
//
//     static const cb::CurrencyTopUpRegistration kTopUp(ECurrencyType::AnniversaryCurrency, &ShowExchange);
#pragma once
#include <cstdint>

namespace cb {

enum class ECurrencyType : int32_t;

class CurrencyTopUpRegistration {
public:
    CurrencyTopUpRegistration(ECurrencyType currency, void (*open)());
};

// Opens what the currency's feature registered; false when none did.
bool OpenCurrencyTopUp(ECurrencyType currency);

}  // namespace cb
