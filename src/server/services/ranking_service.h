// The leaderboards (stage, horde dungeon, Ark), a like given to a ranked player, and another
// player's public profile snapshot.
#pragma once
#include <string>

#include "server/base_server_service.h"
#include "server/services/ark_season_records.h"
#include "server/services/ranking_records.h"

namespace cb {

class RankingService : public BaseServerService {
public:
    static constexpr const char* GET_STAGE_RANKING_ENDPOINT = "/ranking/getStageRanking";
    static constexpr const char* LIKE_RANKING_USER_ENDPOINT = "/ranking/likeRankingUser";
    static constexpr const char* GET_HORDE_RANKING_ENDPOINT = "/infinityStage/getRank";
    static constexpr const char* GET_ARK_RANKING_ENDPOINT = "/ark/getRank";
    static constexpr const char* GET_OTHER_GAMER_DATA_ENDPOINT = "/gameData/getOtherGamerData";

    engine::Task<ServerReply<RankingResponse>> GetStageRankingAsync();
    engine::Task<ServerReply<RankingLikeResponse>> LikeRankingUserAsync(std::string gamerId);
    engine::Task<ServerReply<HordeRankingResponse>> GetHordeRankingAsync();
    engine::Task<ServerReply<ArkRankingResponse>> GetArkRankingAsync();
    // One attempt beside the queue. Never an empty result: a failure is an envelope with hasError.
    engine::Task<ServerReply<RankingProfileSnapshotData>> GetRankingProfileSnapshotAsync(std::string gamerId,
                                                                                         bool silentMode);
};

}  // namespace cb
