// How one queued request becomes an HTTP exchange and how its reply text becomes an envelope:
// the path rules (cipher, bearer token), the shared headers, the body, and the reply codes that
// stop the game instead of reaching a caller.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/http_client.h"
#include "engine/records/json.h"

namespace cb {

// What one attempt came to.
enum class AttemptOutcome {
    Reply,    // an envelope (with or without hasError)
    NoReply,  // transport failure, bad status, unreadable reply: worth another attempt
    Refused,  // HTTP 401/403 on an authenticated path: token deleted, entry dropped
    Stopped,  // ban or expired login: the server stopped the game; never retried
};

struct AttemptResult {
    AttemptOutcome outcome = AttemptOutcome::NoReply;
    engine::Json reply;  // the envelope, when outcome is Reply
};

class WireFormat {
public:
    static constexpr float kConnectTimeoutSeconds = 10.0f;
    static constexpr double kRequestTimeoutSeconds = 15.0;
    static constexpr int kIvSize = 16;
    static constexpr std::size_t kMaxReplyBytes = 10 * 1024 * 1024;

    // Case-sensitive substring tests on the whole URL, as the server expects them.
    static bool RequiresAuthentication(std::string_view url);
    // A path whose success leaves its token naming no account.
    static bool EndsLogin(std::string_view url);
    static bool ShouldSkipEncryption(std::string_view url);

    static void AddBaseField(engine::Json& body);
    // The id the server knows this device by; empty without a device.
    static std::string DeviceId();
    static std::string GetPlatformString() { return "ANDROID"; }
    static std::string GetAppVersion();

    // The request of one attempt: headers in their fixed order, the body plain or enciphered
    // (an empty encryptKey means plain).
    static engine::HttpRequest BuildRequest(const std::string& url, const engine::Json& body,
                                            const std::string& encryptKey);
    // Turns an HTTP reply into the attempt's outcome; hands bans and expired logins to the stops.
    static AttemptResult ReadReply(const engine::HttpResponse& response, const std::string& url,
                                   bool shouldSkipEncryption, const std::string& encryptKey);
};

}  // namespace cb
