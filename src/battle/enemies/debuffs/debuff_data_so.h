// One row of the debuff table ("ScriptableObjects/DebuffData/0" to "/10"): a debuff's name (a text
// key shown over the enemy), base duration and stack limit.
#pragma once
#include <string>

#include "battle/enemies/enemy_types.h"
#include "engine/records/fields.h"

namespace cb {

struct DebuffDataSO {
    EDebuffType debuffType = EDebuffType::None;
    std::string debuffName;
    std::string debuffDescription;
    float duration = 0;
    // The stack limit (1 or less: does not stack); for Overload the limit of running instances.
    int32_t maxCount = 0;
    FIELDS(debuffType, debuffName, debuffDescription, duration, maxCount)
};

}  // namespace cb
