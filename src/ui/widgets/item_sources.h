// What the item widgets read from services built elsewhere: the wallet's currency rows and the
// lucky dungeon's special boxes. Each service installs its reader when it starts; until then a
// type has no row (the cell shows its amount and no picture) and no box glows.
#pragma once
#include <functional>

#include "player/currency/currency_type.h"

namespace cb {

struct CurrencyDataSO;

struct ItemSources {
    static const CurrencyDataSO* CurrencyRow(ECurrencyType type);
    static bool IsLuckySpecialBoxType(ECurrencyType type);

    static void SetCurrencyRowReader(std::function<const CurrencyDataSO*(ECurrencyType)> reader);
    static void SetLuckySpecialBoxReader(std::function<bool(ECurrencyType)> reader);
};

}  // namespace cb
