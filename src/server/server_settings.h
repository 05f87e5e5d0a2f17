// How the client reaches its game server: the base address, the payload password shared with the
// server, and the facts the support mail and update popup name. Read once from
// assets/server/connection.json; the launcher points the base address at the local server.
#pragma once
#include <string>

namespace cb {

struct ServerSettings {
    std::string baseUrl;     // ends in "/v1"
    std::string encryptKey;  // 16 characters, never shown or logged
    std::string appVersion;
    std::string supportMail;
    std::string storePage;

    static const ServerSettings& Current();
    // The address of the built-in local server, set by the launcher before the first request.
    static void SetBaseUrl(std::string url);
    // For tests: replaces every value.
    static void Override(ServerSettings settings);
};

}  // namespace cb
