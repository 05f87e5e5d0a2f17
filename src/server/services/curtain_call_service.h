// The CurtainCall event's season on the server: entering it, adding mini-game points, clearing
// the previous season and reading the ranking.
#pragma once
#include "server/base_server_service.h"
#include "server/services/curtain_call_records.h"

namespace cb {

class CurtainCallService : public BaseServerService {
public:
    static constexpr const char* ENTER_ENDPOINT = "/curtaincall/enter";
    static constexpr const char* UPDATE_POINT_ENDPOINT = "/curtaincall/addPoint";
    static constexpr const char* RESET_LAST_SEASON_ENDPOINT = "/curtaincall/resetLastSeasonData";
    static constexpr const char* GET_RANK_ENDPOINT = "/curtaincall/getRank";

    engine::Task<ServerReply<CurtainCallEnterResponse>> EnterAsync(int32_t previousSeasonId,
                                                                   int32_t currentSeasonId);
    engine::Task<ServerReply<>> AddPointAsync(int32_t currentSeasonId, int32_t addPoint,
                                              int32_t profileBorder, int32_t profileIcon,
                                              int32_t appliedPassType);
    // The season id only names the season in the log: the server clears the player's last one.
    engine::Task<ServerReply<CurtainCallResetResponse>> ResetLastSeasonDataAsync(int32_t seasonId);
    engine::Task<ServerReply<CurtainCallRankData>> GetRankAsync(int32_t seasonId);
};

}  // namespace cb
