// The head of one HTTP/1.1 request as the local server's door reads it: the request line and the
// headers that decide how much body follows and whether the connection is kept.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cb::local {

struct HttpHead {
    std::string method;
    std::string path;   // percent-decoded, without the query
    std::string query;  // after '?', as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::size_t contentLength = 0;
    bool keepAlive = true;
    bool expectsContinue = false;

    // The first header of that name (compared without case), or "".
    std::string_view Header(std::string_view name) const;
    // A query parameter, decoded ('+' is a space); "" when absent.
    std::string QueryValue(std::string_view key) const;
};

enum class HeadState {
    Incomplete,  // the blank line that ends the head has not come yet
    Whole,
    Broken,  // no request this server reads: the connection is closed without a reply
};

struct ReadHead {
    HeadState state = HeadState::Incomplete;
    HttpHead head;
    std::size_t headBytes = 0;  // up to and including the blank line, when whole
};

// Reads the head at the start of `received`. A head longer than `maxHeadBytes` is broken, as is a
// body sent in chunks (no client of this server sends one) or a length given twice or unreadable.
ReadHead ParseHttpHead(std::string_view received, std::size_t maxHeadBytes);

// "%2F" as "/"; with `plusIsSpace`, '+' as ' ' (query values). A broken escape stays as sent.
std::string DecodeUrl(std::string_view text, bool plusIsSpace);

}  // namespace cb::local
