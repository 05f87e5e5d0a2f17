// Entering the Ark mode's season, and clearing the previous season once its reward is taken. The
// Ark's clear and ranking go through the stage and ranking services.
#pragma once
#include "server/base_server_service.h"
#include "server/services/ark_season_records.h"

namespace cb {

class ArkService : public BaseServerService {
public:
    static constexpr const char* ARK_ENTER_ENDPOINT = "/ark/enter";
    static constexpr const char* ARK_RESET_LAST_SEASON_ENDPOINT = "/ark/resetLastSeasonData";

    engine::Task<ServerReply<ArkEnterResponse>> EnterArkAsync();
    engine::Task<ServerReply<>> ResetArkLastSeasonDataAsync();
};

}  // namespace cb
