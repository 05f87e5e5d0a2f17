/*
 * Takes links from the platform, picks out the sign-in return and turns it into an event. The
 * launch link is held in a static until InitializeAsync passes it on; later links come through
 * Deliver, which drops them unless a manager is listening. Both ways end in OnDeepLinkActivated,
 * which splits the link, checks scheme and host, and then requires an open sign-in window. One
 * accepted answer, good or bad, closes that window.
 */
#include "core/data/deep_link_manager.h"

#include <stdexcept>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/app/reset_registry.h"
#include "engine/log/log.h"
#include "engine/values/invariant_text.h"

namespace cb {
namespace {

const ManagerRegistration<DeepLinkManager> kRow("DeepLinkManager");
engine::Resettable<std::string> s_launchUrl("launch link");

std::string PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Decoding needs two hex digits after the percent sign; otherwise the sign is copied as it
        // stands. For "%4A" the digits give 74, the letter J, and i moves on by two plus the
        // loop's own step. "100%" stays unchanged, and so does a plus sign.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct ParsedLink {
    std::string scheme;
    std::string host;
    std::string query;
};

// An absolute link: scheme ":" "//" host, then a path and a query. Throws for anything else.
ParsedLink ParseAbsolute(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) throw std::invalid_argument("not an absolute link");
    for (char c : url.substr(0, colon))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            throw std::invalid_argument("not an absolute link");
    // Only the scheme is lower-cased here; the host keeps its case and the caller lowers it before
    // comparing.
    ParsedLink link{engine::AsciiLower(url.substr(0, colon)), {}, {}};
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) throw std::invalid_argument("a link without a host");
    rest.remove_prefix(2);
    // Without a path, query or fragment this is npos, and substr then takes the whole rest as
    // host. For "applelogin?appleUserId=42#x" it is 10, so the host is "applelogin" and the query
    // "?appleUserId=42".
    size_t hostEnd = rest.find_first_of("/?#");
    link.host = std::string(rest.substr(0, hostEnd));
    if (size_t q = rest.find('?'); q != std::string_view::npos) {
        std::string_view query = rest.substr(q);
        link.query = std::string(query.substr(0, query.find('#')));
    }
    return link;
}

DeepLinkManager* LiveManager() {
    auto found = Managers::Find<DeepLinkManager>();
    return found ? found.Get() : nullptr;
}

}  // namespace

void DeepLinkManager::SetLaunchUrl(std::string url) { s_launchUrl = std::move(url); }

bool DeepLinkManager::Listening() {
    const DeepLinkManager* manager = LiveManager();
    return manager && manager->_isDeepLinkHandlerRegistered;
}

void DeepLinkManager::Deliver(std::string_view url) {
    if (Listening()) LiveManager()->OnDeepLinkActivated(url);
}

engine::Task<> DeepLinkManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    _isDeepLinkHandlerRegistered = true;
    if (!s_launchUrl.Get().empty()) OnDeepLinkActivated(s_launchUrl.Get());
    co_await BaseManager::InitializeAsync();
}

void DeepLinkManager::Cleanup() {
    if (!IsInitialized()) return;
    _isDeepLinkHandlerRegistered = false;
    BaseManager::Cleanup();
}

std::map<std::string, std::string> DeepLinkManager::ParseQueryString(std::string_view query) {
    std::map<std::string, std::string> pairs;
    if (query.starts_with('?')) query.remove_prefix(1);
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view piece = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (piece.empty()) continue;
        size_t eq = piece.find('=');
        // A piece must hold exactly one equals sign. "a=1&b&c=x=y&d=%41" therefore yields a = 1
        // and d = A.
        if (eq == std::string_view::npos || piece.find('=', eq + 1) != std::string_view::npos) continue;
        // Decoding comes after splitting, so an encoded & or = stays inside its key or value. A
        // repeated key keeps its last value.
        pairs[PercentDecode(piece.substr(0, eq))] = PercentDecode(piece.substr(eq + 1));
    }
    return pairs;
}

void DeepLinkManager::OnDeepLinkActivated(std::string_view url) {
    AppleLoginEventData data;
    try {
        ParsedLink link = ParseAbsolute(url);
        // Links for another scheme or host leave before the pending flag is touched, so a sign-in
        // under way keeps waiting.
        if (link.scheme != kScheme || engine::AsciiLower(link.host) != kAppleLoginHost) return;
        if (!_signInPending) {
            engine::Log::Warn("a sign-in return arrived while no sign-in was under way; ignored");
            return;
        }
        auto query = ParseQueryString(link.query);
        if (auto id = query.find(std::string(kUserIdParameter)); id != query.end()) {
            data.AppleUserId = id->second;
            data.IsSuccess = true;
        } else {
            data.ErrorMessage = "appleUserId parameter not found";
        }
    } catch (const std::exception& error) {
        // A link that cannot be split is dropped silently outside a sign-in; during one it is
        // reported as a failed result with the parser's message.
        if (!_signInPending) return;
        data.ErrorMessage = error.what();
    }
    // Cleared before the dispatch, so a handler that calls BeginSignIn during the event keeps its
    // new window.
    _signInPending = false;
    data.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::AppleLoginDeepLink, data);
}

}  // namespace cb
