/*
 * Sends the punch king dungeon's requests through the inherited SendAsync. Only ClearAsync can
 * refuse before sending, so it alone is a coroutine; the others return SendAsync's task directly.
 */
#include "server/services/punch_king_service.h"

#include "server/request_api.h"

namespace cb {

engine::Task<ServerReply<PunchKingEnterResponse>> PunchKingService::EnterAsync(bool isDev) {
    engine::Json body = engine::Json::MakeObject();
    // With false the body stays an empty object, unlike HordeEnterAsync, which writes the key
    // either way.
    if (isDev) body["isDev"] = true;  // only a development entry names itself
    return SendAsync<PunchKingEnterResponse>(ENTER_ENDPOINT, std::move(body));
}

engine::Task<ServerReply<>> PunchKingService::ClearAsync(std::optional<PunchKingClearRequest> request) {
    if (auto refused = NotReady<engine::Json>()) co_return refused;
    // Must precede the dereference below, since reading an empty optional is undefined.
    if (!request) {
        LogError("submitting the punch king clear record: no request");
        co_return ErrorReply<>("Punch king clear request is null");
    }
    co_return co_await SendAsync<engine::Json>(CLEAR_ENDPOINT, engine::ToJson(*request));
}

engine::Task<ServerReply<>> PunchKingService::ResetLastSeasonDataAsync() {
    return SendAsync<engine::Json>(RESET_LAST_SEASON_ENDPOINT, engine::Json::MakeObject());
}

engine::Task<ServerReply<PunchKingGetRankResponse>> PunchKingService::GetRankingAsync() {
    return SendAsync<PunchKingGetRankResponse>(GET_RANK_ENDPOINT, engine::Json::MakeObject());
}

}  // namespace cb
