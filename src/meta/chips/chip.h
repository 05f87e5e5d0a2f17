// One owned chip, socketed into an equipment slot type. Only the fields that other features read
// are declared so far; the chips' own rules come with the chips.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "meta/chips/chip_effect_manager.h"
#include "player/tables/currency_tables.h"

namespace cb {

class Chip {
public:
    std::string chipId;
    int32_t chipEffectDataId = 0;
    EChipRarityType rarity = EChipRarityType::Common;
    EquipmentType slotType = EquipmentType::Shield;
    EChipEffectType effectType = EChipEffectType::None;
    float effectValue = 0;
    float subEffectValue = 0;
    std::string description;
    std::vector<EUnitType> targetUnits;
    bool IsNew = false;
};

}  // namespace cb
