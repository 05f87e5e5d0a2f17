/*
 * Asks the server for its time and its connection information, turns the time in a reply into a
 * DateTime, and sends log records. Each request method tests readiness first and turns a
 * std::exception from the request into an error envelope. The two parsers serve the templates in
 * the header and fall back to the machine's UTC clock when the reply has no usable time.
 */
#include "server/services/server_info_service.h"

#include "server/request_api.h"

namespace cb {
namespace {

constexpr int kRetries = 3;
constexpr const char* kEnvironment = "desktop";

}  // namespace

engine::Task<ServerReply<>> ServerInfoService::GetServerTimeAsync() {
    if (auto refused = NotReady<engine::Json>()) co_return refused;
    // The request is awaited inside the try block, so an exception thrown while it runs is caught
    // here too.
    try {
        co_return co_await RequestApiAsync<engine::Json>("/server/getServerTime", engine::Json::MakeObject(),
                                                         kRetries, false, false, false);
    } catch (const std::exception& error) {
        co_return ErrorReply<>(error.what());
    }
}

engine::Task<ServerReply<ConnectionInfoData>> ServerInfoService::GetConnectionInfoAsync() {
    if (auto refused = NotReady<ConnectionInfoData>()) co_return refused;
    try {
        co_return co_await RequestApiAsync<ConnectionInfoData>("/server/connInfo", engine::Json::MakeObject(),
                                                               kRetries, false, false, false);
    } catch (const std::exception& error) {
        co_return ErrorReply<ConnectionInfoData>(error.what());
    }
}

// An error, an empty text and a text that does not parse all give the machine's time, so a caller
// cannot tell from the result which clock it got.
engine::DateTime ServerInfoService::ParseServerTimeText(bool hasError, const std::string& text) {
    if (hasError || text.empty()) return engine::DateTime::SystemUtcNow();
    auto parsed = engine::DateTime::ParseIso(text);
    return parsed ? parsed->ToUniversalTime() : engine::DateTime::SystemUtcNow();
}

engine::DateTime ServerInfoService::ParseUnix(bool hasError, int64_t seconds) {
    if (hasError) return engine::DateTime::SystemUtcNow();
    constexpr int64_t kMinSeconds = -62'135'596'800;  // 0001-01-01
    constexpr int64_t kMaxSeconds = 253'402'300'799;  // 9999-12-31 23:59:59
    // Both bounds are inclusive and keep the conversion within years 1 to 9999: 253402300799 is
    // converted, 253402300800 gives the machine's time. Zero is in range and becomes the Unix
    // epoch, not the fallback.
    if (seconds < kMinSeconds || seconds > kMaxSeconds) return engine::DateTime::SystemUtcNow();
    return engine::DateTime::FromUnixSeconds(seconds);
}

engine::Task<ServerReply<>> LogService::SendLogAsync(std::string logType, std::shared_ptr<engine::Json> data,
                                                     bool sendDataAsString) {
    if (auto refused = NotReady<engine::Json>()) co_return refused;
    if (logType.empty()) co_return ErrorReply<>("logType is required");
    try {
        // A null pointer gets a fresh object. Otherwise the two fields are written into the
        // caller's own object, which still holds them after the call.
        if (!data) data = std::make_shared<engine::Json>(engine::Json::MakeObject());
        // The player's level joins the record when player state lands.
        (*data)["currentUserLevel"] = 0;
        (*data)["environment"] = kEnvironment;
        engine::Json body = engine::Json::MakeObject();
        body["logType"] = logType;
        // This must follow the added fields, since both forms capture the object as it is now. As
        // a string, {"k":1} travels as one JSON text value; otherwise it is copied in as a nested
        // object.
        body["data"] = sendDataAsString ? engine::Json(data->Dump()) : *data;
        co_return co_await RequestApiAsync<engine::Json>("/log/insert", body, kRetries, false, false, true);
    } catch (const std::exception& error) {
        co_return ErrorReply<>(error.what());
    }
}

}  // namespace cb
