// The horde dungeon's daily buffs: the packed table's rows and the buffs in force with their level.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "battle/mode/horde_buff_effect.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"

namespace cb {

// A buff's level is its place among the day's three.
CB_ENUM(HordeBuffLevel, int32_t, Level1 = 1, Level2 = 2, Level3 = 3)

struct HordeBuffData {
    int32_t buffId = 0;
    std::string buffName;         // a text key
    std::string buffDescription;  // a text key; its {0} stands for the value
    HordeBuffEffectType effectType = HordeBuffEffectType::None;
    int32_t weight = 0;  // in the personal draw; below 1 never drawn
    int32_t normalValue = 0;
    int32_t epicValue = 0;
    int32_t specialValue = 0;
    FIELDS(buffId, buffName, buffDescription, effectType, weight, normalValue, epicValue, specialValue)

    // Level 3 falls back to the epic value and levels 2 and 3 to the normal one when theirs is unset.
    int32_t GetValueByLevel(HordeBuffLevel level) const;
};

struct HordeBuffDataList {
    std::vector<HordeBuffData> datas;
    FIELDS(datas)
};

// One buff in force; the row is the table's, which outlives the list.
struct HordeDailyBuff {
    int32_t buffId = 0;
    HordeBuffLevel level = HordeBuffLevel::Level1;
    const HordeBuffData* buffData = nullptr;

    int32_t GetCurrentValue() const { return buffData ? buffData->GetValueByLevel(level) : 0; }
    // "Name\nLv. 2".
    std::string GetBuffNameWithLevel() const;
    // The description with the current value filled in; empty without a row.
    std::string GetFormattedDescription() const;
};

}  // namespace cb
