// The reply envelope of every game-server call and the item a reply grants. A call ends in one of
// three ways: no reply at all (an empty ServerReply), a reply whose hasError is set, or a success,
// whose data may still be absent.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/records/fields.h"
#include "engine/records/json.h"

namespace cb {

template <typename T = engine::Json>
struct ServerResponse {
    int32_t code = 0;
    std::string message;
    std::string localizeKey;
    std::string originalUrl;
    std::string utcTimeString;
    int64_t utcTime = 0;
    bool exitSignal = false;
    bool hasError = false;
    std::optional<T> data;
    FIELDS(code, message, localizeKey, originalUrl, utcTimeString, utcTime, exitSignal, hasError, data)
};

// Empty when the request failed for good: attempts used up, dropped, silent, or a server stop.
template <typename T = engine::Json>
using ServerReply = std::optional<ServerResponse<T>>;

// An envelope the client makes itself when it refuses before sending.
template <typename T = engine::Json>
ServerReply<T> ErrorReply(std::string message) {
    ServerResponse<T> reply;
    reply.hasError = true;
    reply.message = std::move(message);
    return reply;
}

inline constexpr const char* kServerNotInitialized = "Server not initialized";
inline constexpr const char* kServiceNotInitialized = "Service not initialized";

// One item granted by the server, or reported to it by the event draw records.
struct RewardItem {
    std::string item_id;  // a currency type's name (or its number, for one event's records)
    int32_t item_count = 0;
    std::string _id;
    FIELDS(item_id, item_count, _id)
};

}  // namespace cb
