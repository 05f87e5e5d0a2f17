/*
 * Maps each duel-mode operation to one endpoint path, one JSON body and one reply type, then hands
 * them to SendAsync through CallAsync. The methods keep no state and do not look at the reply, so
 * a caller handles success and failure on the ServerReply it awaits. Operations that carry a
 * request id hold the body in a local first, because the id has to be in it before the body is
 * moved on.
 */
#include "server/services/vanguard_server_service.h"

#include "server/request_api.h"

namespace cb {

// T appears in the return type alone and cannot be deduced, so callers name it. The template is
// private and defined here, which suffices because the methods that use it are in this file too.
template <typename T>
engine::Task<ServerReply<T>> VanguardServerService::CallAsync(std::string path, engine::Json body) {
    // A null body becomes an empty object, so SendAsync gets an object even when there is nothing
    // to send.
    if (body.IsNull()) body = engine::Json::MakeObject();
    return SendAsync<T>(std::move(path), std::move(body));
}

engine::Task<ServerReply<VanguardEnterResponse>> VanguardServerService::EnterVanguardAsync(
    std::optional<VanguardEnterRequest> request) {
    return CallAsync<VanguardEnterResponse>(ENTER_ENDPOINT, ToBody(request));
}

engine::Task<ServerReply<VanguardEmptyResponse>> VanguardServerService::ResetLastSeasonDataAsync() {
    return CallAsync<VanguardEmptyResponse>(RESET_LAST_SEASON_ENDPOINT, engine::Json::MakeObject());
}

engine::Task<ServerReply<VanguardLoadoutSaveResponse>> VanguardServerService::SaveLoadoutAsync(
    std::optional<VanguardLoadoutSaveRequest> request) {
    return CallAsync<VanguardLoadoutSaveResponse>(LOADOUT_SAVE_ENDPOINT, ToBody(request));
}

engine::Task<ServerReply<VanguardMatchFindResponse>> VanguardServerService::MatchFindAsync(
    std::optional<VanguardMatchFindRequest> request, std::string requestId) {
    // With no request this starts as an empty object, and the id is added to that.
    engine::Json body = ToBody(request);
    WithRequestId(body, requestId);
    return CallAsync<VanguardMatchFindResponse>(MATCH_FIND_ENDPOINT, std::move(body));
}

engine::Task<ServerReply<VanguardBattleResultResponse>> VanguardServerService::SubmitBattleResultAsync(
    std::optional<VanguardBattleResultRequest> request) {
    return CallAsync<VanguardBattleResultResponse>(BATTLE_RESULT_ENDPOINT, ToBody(request));
}

engine::Task<ServerReply<VanguardRoundClearResponse>> VanguardServerService::RoundClearAsync(
    std::optional<VanguardRoundClearRequest> request) {
    return CallAsync<VanguardRoundClearResponse>(BATTLE_ROUND_CLEAR_ENDPOINT, ToBody(request));
}

engine::Task<ServerReply<VanguardRankResponse>> VanguardServerService::GetRankAsync() {
    return CallAsync<VanguardRankResponse>(RANK_ENDPOINT, engine::Json::MakeObject());
}

engine::Task<ServerReply<VanguardDuelStartResponse>> VanguardServerService::DuelStartAsync(
    std::string requestId) {
    // There is no request record for this operation, so the id goes into a fresh object.
    engine::Json body = engine::Json::MakeObject();
    WithRequestId(body, requestId);
    return CallAsync<VanguardDuelStartResponse>(DUEL_START_ENDPOINT, std::move(body));
}

engine::Task<ServerReply<VanguardDuelRefreshResponse>> VanguardServerService::DuelRefreshAsync(
    std::optional<VanguardDuelIdRequest> request, std::string requestId) {
    engine::Json body = ToBody(request);
    WithRequestId(body, requestId);
    return CallAsync<VanguardDuelRefreshResponse>(DUEL_REFRESH_ENDPOINT, std::move(body));
}

engine::Task<ServerReply<VanguardDuelConfirmResponse>> VanguardServerService::DuelConfirmAsync(
    std::optional<VanguardDuelConfirmRequest> request) {
    return CallAsync<VanguardDuelConfirmResponse>(DUEL_CONFIRM_ENDPOINT, ToBody(request));
}

// Takes the same record as DuelRefreshAsync but sends no request id.
engine::Task<ServerReply<VanguardEmptyResponse>> VanguardServerService::DuelAbandonAsync(
    std::optional<VanguardDuelIdRequest> request) {
    return CallAsync<VanguardEmptyResponse>(DUEL_ABANDON_ENDPOINT, ToBody(request));
}

}  // namespace cb
