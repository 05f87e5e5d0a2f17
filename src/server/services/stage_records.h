// The records of the stage results: a cleared stage, a horde dungeon run and an Ark stage as the
// result screens send them, and the clear records of other players on one stage.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

// One unit of a battle: its kind (an EUnitType value) and how often its card was chosen.
struct UnitInfo {
    int32_t unit_type = 0;
    int32_t unit_level = 0;
    FIELDS(unit_type, unit_level)
};

struct StageClearData {
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t stage_id = 0;
    int32_t equip_weapon = 0;
    int32_t equip_body = 0;
    int32_t atk = 0;
    int32_t applied_pass_type = 0;
    int32_t user_level = 0;
    std::vector<UnitInfo> units_info;
    FIELDS(profile_border, profile_icon, stage_id, equip_weapon, equip_body, atk, applied_pass_type,
           user_level, units_info)
};

struct ClearListItem {
    std::string nick_name;
    std::string gamerId;
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t stage_id = 0;
    int32_t atk = 0;
    int32_t applied_pass_type = 0;
    std::vector<UnitInfo> units_info;
    std::string createdAt;
    std::string updatedAt;
    int32_t __v = 0;
    FIELDS(nick_name, gamerId, profile_border, profile_icon, stage_id, atk, applied_pass_type, units_info,
           createdAt, updatedAt, __v)
};

struct InfinityStageResultData {
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t applied_pass_type = 0;
    int32_t equip_weapon = 0;
    int32_t equip_body = 0;
    int32_t score = 0;
    int32_t atk = 0;
    FIELDS(profile_border, profile_icon, applied_pass_type, equip_weapon, equip_body, score, atk)
};

struct ArkStageResultData {
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t applied_pass_type = 0;
    int32_t stage_id = 0;
    int32_t atk = 0;
    int32_t card_count = 0;
    FIELDS(profile_border, profile_icon, applied_pass_type, stage_id, atk, card_count)
};

}  // namespace cb
