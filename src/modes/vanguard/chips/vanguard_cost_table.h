// The duel mode's price rows ("VanguardOptionData1"): a base price and a rise per use, by index;
// a missing row answers a fixed price, so that every upgrade and chest has one.
#pragma once
#include <cstdint>

#include "engine/records/fields.h"

namespace cb {

enum class ECurrencyType : int32_t;

struct VanguardOptionData1SO {
    int32_t index = 0;
    int32_t currencyType = 0;  // not read: the caller chooses the currency
    int32_t cost = 0;
    int32_t increasePerUse = 0;
    FIELDS(index, currencyType, cost, increasePerUse)
};

class VanguardCostTable {
public:
    static constexpr int32_t kFortressAttack = 1;
    static constexpr int32_t kStandardChest = 2;
    static constexpr int32_t kPremiumFortressAttack = 3;
    static constexpr int32_t kSpecialChest = 4;

    static int32_t GetCost(int32_t index, int32_t useCount);
    static const VanguardOptionData1SO* GetRow(int32_t index);
    static int32_t FallbackCost(int32_t index, int32_t useCount);
};

}  // namespace cb
