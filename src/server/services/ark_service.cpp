/*
 * Sends the two Ark season requests, each with an empty JSON object as its body, and returns the
 * task from SendAsync unchanged.
 */
#include "server/services/ark_service.h"

#include "server/request_api.h"

namespace cb {

engine::Task<ServerReply<ArkEnterResponse>> ArkService::EnterArkAsync() {
    return SendAsync<ArkEnterResponse>(ARK_ENTER_ENDPOINT, engine::Json::MakeObject());
}

engine::Task<ServerReply<>> ArkService::ResetArkLastSeasonDataAsync() {
    return SendAsync<engine::Json>(ARK_RESET_LAST_SEASON_ENDPOINT, engine::Json::MakeObject());
}

}  // namespace cb
