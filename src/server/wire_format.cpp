/*
 * Builds the HTTP request of one attempt and sorts its reply into an AttemptResult. BuildRequest
 * gathers headers, token, limits and body; ReadReply checks the HTTP status first, then gets an
 * envelope from plain or deciphered text, and looks for stop codes last. Both use
 * RequiresAuthentication, so the paths that send a token are the ones where a 401 or 403 counts as
 * a refused token. Nothing is kept between calls: device, settings and token are read afresh.
 */
#include "server/wire_format.h"

#include <chrono>

#include "core/data/sv_crypt.h"
#include "core/data/wire_forms.h"
#include "engine/device/device.h"
#include "engine/device/device_info.h"
#include "engine/log/log.h"
#include "engine/values/invariant_text.h"
#include "server/auth_token_helper.h"
#include "server/server_settings.h"
#include "server/server_stops.h"

namespace cb {
namespace {

constexpr int kBannedCode = 101;
constexpr int kBannedCodeAlternative = 601;
constexpr int kSessionExpiredCode = 9997;

// Matches anywhere in the URL, the query included.
bool Contains(std::string_view url, std::string_view part) {
    return url.find(part) != std::string_view::npos;
}

// Broken JSON and valid JSON that is not an object, such as [1] or 5, both give nullopt, so
// callers have a single failure to test.
std::optional<engine::Json> ParseObject(const std::string& text) {
    try {
        engine::Json json = engine::Json::Parse(text);
        if (json.IsObject()) return json;
    } catch (const engine::JsonError&) {
    }
    return std::nullopt;
}

// Codes that stop the game: the reply goes to the stop popup, never to the caller.
bool HandleStopCode(const engine::Json& envelope) {
    // A missing code, or one written as text such as "101", marks an ordinary reply.
    const engine::Json* code = envelope.Find("code");
    if (!code || !code->IsNumber()) return false;
    // Compared as a number: a code that is no whole number (2.5, 1e300) is none of these, and
    // the reply goes on to its caller like any other.
    const double value = code->AsDouble();
    // Whole numbers this small are exact as doubles, so == is reliable here, and 101.0 matches as
    // well as 101.
    if (value == kBannedCode || value == kBannedCodeAlternative) {
        // A text id is passed on unchanged and a number as its JSON text, so 42 becomes "42".
        // Without a data object or a gamerId in it, the handler gets an empty string.
        std::optional<std::string> gamerId;
        const engine::Json* data = envelope.Find("data");
        if (data && data->IsObject()) {
            if (const engine::Json* id = data->Find("gamerId"))
                gamerId = id->IsString() ? id->AsString() : id->Dump();
        }
        ServerStops::HandleBannedUser(gamerId.value_or(""));
        return true;
    }
    if (value == kSessionExpiredCode) {
        ServerStops::HandleSessionExpired();
        return true;
    }
    return false;
}

}  // namespace

bool WireFormat::EndsLogin(std::string_view url) { return Contains(url, "/account/withdrawAccount"); }

// The order matters: a game data path is authenticated before the login exceptions are tried. A
// path that matches nothing needs a token, so a new endpoint is authenticated unless it is listed
// here.
bool WireFormat::RequiresAuthentication(std::string_view url) {
    if (Contains(url, "/gameData/")) return true;
    if (Contains(url, "/account/createAccountOrLogin")) return false;
    if (Contains(url, "/account/loginAccountByToken")) return false;
    return true;
}

bool WireFormat::ShouldSkipEncryption(std::string_view url) { return WireFormOf(url) == WireForm::Plain; }

std::string WireFormat::DeviceId() {
    engine::Device* device = engine::Device::Current();
    return device ? device->Id() : std::string();
}

// Without a device the field is still written, as empty text.
void WireFormat::AddBaseField(engine::Json& body) { body["deviceUniqId"] = DeviceId(); }

std::string WireFormat::GetAppVersion() { return ServerSettings::Current().appVersion; }

engine::HttpRequest WireFormat::BuildRequest(const std::string& url, const engine::Json& body,
                                             const std::string& encryptKey) {
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = url;
    const auto& device = engine::DeviceInfo::Current();
    request.headers = {{"content-type", "application/x-www-form-urlencoded"},
                       {"Platform", GetPlatformString()},
                       {"AppVersion", GetAppVersion()},
                       {"ModelNo", device.model},
                       {"ModelOS", device.operatingSystem}};
    // Read for each attempt, so a retry picks up a token that changed in between.
    std::string token = AuthTokenHelper::GetAccessToken();
    // With no token the header is left out rather than sent with an empty value; it follows the
    // five shared headers.
    if (RequiresAuthentication(url) && !token.empty())
        request.headers.emplace_back("Authorization", "Bearer " + token);
    // Seconds become whole milliseconds: 10.0 gives 10000, and a fraction of a millisecond would
    // be cut off.
    request.connectTimeout = std::chrono::milliseconds(static_cast<int>(kConnectTimeoutSeconds * 1000));
    request.requestTimeout = std::chrono::milliseconds(static_cast<int>(kRequestTimeoutSeconds * 1000));
    request.maxResponseBytes = kMaxReplyBytes;
    // An empty object is not written as "{}": the request body stays unset, and nothing is
    // enciphered.
    if (body.IsObject() && !body.empty()) {
        std::string text = body.Dump();
        if (!engine::IsBlank(encryptKey)) text = SVCrypt::AESEncrypt256(text, encryptKey, kIvSize);
        request.body = std::move(text);
    }
    return request;
}

AttemptResult WireFormat::ReadReply(const engine::HttpResponse& response, const std::string& url,
                                    bool shouldSkipEncryption, const std::string& encryptKey) {
    if (!response.Succeeded()) {
        // Refused needs a real HTTP reply and a path that requires a token. A 401 on a login path,
        // or a 500 on any path, falls through to NoReply and leaves the token alone.
        if (response.Replied() && (response.status == 401 || response.status == 403) &&
            RequiresAuthentication(url)) {
            AuthTokenHelper::HandleTokenExpired();
            return {AttemptOutcome::Refused, {}};
        }
        // An empty AttemptResult means NoReply, the default of its outcome member.
        return {};
    }
    std::string text = response.body;
    std::optional<engine::Json> envelope;
    // A plain path tries the text as it came; if that is no JSON object, it goes on to deciphering
    // below.
    if (shouldSkipEncryption) envelope = ParseObject(text);
    if (!envelope) {
        // A ciphered path always deciphers; a plain one also takes a ciphered reply.
        const std::string& key = shouldSkipEncryption ? ServerSettings::Current().encryptKey : encryptKey;
        std::string plain = SVCrypt::AESDecrypt256(text, key, kIvSize);
        // Empty deciphered text, like text that is no JSON object, counts as an unreadable reply
        // and can be tried again.
        if (plain.empty()) return {};
        envelope = ParseObject(plain);
        if (!envelope) return {};
    }
    // Runs after both ways of reading, so a ban or an expired session is caught in plain and
    // ciphered replies alike.
    if (HandleStopCode(*envelope)) return {AttemptOutcome::Stopped, {}};
    return {AttemptOutcome::Reply, std::move(*envelope)};
}

}  // namespace cb
