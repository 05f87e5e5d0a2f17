/*
 * Turns each season operation into a JSON body and hands it to SendAsync with the endpoint and the
 * expected reply type. The methods are not coroutines: the body is built during the call itself,
 * and the task returned is SendAsync's own. No argument is checked here, and no season state is
 * kept between calls, so the caller supplies the season ids each time.
 */
#include "server/services/curtain_call_service.h"

#include "server/request_api.h"

namespace cb {

engine::Task<ServerReply<CurtainCallEnterResponse>> CurtainCallService::EnterAsync(int32_t previousSeasonId,
                                                                                   int32_t currentSeasonId) {
    engine::Json body = engine::Json::MakeObject();
    body["previous_season_id"] = previousSeasonId;
    body["current_season_id"] = currentSeasonId;
    return SendAsync<CurtainCallEnterResponse>(ENTER_ENDPOINT, std::move(body));
}

engine::Task<ServerReply<>> CurtainCallService::AddPointAsync(int32_t currentSeasonId, int32_t addPoint,
                                                              int32_t profileBorder, int32_t profileIcon,
                                                              int32_t appliedPassType) {
    // The profile fields travel with every point update, so the caller passes the current ones
    // even when only the points change.
    engine::Json body = engine::Json::MakeObject();
    body["current_season_id"] = currentSeasonId;
    body["add_point"] = addPoint;
    body["profile_border"] = profileBorder;
    body["profile_icon"] = profileIcon;
    body["applied_pass_type"] = appliedPassType;
    return SendAsync<engine::Json>(UPDATE_POINT_ENDPOINT, std::move(body));
}

engine::Task<ServerReply<CurtainCallResetResponse>> CurtainCallService::ResetLastSeasonDataAsync(
    int32_t seasonId) {
    LogInfo("asking for the curtain call season to be reset: season=" + std::to_string(seasonId));
    // The body stays empty, so two calls with different season ids send the same request.
    return SendAsync<CurtainCallResetResponse>(RESET_LAST_SEASON_ENDPOINT, engine::Json::MakeObject());
}

engine::Task<ServerReply<CurtainCallRankData>> CurtainCallService::GetRankAsync(int32_t seasonId) {
    engine::Json body = engine::Json::MakeObject();
    body["season_id"] = seasonId;
    return SendAsync<CurtainCallRankData>(GET_RANK_ENDPOINT, std::move(body));
}

}  // namespace cb
