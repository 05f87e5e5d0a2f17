// The CurtainCall event's season as the server keeps it: the entry, the reset and the season's
// ranking by mini-game points.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

struct CurtainCallRankEntry {
    std::string gamerId;
    std::string nick_name;
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t applied_pass_type = 0;
    int32_t minigame_point = 0;
    std::string updatedAt;
    int32_t rank = 0;
    std::string groupName;
    FIELDS(gamerId, nick_name, profile_border, profile_icon, applied_pass_type, minigame_point, updatedAt,
           rank, groupName)
};

struct CurtainCallRankData {
    std::vector<CurtainCallRankEntry> rankingResult;
    std::optional<CurtainCallRankEntry> myRankInfo;
    FIELDS(rankingResult, myRankInfo)
};

struct CurtainCallEnterResponse {
    int32_t seasonId = 0;
    std::string rankingUnlockAt;
    std::optional<CurtainCallRankData> prevRankingInfo;
    FIELDS(seasonId, rankingUnlockAt, prevRankingInfo)
};

struct CurtainCallResetResponse {
    FIELDS()
};

}  // namespace cb
