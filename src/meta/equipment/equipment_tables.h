// The rows of the equipment tables. Packed rows are one file per row under "ScriptableObjects/";
// the refinement, effect and promotion tables come from the server's balance table of their name,
// with the packed JSON text under "JsonFiles/" as the fallback, each as {"datas":[...]}.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/records/fields.h"
#include "meta/equipment/equipment.h"

namespace cb {

// A tier row with one float column per rarity: item attack, bonus maximum, refinement change value
// and dismantle value share this shape.
struct EquipmentTierColumns {
    int32_t tier = 0;
    float Common = 0, Uncommon = 0, Rare = 0, Epic = 0, Legendary = 0, Mythic = 0, Transcend = 0;
    FIELDS(tier, Common, Uncommon, Rare, Epic, Legendary, Mythic, Transcend)
};
using EquipmentDataSO = EquipmentTierColumns;
using EquipmentBonusValueDataSO = EquipmentTierColumns;
using EquipmentChangeDataSO = EquipmentTierColumns;
using EquipmentDisassembleDataSO = EquipmentTierColumns;

// Promotion stones returned for dismantling, by tier; only the rarities that promotion reaches.
struct EquipmentPromotionDisassembleDataSO {
    int32_t tier = 0;
    int32_t Epic = 0, Legendary = 0, Mythic = 0, Transcend = 0;
    FIELDS(tier, Epic, Legendary, Mythic, Transcend)
};

struct EquipmentBonusDataSO {
    EquipmentBonusType statType = EquipmentBonusType::None;
    int32_t weight = 0;
    std::string koreanName;  // the text key of the stat's name
    FIELDS(statType, weight, koreanName)
};

struct EquipmentTypeDisplayDataSO {
    EquipmentType equipmentType = EquipmentType::Shield;
    std::string displayName;
    FIELDS(equipmentType, displayName)
};

// Row L: the flat attack of a slot at level L, and the price of raising it from L to L + 1.
struct EquipmentUpgradeDataSO {
    int32_t level = 0;
    int32_t attackValue = 0;
    int32_t goldCost = 0;
    int32_t kitCost = 0;
    FIELDS(level, attackValue, goldCost, kitCost)
};

struct EquipmentBonusSlotDataData {
    EquipmentRarity rarity = EquipmentRarity::Common;
    int32_t bonusSlotCount = 0;
    bool hasEquipmentEffect = false;
    FIELDS(rarity, bonusSlotCount, hasEquipmentEffect)
};
struct EquipmentBonusLockCostDataData {
    int32_t tier = 0;
    int32_t baseValue = 0;
    int32_t valuePerLock = 0;
    FIELDS(tier, baseValue, valuePerLock)
};
// Fractions of the bonus maximum.
struct EquipmentBonusInitialRateDataData {
    int32_t tier = 0;
    float minRate = 0;
    float maxRate = 0;
    FIELDS(tier, minRate, maxRate)
};
struct EquipmentBonusTierGrowthDataData {
    int32_t tier = 0;
    float growthminRate = 0;
    float growthmaxRate = 0;
    FIELDS(tier, growthminRate, growthmaxRate)
};
struct EquipmentEffectDataData {
    int32_t id = 0;
    EEquipmentEffectType effectType = EEquipmentEffectType::None;
    float weight = 0;  // not read by the roll
    std::string nameLocalKey;
    std::string descLocalKey;  // a format with one placeholder for the value
    FIELDS(id, effectType, weight, nameLocalKey, descLocalKey)
};
// One effect at one star count: its roll weight among that count's rows and its value in percent.
struct EquipmentEffectRankDataData {
    int32_t id = 0;
    EEquipmentEffectType effectType = EEquipmentEffectType::None;
    int32_t rank = 0;
    int32_t weight = 0;
    float value = 0;
    FIELDS(id, effectType, rank, weight, value)
};
struct EquipmentPromotionData {
    int32_t tier = 0;
    int32_t currencyValue1 = 0;  // reforge currency
    int32_t currencyValue2 = 0;  // promotion stones
    FIELDS(tier, currencyValue1, currencyValue2)
};

// The list records of the balance tables: {"datas":[...]}.
template <class Row>
struct EquipmentTableList {
    std::optional<std::vector<std::optional<Row>>> datas;
    FIELDS(datas)
};
using EquipmentBonusSlotDataList = EquipmentTableList<EquipmentBonusSlotDataData>;
using EquipmentBonusLockCostDataList = EquipmentTableList<EquipmentBonusLockCostDataData>;
using EquipmentBonusInitialRateDataList = EquipmentTableList<EquipmentBonusInitialRateDataData>;
using EquipmentBonusTierGrowthDataList = EquipmentTableList<EquipmentBonusTierGrowthDataData>;
using EquipmentEffectDataList = EquipmentTableList<EquipmentEffectDataData>;
using EquipmentEffectRankDataList = EquipmentTableList<EquipmentEffectRankDataData>;
using EquipmentPromotionList = EquipmentTableList<EquipmentPromotionData>;

}  // namespace cb
