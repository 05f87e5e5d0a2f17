// The records of the race tower: a cleared floor, one tower's ranking and server prizes, and the
// player's rank in every tower. A tower is named by its race's number.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

enum class EUnitRaceType : int32_t;

struct RaceTowerClearRequest {
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t applied_pass_type = 0;
    std::string equip_weapon = "0";  // decimal digits
    std::string equip_body = "0";
    int64_t atk = 0;
    int32_t cleared_race_types = 0;  // the one race whose floor was cleared
    int32_t stage = 0;
    FIELDS(profile_border, profile_icon, applied_pass_type, equip_weapon, equip_body, atk, cleared_race_types,
           stage)
};

struct RaceTowerRankingItem {
    std::string gamerId;
    std::string nick_name;
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t applied_pass_type = 0;
    int32_t equip_weapon = 0;
    int32_t equip_body = 0;
    int64_t atk = 0;
    int32_t stage = 0;
    int32_t rank = 0;
    FIELDS(gamerId, nick_name, profile_border, profile_icon, applied_pass_type, equip_weapon, equip_body, atk,
           stage, rank)
};

struct RaceTowerRankResponse {
    std::vector<RaceTowerRankingItem> ranking;
    int32_t myRank = 0;
    int32_t myStage = 0;
    FIELDS(ranking, myRank, myStage)
};

struct RaceTowerServerPrizeItem {
    int32_t stage = 0;
    std::string nick_name;
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t applied_pass_type = 0;
    int64_t atk = 0;
    FIELDS(stage, nick_name, profile_border, profile_icon, applied_pass_type, atk)
};

struct RaceTowerServerPrizeResponse {
    std::vector<RaceTowerServerPrizeItem> prizes;
    FIELDS(prizes)
};

struct RaceMyRankItem {
    int32_t myRank = 0;
    int32_t raceType = 0;
    FIELDS(myRank, raceType)
};

}  // namespace cb
