// The horde dungeon's season ranking: entering the season, the ranking, the player's tier and the
// previous season's reward.
#pragma once
#include "server/base_server_service.h"
#include "server/services/horde_records.h"

namespace cb {

class HordeServerService : public BaseServerService {
public:
    static constexpr const char* ENTER_ENDPOINT = "/infinityRanking/enter";
    static constexpr const char* GET_RANK_ENDPOINT = "/infinityRanking/getRank";
    static constexpr const char* GET_MYTIER_INFO_ENDPOINT = "/infinityRanking/getMyTierInfo";
    static constexpr const char* CLAIM_SEASON_REWARD_ENDPOINT = "/infinityRanking/claimSeasonReward";

    engine::Task<ServerReply<HordeEnterResponse>> HordeEnterAsync(bool isDev);
    engine::Task<ServerReply<HordeRankResponse>> GetRankAsync();
    engine::Task<ServerReply<HordeMyTierInfoResponse>> GetMyTierInfoAsync();
    engine::Task<ServerReply<>> ClaimSeasonRewardAsync();
};

}  // namespace cb
