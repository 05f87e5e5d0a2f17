/*
 * Reports finished battles and reads the clear records of a stage. The three senders follow one
 * path: test readiness, reject a missing record with a log line and an error envelope, then
 * convert the whole record to JSON for their own endpoint. The list read builds its small body by
 * hand.
 */
#include "server/services/stage_service.h"

#include "server/request_api.h"

namespace cb {

// The records travel whole: their fields are the body's keys in the order the server reads them.
engine::Task<ServerReply<>> StageService::SendStageClearDataAsync(std::optional<StageClearData> clearData) {
    if (auto refused = NotReady<engine::Json>()) co_return refused;
    // Only an absent record is refused; one whose fields are all zero is sent.
    if (!clearData) {
        LogError("the clear record is empty");
        co_return ErrorReply<>("Clear data is null");
    }
    co_return co_await SendAsync<engine::Json>(STAGE_CLEAR_ENDPOINT, engine::ToJson(*clearData));
}

engine::Task<ServerReply<std::vector<ClearListItem>>> StageService::GetStageClearListAsync(int32_t stageId) {
    engine::Json body = engine::Json::MakeObject();
    // The stage number goes out unchecked, zero and negatives included.
    body["stage_id"] = stageId;
    co_return co_await SendAsync<std::vector<ClearListItem>>(STAGE_SEARCH_ENDPOINT, std::move(body));
}

engine::Task<ServerReply<>> StageService::SendInfinityStageResultAsync(
    std::optional<InfinityStageResultData> resultData) {
    if (auto refused = NotReady<engine::Json>()) co_return refused;
    if (!resultData) {
        // The log text says horde dungeon and the reply says infinity stage; both mean this
        // record.
        LogError("the horde dungeon result is empty");
        co_return ErrorReply<>("Infinity stage result data is null");
    }
    co_return co_await SendAsync<engine::Json>(INFINITY_STAGE_CLEAR_ENDPOINT, engine::ToJson(*resultData));
}

engine::Task<ServerReply<>> StageService::SendArkResultAsync(std::optional<ArkStageResultData> resultData) {
    if (auto refused = NotReady<engine::Json>()) co_return refused;
    if (!resultData) {
        LogError("the Ark result is empty");
        co_return ErrorReply<>("Ark result data is null");
    }
    co_return co_await SendAsync<engine::Json>(ARK_STAGE_CLEAR_ENDPOINT, engine::ToJson(*resultData));
}

}  // namespace cb
