// The records of the punch king dungeon: a run's result, the season's ranking by best damage, and
// the previous season whose reward may wait. Damages and attack powers are 64-bit.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

struct PunchKingRankingResult {
    int32_t rank = 0;
    std::string gamerId;
    std::string nick_name;
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t applied_pass_type = 0;
    std::string equip_weapon;  // skin ids as text on this board
    std::string equip_body;
    int64_t atk = 0;
    int64_t max_damage = 0;
    FIELDS(rank, gamerId, nick_name, profile_border, profile_icon, applied_pass_type, equip_weapon,
           equip_body, atk, max_damage)

    int64_t damage() const { return max_damage; }
};

struct PunchKingMyRankInfo {
    int32_t rank = 0;
    int64_t damage = 0;
    FIELDS(rank, damage)
};

struct PunchKingPrevRankingInfo {
    // This list and the record around it can each be missing, so a reader has two optionals to
    // test before reaching a row.
    std::optional<std::vector<PunchKingRankingResult>> rankingResult;
    int32_t totalCount = 0;
    std::optional<PunchKingMyRankInfo> myRankInfo;
    FIELDS(rankingResult, totalCount, myRankInfo)
};

struct PunchKingPrevMyData {
    std::string gamerId;
    std::string nick_name;
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t applied_pass_type = 0;
    // Skin ids are numbers here but text in the ranking rows and in the clear request, so copying
    // between them needs a conversion.
    int32_t equip_weapon = 0;
    int32_t equip_body = 0;
    int64_t atk = 0;
    int64_t max_damage = 0;
    FIELDS(gamerId, nick_name, profile_border, profile_icon, applied_pass_type, equip_weapon, equip_body, atk,
           max_damage)
};

struct PunchKingEnterResponse {
    std::string seasonStartTime;
    std::string seasonEndTime;
    // Ranks count from 1; the default 0 means no rank, whereas myRank below uses -1 for a value
    // not given.
    int32_t prevMyRank = 0;
    std::string prevSeasonStartTime;
    std::string prevSeasonEndTime;
    int32_t myRank = -1;  // -1 when the server does not give it
    std::optional<PunchKingPrevRankingInfo> prevRankingInfo;
    std::optional<PunchKingPrevMyData> prevMyData;
    FIELDS(seasonStartTime, seasonEndTime, prevMyRank, prevSeasonStartTime, prevSeasonEndTime, myRank,
           prevRankingInfo, prevMyData)

    bool HasPreviousSeasonReward() const {
        // The order matters: each optional is tested before it is dereferenced. Rank 3 with a
        // missing or empty list gives false, and so does rank 0 with a full list.
        return prevMyRank >= 1 && prevRankingInfo && prevRankingInfo->rankingResult &&
               !prevRankingInfo->rankingResult->empty();
    }
    // Read from prevMyData, not from the myRankInfo inside prevRankingInfo. A result of 0 can mean
    // either no data or a stored 0.
    int64_t prevMyDamage() const { return prevMyData ? prevMyData->max_damage : 0; }
};

struct PunchKingGetRankResponse {
    // Holds the same rows as the previous season's ranking, but comes without a total count.
    std::optional<std::vector<PunchKingRankingResult>> rankingResult;
    std::optional<PunchKingMyRankInfo> myRankInfo;
    FIELDS(rankingResult, myRankInfo)
};

struct PunchKingClearRequest {
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t applied_pass_type = 0;
    // Starts as a digit string, not as empty text, so a slot the caller leaves unset still goes
    // out as a number in text form.
    std::string equip_weapon = "0";  // decimal digits
    std::string equip_body = "0";
    int64_t atk = 0;
    // The damage of one run; the ranking rows carry the best one under another key, max_damage.
    int64_t damage = 0;
    FIELDS(profile_border, profile_icon, applied_pass_type, equip_weapon, equip_body, atk, damage)
};

}  // namespace cb
