#include "server/services/global_kill_count_event_service.h"

#include "engine/records/record_json.h"
#include "server/request_api.h"

namespace cb {

template <typename Request>
engine::Json GlobalKillCountEventService::ToBody(const std::optional<Request>& request) {
    return request ? engine::ToJson(*request) : engine::Json::MakeObject();
}

template <typename T>
engine::Task<ServerReply<T>> GlobalKillCountEventService::CallAsync(std::string endpoint, engine::Json body) {
    if (body.IsNull()) body = engine::Json::MakeObject();
    return SendAsync<T>(std::move(endpoint), std::move(body));
}

engine::Task<ServerReply<GlobalKillCountEventFindResponse>> GlobalKillCountEventService::FindAsync() {
    return CallAsync<GlobalKillCountEventFindResponse>(FIND_ENDPOINT, engine::Json::MakeObject());
}

engine::Task<ServerReply<GlobalKillCountEventAddKillCountResponse>>
GlobalKillCountEventService::AddKillCountAsync(int32_t killCount) {
    return CallAsync<GlobalKillCountEventAddKillCountResponse>(
        ADD_KILL_COUNT_ENDPOINT, ToBody(std::optional(GlobalKillCountEventAddKillCountRequest{killCount})));
}

engine::Task<ServerReply<GlobalKillCountEventClaimRewardResponse>>
GlobalKillCountEventService::ClaimRewardAsync() {
    return CallAsync<GlobalKillCountEventClaimRewardResponse>(CLAIM_REWARD_ENDPOINT,
                                                              engine::Json::MakeObject());
}

// Here the reward's item_id is the currency type's number, not its name as in replies.
engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> GlobalKillCountEventService::SendRecordAsync(
    std::optional<GlobalKillCountDrawRecordRequest> recordData) {
    using Items = std::vector<LuckyRollRecordListItem>;
    if (!recordData)
        return engine::Task<ServerReply<Items>>::FromResult(ErrorReply<Items>("Record data is null"));
    engine::Json body = engine::Json::MakeObject();
    body["level"] = recordData->level;
    body["profile_border"] = recordData->profileBorder;
    body["profile_icon"] = recordData->profileIcon;
    body["applied_pass_type"] = recordData->appliedPassType;
    body["select_count"] = recordData->selectCount;
    engine::Json reward = engine::Json::MakeObject();
    reward["item_id"] = recordData->rewardItemId;
    reward["item_count"] = recordData->rewardItemCount;
    body["rewardItem"] = std::move(reward);
    return CallAsync<Items>(RECORD_ENDPOINT, std::move(body));
}

engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>>
GlobalKillCountEventService::GetRecordListAsync(int32_t count) {
    engine::Json body = engine::Json::MakeObject();
    body["count"] = count;
    return CallAsync<std::vector<LuckyRollRecordListItem>>(RECORD_LIST_ENDPOINT, std::move(body));
}

}  // namespace cb
