// The anniversary event's shared screen steps. Only what the shared widgets call is declared so far.
#pragma once

namespace cb {

class HalfAnniversaryUIUtils {
public:
    // Opens the exchange offer for the anniversary currency.
    static void ShowCurrencyExchangePopup();
};

}  // namespace cb
