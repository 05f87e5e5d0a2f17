// The server's clock and the connection information (update required or available), and the
// reading of the time that every reply envelope carries. Also the log records sent to the server.
#pragma once
#include <memory>
#include <string>

#include "engine/values/date_time.h"
#include "server/base_server_service.h"
#include "server/services/server_info_records.h"

namespace cb {

class ServerInfoService : public BaseServerService {
public:
    engine::Task<ServerReply<>> GetServerTimeAsync();
    engine::Task<ServerReply<ConnectionInfoData>> GetConnectionInfoAsync();

    // The envelope's time text as UTC, or the machine's UTC time when it has none.
    template <typename T>
    static engine::DateTime ParseServerTime(const ServerReply<T>& response) {
        return response ? ParseServerTimeText(response->hasError, response->utcTimeString)
                        : engine::DateTime::SystemUtcNow();
    }
    template <typename T>
    static engine::DateTime ParseServerTimeFromUnix(const ServerReply<T>& response) {
        return response ? ParseUnix(response->hasError, response->utcTime) : engine::DateTime::SystemUtcNow();
    }

private:
    static engine::DateTime ParseServerTimeText(bool hasError, const std::string& text);
    static engine::DateTime ParseUnix(bool hasError, int64_t seconds);
};

class LogService : public BaseServerService {
public:
    // Adds "currentUserLevel" and "environment" to the caller's object before sending it.
    engine::Task<ServerReply<>> SendLogAsync(std::string logType, std::shared_ptr<engine::Json> data,
                                             bool sendDataAsString);
};

}  // namespace cb
