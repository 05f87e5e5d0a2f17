/*
 * Signs the player in as the machine's user and fetches web sign-in pages itself to find the app
 * link they redirect to. SignInAsync gives a user only after Configure, and its task is already
 * complete when returned. The web path needs no Configure: it sends one request and reads the link
 * from the reply's Location header. A failure on either path comes back as an empty result.
 */
#include "engine/device/social_sign_in.h"

#include <cstdlib>

#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/tasks/completion_source.h"

namespace engine {

namespace {

constexpr std::string_view kAppScheme = "coilbreak";
constexpr std::string_view kFallbackUser = "player";

// Plain ASCII ranges, whatever the locale: the bytes of an accented UTF-8 letter match none of
// them and are dropped.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

}  // namespace

DesktopSocialSignIn::DesktopSocialSignIn() : http_(std::make_shared<HttpClient>()) {}
DesktopSocialSignIn::~DesktopSocialSignIn() = default;

void DesktopSocialSignIn::Configure(const SignInConfig& config) {
    configured_ = true;
    record_.Add("configured for " + config.webClientId);
}

void DesktopSocialSignIn::SignOut() { record_.Add("signed out"); }

std::string DesktopSocialSignIn::MachineUserId() {
    // The first variable that is set and not empty wins, even if cleaning then leaves nothing of
    // it. "dev user!" gives "desktop-devuser", and "!!" gives "desktop-player".
    std::string name;
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"})
        if (const char* value = std::getenv(variable); value && *value) {
            name = value;
            break;
        }
    std::string clean;
    for (char c : name)
        if (IsNameChar(c)) clean.push_back(c);
    return std::string(kUserPrefix) + (clean.empty() ? std::string(kFallbackUser) : clean);
}

Task<std::optional<SignedInUser>> DesktopSocialSignIn::SignInAsync() {
    CompletionSource<std::optional<SignedInUser>> answer;
    if (!configured_) {
        record_.Add("sign-in refused: not configured");
        answer.TrySetResult(std::nullopt);
    } else {
        SignedInUser user{MachineUserId(), ""};
        record_.Add("signed in as " + user.userId);
        answer.TrySetResult(user);
    }
    return answer.GetTask();
}

std::string DesktopSocialSignIn::AppLinkOf(int status, std::string_view location,
                                           std::string_view appScheme) {
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    // Something must follow the scheme and its colon. For "coilbreak", 9 characters, the location
    // needs at least 11, so "coilbreak:" alone is refused. The size check also keeps the index of
    // the colon in range.
    if (!redirect || location.size() <= appScheme.size() + 1) return {};
    if (location.substr(0, appScheme.size()) != appScheme || location[appScheme.size()] != ':') return {};
    return std::string(location);
}

Task<std::string> DesktopSocialSignIn::OpenWebSignInAsync(std::string address) {
    record_.Add("web sign-in " + address);
    // The coroutine is static and holds its own share of the client and its own address, so it
    // does not depend on this object while the request is under way.
    return FetchAppLinkAsync(http_, std::move(address));
}

// The page is fetched as a browser would, without following its redirect: the redirect's target
// is the app link the page ends in.
Task<std::string> DesktopSocialSignIn::FetchAppLinkAsync(std::shared_ptr<HttpClient> http,
                                                         std::string address) {
    HttpRequest request;
    request.method = HttpMethod::Get;
    request.url = std::move(address);
    HttpResponse reply = co_await http->SendAsync(std::move(request));
    if (!reply.Replied()) {
        Log::Warn("the sign-in page did not answer: {}", reply.errorMessage);
        co_return std::string();
    }
    std::string link = AppLinkOf(reply.status, reply.Header("Location"), kAppScheme);
    if (link.empty()) Log::Warn("the sign-in page ended in no link to the app (status {})", reply.status);
    co_return link;
}

}  // namespace engine
