// The typed end of the request pipeline, for the services' own files: it turns the envelope into
// the endpoint's reply record. A reply that does not fit the record counts as no reply.
#pragma once
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "server/base_server_service.h"
#include "server/reply_records.h"

namespace cb {

// The endpoint's reply record read from the envelope; none without a reply or when it does not fit.
template <typename T>
ServerReply<T> ReplyRecord(const std::string& endpoint, const QueueResult& result) {
    RegisterReplyRecord<T>();
    if (!result.reply) return std::nullopt;
    try {
        return engine::FromJson<ServerResponse<T>>(*result.reply);
    } catch (const std::exception& error) {
        engine::Log::Warn("{}: the reply does not fit its record: {}", endpoint, error.what());
        return std::nullopt;
    }
}

template <typename T>
engine::Task<ServerReply<T>> BaseServerService::RequestApiAsync(std::string endpoint,
                                                                engine::Json requestData, int maxRetriesCount,
                                                                bool autoRetryInfinity, bool skipQueueWait,
                                                                bool silentMode) {
    QueueResult result = co_await RequestJsonAsync(endpoint, std::move(requestData), maxRetriesCount,
                                                   skipQueueWait, silentMode);
    co_return ReplyRecord<T>(endpoint, result);
}

template <typename T>
engine::Task<ServerReply<T>> BaseServerService::SendAsync(std::string endpoint, engine::Json body,
                                                          RequestOptions options) {
    if (auto refused = NotReady<T>()) co_return refused;
    LogInfo(endpoint);
    try {
        co_return co_await RequestApiAsync<T>(endpoint, std::move(body), options.retries, false,
                                              options.skipQueueWait, options.silentMode);
    } catch (const std::exception& error) {
        LogError(endpoint + " failed: " + error.what());
        co_return ErrorReply<T>(error.what());
    }
}

}  // namespace cb
