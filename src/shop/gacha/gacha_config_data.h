// One chip box's row of the gacha configuration: the weight of each rarity and the price of one
// draw when the player's keys fall short.
#pragma once
#include <cstdint>
#include <string>

#include "core/events/event_payloads.h"
#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

struct GachaConfigDataSO {
    EGachaType gachaType = EGachaType::Rare;
    std::string gachaTypeName;
    int32_t commonWeight = 0;
    int32_t uncommonWeight = 0;
    int32_t rareWeight = 0;
    int32_t epicWeight = 0;
    int32_t legendaryWeight = 0;
    int32_t mythicWeight = 0;
    int32_t specialWeight = 0;  // the weight of Transcend
    ECurrencyType currencyType = ECurrencyType::Gem;
    int32_t cost = 0;
    FIELDS(gachaType, gachaTypeName, commonWeight, uncommonWeight, rareWeight, epicWeight, legendaryWeight,
           mythicWeight, specialWeight, currencyType, cost)
};

}  // namespace cb
