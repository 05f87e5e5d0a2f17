// The packed chip tables: seven effect tables, one folder of row files per rarity (the Transcend
// one is named "Special"), the rarity settings of the gacha screens, and the summing rules of the
// stat popup. Every effect table has the same row shape.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/records/fields.h"
#include "meta/chips/chip_effect_type.h"
#include "player/tables/currency_tables.h"

namespace cb {

struct ChipEffectsDataSO {
    int32_t chipID = 0;
    EChipRarityType rarityType = EChipRarityType::Common;  // informational: the folder decides
    EquipmentType slotType = EquipmentType::Shield;
    std::vector<EUnitType> targetUnits;
    EChipEffectType effectType = EChipEffectType::None;
    std::string description;
    float effectValue = 0;
    float subEffectValue = 0;
    int32_t weight = 0;
    FIELDS(chipID, rarityType, slotType, targetUnits, effectType, description, effectValue, subEffectValue,
           weight)
};
using ChipEffectsCommonDataSO = ChipEffectsDataSO;
using ChipEffectsUnCommonDataSO = ChipEffectsDataSO;
using ChipEffectsRareDataSO = ChipEffectsDataSO;
using ChipEffectsEpicDataSO = ChipEffectsDataSO;
using ChipEffectsLegendaryDataSO = ChipEffectsDataSO;
using ChipEffectsMythicDataSO = ChipEffectsDataSO;
using ChipEffectsSpecialDataSO = ChipEffectsDataSO;

// One asset per rarity, named by the rarity's number.
struct ChipRarityConfigDataSO {
    EChipRarityType rarityType = EChipRarityType::Common;
    int32_t weight = 0;
    std::string displayName;
    FIELDS(rarityType, weight, displayName)
};

struct ChipEffectSumDataData {
    EChipEffectType effectType = EChipEffectType::None;
    bool isValueSum = true;
    bool isSubValueSum = true;
    FIELDS(effectType, isValueSum, isSubValueSum)
};

struct ChipEffectSumDataWrapper {
    std::vector<std::optional<ChipEffectSumDataData>> datas;
    FIELDS(datas)
};

struct ChipTables {
    static constexpr std::string_view kRarityConfigFolder = "ScriptableObjects/ChipRarityConfigData";
    static constexpr std::string_view kSumRulesAsset = "JsonFiles/ChipEffectSumData";
    // The folder of a rarity's effect table; empty for a value outside the seven.
    static std::string_view EffectFolder(EChipRarityType rarity);
    // "ScriptableObjects/ChipRarityConfigData/<n>".
    static std::string RarityConfigPath(EChipRarityType rarity);
    // The gacha screens' name of a rarity in the player's language: the text of the config row's key,
    // else the member name.
    static std::string RarityGachaName(EChipRarityType rarity);
};

}  // namespace cb
