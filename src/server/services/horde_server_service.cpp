/*
 * Each call sends a JSON object to one ranking endpoint through the inherited SendAsync and
 * returns its task directly. Nothing is checked or kept here.
 */
#include "server/services/horde_server_service.h"

#include "server/request_api.h"

namespace cb {

engine::Task<ServerReply<HordeEnterResponse>> HordeServerService::HordeEnterAsync(bool isDev) {
    engine::Json body = engine::Json::MakeObject();
    body["isDev"] = isDev;  // written also when false
    return SendAsync<HordeEnterResponse>(ENTER_ENDPOINT, std::move(body));
}

engine::Task<ServerReply<HordeRankResponse>> HordeServerService::GetRankAsync() {
    return SendAsync<HordeRankResponse>(GET_RANK_ENDPOINT, engine::Json::MakeObject());
}

engine::Task<ServerReply<HordeMyTierInfoResponse>> HordeServerService::GetMyTierInfoAsync() {
    return SendAsync<HordeMyTierInfoResponse>(GET_MYTIER_INFO_ENDPOINT, engine::Json::MakeObject());
}

// No record describes this reply, so it stays plain Json, the type ServerReply<> stands for by
// default.
engine::Task<ServerReply<>> HordeServerService::ClaimSeasonRewardAsync() {
    return SendAsync<engine::Json>(CLAIM_SEASON_REWARD_ENDPOINT, engine::Json::MakeObject());
}

}  // namespace cb
