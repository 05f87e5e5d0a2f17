// The half-anniversary event's kill counter shared by all players, its one reward, and the shared
// list of notable card-flip wins. Every call takes one road, CallAsync.
#pragma once
#include <optional>
#include <vector>

#include "server/base_server_service.h"
#include "server/services/draw_records.h"
#include "server/services/kill_count_records.h"

namespace cb {

class GlobalKillCountEventService : public BaseServerService {
public:
    static constexpr const char* FIND_ENDPOINT = "/globalKillCountEvent/find";
    static constexpr const char* ADD_KILL_COUNT_ENDPOINT = "/globalKillCountEvent/addKillCount";
    static constexpr const char* CLAIM_REWARD_ENDPOINT = "/globalKillCountEvent/claimReward";
    static constexpr const char* RECORD_ENDPOINT = "/globalkillcountdraw/record";
    static constexpr const char* RECORD_LIST_ENDPOINT = "/globalkillcountdraw/getRank";

    template <typename Request>
    static engine::Json ToBody(const std::optional<Request>& request);

    engine::Task<ServerReply<GlobalKillCountEventFindResponse>> FindAsync();
    engine::Task<ServerReply<GlobalKillCountEventAddKillCountResponse>> AddKillCountAsync(int32_t killCount);
    engine::Task<ServerReply<GlobalKillCountEventClaimRewardResponse>> ClaimRewardAsync();
    engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> SendRecordAsync(
        std::optional<GlobalKillCountDrawRecordRequest> recordData);
    engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> GetRecordListAsync(int32_t count);

private:
    template <typename T>
    engine::Task<ServerReply<T>> CallAsync(std::string endpoint, engine::Json body);
};

}  // namespace cb
