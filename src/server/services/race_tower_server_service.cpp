/*
 * Builds the race tower requests and hands them to SendAsync, which yields typed replies.
 * ClearAsync is a coroutine that tests readiness and the record before it sends; the three reads
 * return the task from SendAsync as it is, with no check of their own. The two reads about a
 * single tower share RaceBody.
 */
#include "server/services/race_tower_server_service.h"

#include "server/request_api.h"

namespace cb {
namespace {

// Any race number goes out unchanged; the server decides what it knows.
engine::Json RaceBody(EUnitRaceType raceType) {
    engine::Json body = engine::Json::MakeObject();
    body["raceType"] = static_cast<int32_t>(raceType);
    return body;
}

}  // namespace

engine::Task<ServerReply<>> RaceTowerServerService::ClearAsync(std::optional<RaceTowerClearRequest> request) {
    // Readiness is tested before the request, so a service that is not ready gives its refusal
    // even for a missing record, and nothing is logged.
    if (auto refused = NotReady<engine::Json>()) co_return refused;
    if (!request) {
        LogError("no request");
        co_return ErrorReply<>("Race tower clear request is null");
    }
    // Dereferencing the optional relies on the check above.
    co_return co_await SendAsync<engine::Json>(CLEAR_ENDPOINT, engine::ToJson(*request));
}

engine::Task<ServerReply<RaceTowerRankResponse>> RaceTowerServerService::GetRankAsync(
    EUnitRaceType raceType) {
    return SendAsync<RaceTowerRankResponse>(GET_RANK_ENDPOINT, RaceBody(raceType));
}

engine::Task<ServerReply<RaceTowerServerPrizeResponse>> RaceTowerServerService::GetServerPrizeAsync(
    EUnitRaceType raceType) {
    return SendAsync<RaceTowerServerPrizeResponse>(GET_SERVER_PRIZE_ENDPOINT, RaceBody(raceType));
}

engine::Task<ServerReply<std::vector<RaceMyRankItem>>> RaceTowerServerService::GetAllMyRankAsync() {
    return SendAsync<std::vector<RaceMyRankItem>>(GET_ALL_MY_RANK_ENDPOINT, engine::Json::MakeObject());
}

}  // namespace cb
