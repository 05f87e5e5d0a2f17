// The typed end of the request pipeline, for the services' own files: it turns the envelope into
// the endpoint's reply record. A reply that does not fit the record counts as no reply.
#pragma once
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "server/base_server_service.h"

namespace cb {

template <typename T>
engine::Task<ServerReply<T>> BaseServerService::RequestApiAsync(std::string endpoint,
                                                                engine::Json requestData, int maxRetriesCount,
                                                                bool autoRetryInfinity, bool skipQueueWait,
                                                                bool silentMode) {
    QueueResult result = co_await RequestJsonAsync(endpoint, std::move(requestData), maxRetriesCount,
                                                   skipQueueWait, silentMode);
    if (!result.reply) co_return std::nullopt;
    try {
        co_return engine::FromJson<ServerResponse<T>>(*result.reply);
    } catch (const std::exception& error) {
        engine::Log::Warn("{}: the reply does not fit its record: {}", endpoint, error.what());
        co_return std::nullopt;
    }
}

}  // namespace cb
