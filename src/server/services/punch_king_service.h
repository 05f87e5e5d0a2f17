// The punch king dungeon: entering the season, a run's damage, the previous season's reward (which
// also clears that season on the server) and the ranking.
#pragma once
#include <optional>

#include "server/base_server_service.h"
#include "server/services/punch_king_records.h"

namespace cb {

class PunchKingService : public BaseServerService {
public:
    static constexpr const char* ENTER_ENDPOINT = "/punchKing/enter";
    static constexpr const char* CLEAR_ENDPOINT = "/punchKing/clear";
    static constexpr const char* GET_RANK_ENDPOINT = "/punchKing/getRank";
    static constexpr const char* RESET_LAST_SEASON_ENDPOINT = "/punchKing/resetLastSeasonData";

    engine::Task<ServerReply<PunchKingEnterResponse>> EnterAsync(bool isDev);
    engine::Task<ServerReply<>> ClearAsync(std::optional<PunchKingClearRequest> request);
    engine::Task<ServerReply<>> ResetLastSeasonDataAsync();
    engine::Task<ServerReply<PunchKingGetRankResponse>> GetRankingAsync();

protected:
    engine::Task<> OnInitializeAsync() override { return engine::Task<>::Completed(); }
    void OnCleanup() override {}
};

}  // namespace cb
