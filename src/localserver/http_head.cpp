/*
 * Turns the bytes received so far into a request head, or says that more bytes are needed or that
 * the request is broken. ParseHttpHead finds the blank line, then cuts the head into lines: the
 * first goes to ReadRequestLine, the rest to ReadHeader, and both fill the same HttpHead. No state
 * outlives a call, so a caller with an incomplete head calls again with the longer buffer. The
 * query is stored still encoded, and QueryValue decodes it when asked.
 */
#include "localserver/http_head.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace cb::local {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeadEnd = "\r\n\r\n";

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char above 127 can be,
               // hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "GET /path?query HTTP/1.1": false for anything else.
bool ReadRequestLine(std::string_view line, HttpHead& head) {
    const std::size_t first = line.find(' ');
    const std::size_t last = line.rfind(' ');
    if (first == std::string_view::npos || last == first) return false;
    head.method = std::string(line.substr(0, first));
    const std::string_view target = line.substr(first + 1, last - first - 1);
    const std::string_view version = line.substr(last + 1);
    if (head.method.empty() || target.empty() || target.front() != '/') return false;
    // Only the default for 1.0; a Connection header, read later, can still turn it back on.
    if (version == "HTTP/1.0")
        head.keepAlive = false;
    else if (version != "HTTP/1.1")
        return false;
    // Split before decoding, so an encoded "%3F" stays part of the path instead of starting a
    // query.
    const std::size_t question = target.find('?');
    head.path = DecodeUrl(target.substr(0, question), false);
    if (question != std::string_view::npos) head.query = std::string(target.substr(question + 1));
    return true;
}

// One header line into the head; false when it breaks the request.
bool ReadHeader(std::string_view line, HttpHead& head, bool& lengthSeen) {
    const std::size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) return false;
    const std::string_view name = line.substr(0, colon);
    // Refuses a space before the colon, and also a continuation line that starts with a blank.
    if (name.find_first_of(" \t") != std::string_view::npos) return false;
    const std::string_view value = Trimmed(line.substr(colon + 1));
    if (SameWord(name, "Content-Length")) {
        std::size_t length = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        // The whole value must be digits that fit: "12abc" stops early, "-1" does not parse, and a
        // number too large gives an error.
        if (error != std::errc() || end != value.data() + value.size() || value.empty()) return false;
        // A repeat of the same length passes; 5 followed by 7 leaves the body's end in doubt.
        if (lengthSeen && length != head.contentLength) return false;
        lengthSeen = true;
        head.contentLength = length;
    } else if (SameWord(name, "Transfer-Encoding")) {
        return false;
    } else if (SameWord(name, "Connection")) {
        if (SameWord(value, "close")) head.keepAlive = false;
        if (SameWord(value, "keep-alive")) head.keepAlive = true;
    } else if (SameWord(name, "Expect")) {
        if (!SameWord(value, "100-continue")) return false;
        head.expectsContinue = true;
    }
    head.headers.emplace_back(std::string(name), std::string(value));
    return true;
}

}  // namespace

// The view points into `headers`, so it lasts only while the head lives and its headers stay
// unchanged.
std::string_view HttpHead::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameWord(key, name)) return value;
    return {};
}

std::string HttpHead::QueryValue(std::string_view key) const {
    std::string_view rest = query;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        const std::size_t equals = pair.find('=');
        // Pairs are split first and decoded after: in "a=1%262&b", "a" gives "1&2", and "b",
        // without '=', gives "".
        if (DecodeUrl(pair.substr(0, equals), true) == key)
            return equals == std::string_view::npos ? std::string()
                                                    : DecodeUrl(pair.substr(equals + 1), true);
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return {};
}

ReadHead ParseHttpHead(std::string_view received, std::size_t maxHeadBytes) {
    ReadHead read;
    const std::size_t end = received.find(kHeadEnd);
    if (end == std::string_view::npos) {
        if (received.size() > maxHeadBytes) read.state = HeadState::Broken;
        return read;
    }
    read.headBytes = end + kHeadEnd.size();
    // Every early return below means Broken; only reaching the end of the loop makes it Whole.
    read.state = HeadState::Broken;
    if (read.headBytes > maxHeadBytes) return read;
    // Keeps the last line's own line end but not the blank line, so the find in the loop always
    // succeeds.
    std::string_view rest = received.substr(0, end + kLineEnd.size());
    bool first = true, lengthSeen = false;
    while (!rest.empty()) {
        const std::size_t lineEnd = rest.find(kLineEnd);
        const std::string_view line = rest.substr(0, lineEnd);
        rest.remove_prefix(lineEnd + kLineEnd.size());
        // Only a lone CR or LF can be left here, since the line was cut at the first pair.
        if (line.find_first_of("\r\n") != std::string_view::npos) return read;
        if (first ? !ReadRequestLine(line, read.head) : !ReadHeader(line, read.head, lengthSeen)) return read;
        first = false;
    }
    read.state = HeadState::Whole;
    return read;
}

std::string DecodeUrl(std::string_view text, bool plusIsSpace) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be there. "%41" gives 4 * 16 + 1 = 65, 'A'; decoded text is not read
        // again, so "%2541" gives "%41".
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            decoded.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            decoded.push_back(plusIsSpace && text[i] == '+' ? ' ' : text[i]);
        }
    }
    return decoded;
}

}  // namespace cb::local
