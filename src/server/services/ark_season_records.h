// The Ark mode's season as the server sends it: the season's bans, the previous season's ranking
// and the player's standing in it. The Ark endpoints read them and hand them on unchanged.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

struct ArkRankingItem {
    std::string gamerId;
    std::string nick_name;
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t applied_pass_type = 0;
    int32_t stage_id = 0;
    int32_t atk = 0;
    int32_t card_count = 0;
    std::string updatedAt;
    int32_t like = 0;
    int32_t rank = 0;
    std::string groupName;
    FIELDS(gamerId, nick_name, profile_border, profile_icon, applied_pass_type, stage_id, atk, card_count,
           updatedAt, like, rank, groupName)
};

struct ArkMyRankingItem {
    int32_t rank = 0;
    std::string groupName;
    FIELDS(rank, groupName)
};

struct ArkRankingResponse {
    std::vector<ArkRankingItem> rankingResult;
    std::optional<ArkMyRankingItem> myRankInfo;
    int32_t totalCount = 0;
    FIELDS(rankingResult, myRankInfo, totalCount)
};

struct ArkSeasonData {
    std::string _id;
    std::string rankingStartDate;
    std::string rankingEndDate;
    std::vector<int32_t> bannedModuleIds;
    std::vector<std::string> bannedUnits;
    int32_t user_count = 0;
    std::string createdAt;
    std::string updatedAt;
    int32_t __v = 0;
    FIELDS(_id, rankingStartDate, rankingEndDate, bannedModuleIds, bannedUnits, user_count, createdAt,
           updatedAt, __v)
};

struct ArkUserDataObject {
    std::optional<int32_t> ark_ranking_group_num;
    FIELDS(ark_ranking_group_num)
};

struct ArkEnterResponse {
    std::optional<ArkSeasonData> seasonData;
    std::optional<ArkUserDataObject> userDataObject;
    std::string prevSeasonStartTime;
    std::string prevSeasonEndTime;
    std::optional<int32_t> prevMaxClearedStage;
    std::optional<ArkRankingResponse> prevRankingInfo;
    FIELDS(seasonData, userDataObject, prevSeasonStartTime, prevSeasonEndTime, prevMaxClearedStage,
           prevRankingInfo)

    // A reward waits when the player held a rank in the previous season.
    bool HasPreviousSeasonReward() const {
        return prevRankingInfo && prevRankingInfo->myRankInfo && prevRankingInfo->myRankInfo->rank >= 1;
    }
};

}  // namespace cb
