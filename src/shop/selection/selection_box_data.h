// A selection box lets the player choose one item of a group: the box row names the group, and
// the group's entries are the items on offer.
#pragma once
#include <cstdint>
#include <string>

#include "core/data/shared_enums.h"
#include "engine/records/fields.h"
#include "player/currency/currency_type.h"
#include "player/tables/currency_tables.h"

namespace cb {

struct SelectionBoxDataSO {
    int32_t boxId = 0;
    ESelectionBoxType boxType = ESelectionBoxType::HeroSkin;
    int32_t groupId = 0;
    std::string boxNameKey;
    EChipRarityType boxRarity = EChipRarityType::Common;
    FIELDS(boxId, boxType, groupId, boxNameKey, boxRarity)
};

struct SelectionBoxGroupDataSO {
    int32_t index = 0;
    int32_t groupId = 0;
    ECurrencyType currencyType = ECurrencyType::None;  // what choosing this entry grants
    EChipRarityType currencyRarity = EChipRarityType::Common;
    FIELDS(index, groupId, currencyType, currencyRarity)
};

}  // namespace cb
