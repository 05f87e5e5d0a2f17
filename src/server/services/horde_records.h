// The records of the horde dungeon's season ranking: the player's tier, the ranking rows, the daily
// scores, and the previous season whose reward may wait to be claimed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

struct TierInfo {
    int32_t tier = 0;  // 0 Bronze to 7 Challenger, 999 none
    std::string tierName;
    int32_t grade = 0;
    int32_t group_num = 0;
    FIELDS(tier, tierName, grade, group_num)
};

struct HordeRankingItem {
    int32_t score = 0;
    std::string earliestCreatedAt;
    std::string lastCreatedAt;
    std::string updatedAt;
    std::string gamerId;
    std::string nick_name;
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t applied_pass_type = 0;
    int32_t equip_weapon = 0;
    int32_t equip_body = 0;
    int32_t atk = 0;
    int32_t like = 0;
    int32_t ranking_group = 0;
    int32_t rank = 0;
    FIELDS(score, earliestCreatedAt, lastCreatedAt, updatedAt, gamerId, nick_name, profile_border,
           profile_icon, applied_pass_type, equip_weapon, equip_body, atk, like, ranking_group, rank)
};

struct HordeDailyScore {
    int32_t day = 0;
    std::string date;
    int32_t score = 0;
    FIELDS(day, date, score)
};

// The previous season's days, of the same shape.
struct PrevMyScoreData : HordeDailyScore {};

struct PrevTierInfo {
    int32_t tier = 0;
    std::string tierName;
    int32_t grade = 0;
    int32_t prev_season_score = 0;
    int32_t prevMyRank = 0;
    std::vector<HordeRankingItem> prev_rank_list;
    std::optional<HordeRankingItem> myInfo;
    FIELDS(tier, tierName, grade, prev_season_score, prevMyRank, prev_rank_list, myInfo)
};

// The previous season's standing as the ranking popups show it; it travels on no wire.
struct HordeMyRankInfo {
    int32_t rank = 0;
    int32_t score = 0;
    int32_t tier = 0;
};

struct HordePrevRankingInfo {
    std::vector<HordeRankingItem> rankingResult;
    int32_t totalCount = 0;
    HordeMyRankInfo myRankInfo;
};

struct HordeEnterResponse {
    std::optional<TierInfo> tierInfo;
    std::vector<int32_t> dailyHordeBuff;
    std::string prevSeasonStartTime;
    std::string prevSeasonEndTime;
    std::optional<std::vector<HordeRankingItem>> prevTotalRanking;
    std::vector<PrevMyScoreData> prevMyScoreData;
    int32_t prevMyRank = 0;
    std::optional<PrevTierInfo> prevSeasonSettlement;
    FIELDS(tierInfo, dailyHordeBuff, prevSeasonStartTime, prevSeasonEndTime, prevTotalRanking,
           prevMyScoreData, prevMyRank, prevSeasonSettlement)

    bool HasPreviousSeasonReward() const {
        return prevMyRank >= 1 && prevTotalRanking && !prevTotalRanking->empty();
    }
    // The previous season's ranking with the player's summed daily scores (a negative day counts
    // as nothing), or none when no reward waits.
    std::optional<HordePrevRankingInfo> GetPrevRankingInfo() const {
        if (!HasPreviousSeasonReward()) return std::nullopt;
        int32_t score = 0;
        for (const PrevMyScoreData& day : prevMyScoreData) score += day.score > 0 ? day.score : 0;
        return HordePrevRankingInfo{*prevTotalRanking, static_cast<int32_t>(prevTotalRanking->size()),
                                    HordeMyRankInfo{prevMyRank, score, 0}};
    }
};

struct HordeRankResponse {
    std::optional<TierInfo> tierInfo;
    std::vector<HordeRankingItem> ranking;
    int32_t myRank = 0;
    int32_t myScore = 0;
    std::vector<HordeDailyScore> myDailyScores;
    FIELDS(tierInfo, ranking, myRank, myScore, myDailyScores)
};

// The server's tier details are not read: whatever it sends is dropped.
struct HordeMyTierInfoResponse {
    FIELDS()
};

}  // namespace cb
