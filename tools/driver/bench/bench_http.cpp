/*
 * Sends one HTTP/1.1 POST over a fresh loopback socket and turns request and reply bodies to and
 * from the form their path travels in. A caller makes the body with BodyFor, passes it through
 * Exchange, and reads the result with EnvelopeOf, giving the same path each time because the path
 * alone picks ciphered or plain. No state is kept between requests.
 */
#include "driver/bench/bench_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "core/data/sv_crypt.h"
#include "core/data/wire_forms.h"

namespace driver {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kReplyLimit = std::chrono::seconds(20);
constexpr int kIvSize = 16;

}  // namespace

int ConnectFrom(int port, const char* from) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{.sin_family = AF_INET};
    ::inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    // Binding before connecting makes the server see `from` as the peer's address; the local port
    // stays zero, so the system picks a free one.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string PostHead(const std::string& path, std::size_t length, const std::string& token) {
    // Exchange reads until the connection closes and never looks at the reply's length, so it
    // relies on this Connection: close.
    std::string head = "POST /v1" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!token.empty()) head += "Authorization: Bearer " + token + "\r\n";
    return head +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(length) +
           "\r\n\r\n";
}

std::optional<std::string> Exchange(int port, const std::string& path, const std::string& body,
                                    const std::string& token, const char* from) {
    const int fd = ConnectFrom(port, from);
    if (fd < 0) return std::nullopt;
    const std::string request = PostHead(path, body.size(), token) + body;
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    const Clock::time_point end = Clock::now() + kReplyLimit;
    char buffer[16 * 1024];
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        // The limit covers the whole reply, not each wait: 5 seconds in, poll gets at most 15000
        // ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0 || ::poll(&wait, 1, static_cast<int>(left)) <= 0) break;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // Zero is the server closing, the usual end of a reply.
        if (got <= 0) break;
        reply.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    const std::size_t headEnd = reply.find("\r\n\r\n");
    if (!reply.starts_with("HTTP/1.1 200") || headEnd == std::string::npos) return std::nullopt;
    // Skips the blank line's four bytes: after "HTTP/1.1 200 OK" alone headEnd is 15 and the body
    // starts at 19.
    return reply.substr(headEnd + 4);
}

std::string Ciphered(const engine::Json& body) {
    return cb::SVCrypt::AESEncrypt256(body.Dump(), kBenchServerKey, kIvSize);
}

engine::Json Deciphered(const std::string& reply) {
    try {
        return engine::Json::Parse(cb::SVCrypt::AESDecrypt256(reply, kBenchServerKey, kIvSize));
    } catch (const engine::JsonError&) {
        // Only a JsonError becomes null; other exceptions reach the caller.
        return engine::Json();
    }
}

std::string BodyFor(const std::string& path, const engine::Json& body) {
    return cb::WireFormOf(path) == cb::WireForm::Plain ? body.Dump() : Ciphered(body);
}

engine::Json EnvelopeOf(const std::string& path, const std::string& reply) {
    if (cb::WireFormOf(path) != cb::WireForm::Plain) return Deciphered(reply);
    try {
        return engine::Json::Parse(reply);
    } catch (const engine::JsonError&) {
        return engine::Json();
    }
}

}  // namespace driver
