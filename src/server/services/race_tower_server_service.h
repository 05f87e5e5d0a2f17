// The race tower: a cleared floor, one tower's ranking and server prizes, and the player's rank in
// every tower.
#pragma once
#include <optional>
#include <vector>

#include "server/base_server_service.h"
#include "server/services/race_tower_records.h"

namespace cb {

class RaceTowerServerService : public BaseServerService {
public:
    static constexpr const char* CLEAR_ENDPOINT = "/raceTower/clear";
    static constexpr const char* GET_RANK_ENDPOINT = "/raceTower/getRank";
    static constexpr const char* GET_SERVER_PRIZE_ENDPOINT = "/raceTower/getServerPrize";
    static constexpr const char* GET_ALL_MY_RANK_ENDPOINT = "/raceTower/getRaceAllMyRank";

    engine::Task<ServerReply<>> ClearAsync(std::optional<RaceTowerClearRequest> request);
    engine::Task<ServerReply<RaceTowerRankResponse>> GetRankAsync(EUnitRaceType raceType);
    engine::Task<ServerReply<RaceTowerServerPrizeResponse>> GetServerPrizeAsync(EUnitRaceType raceType);
    engine::Task<ServerReply<std::vector<RaceMyRankItem>>> GetAllMyRankAsync();
};

}  // namespace cb
