/*
 * Parses a URL with curl, takes the scheme and the host from the result, and lets through https to
 * any host but http to loopback alone. The host is judged by its text, as a name or a numeric
 * address; nothing is looked up on the network.
 */
#include "engine/net/http_address.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fmt/format.h>

#include <memory>

#include "engine/values/invariant_text.h"

namespace engine {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Empty when the part is absent or cannot be read. curl allocates the text, so it is copied and
// then released with curl_free.
std::string GetPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string result(text);
    curl_free(text);
    return result;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
    // An IPv6 host in a URL stands in brackets, which inet_pton does not accept.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    std::string name = AsciiLower(host);
    if (name == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, name.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

HttpAddressCheck CheckHttpAddress(std::string_view url) {
    HttpAddressCheck check;
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    std::string text(url);
    // With no flags set curl does not guess a scheme, so text without one is refused here.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        check.error = HttpError::InvalidAddress;
        check.message = fmt::format("\"{}\" is not a web address", text);
        return check;
    }
    std::string scheme = AsciiLower(GetPart(parsed.get(), CURLUPART_SCHEME));
    std::string host = GetPart(parsed.get(), CURLUPART_HOST);
    check.loopback = IsLoopbackHost(host);
    if (scheme != "http" && scheme != "https") {
        check.error = HttpError::InvalidAddress;
        check.message = fmt::format("\"{}\" is neither an http:// nor an https:// address", text);
    } else if (scheme == "http" && !check.loopback) {
        check.error = HttpError::RefusedPlainHttp;
        check.message = fmt::format(
            "plain http is allowed only to this machine (localhost, 127.x.x.x, [::1]); use https:// for {}",
            host);
    }
    return check;
}

}  // namespace engine
