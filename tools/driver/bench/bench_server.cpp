// The local server under a crowd of stalled uploads: 300 connections each send a save's head and
// the start of its body, then nothing, from three loopback addresses (so that every one of them is
// held, within the caps per address); beside them a player's ordinary requests, each on a
// connection of its own, are timed from connecting to the reply's last byte: their 99th percentile.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/data/sv_crypt.h"
#include "driver/bench/bench.h"
#include "engine/records/json.h"
#include "localserver/local_server.h"

namespace driver {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kKey = "Bench-Key-16char";
constexpr int kStalled = 300;
constexpr const char* kCrowdAddresses[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
constexpr std::size_t kStalledBodyBytes = 4096;
constexpr int kOrdinaryRequests = 400;
constexpr auto kReplyLimit = std::chrono::seconds(20);

// A connection to the server from `from`; -1 when it could not connect.
int Connect(int port, const char* from) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{.sin_family = AF_INET};
    ::inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string PostHead(const std::string& path, std::size_t length, const std::string& token) {
    std::string head = "POST /v1" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!token.empty()) head += "Authorization: Bearer " + token + "\r\n";
    return head +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(length) +
           "\r\n\r\n";
}

// One request on a connection of its own; the reply's body, or nothing when none came whole.
std::optional<std::string> Exchange(int port, const std::string& path, const std::string& body,
                                    const std::string& token) {
    const int fd = Connect(port, "127.0.0.1");
    if (fd < 0) return std::nullopt;
    const std::string request = PostHead(path, body.size(), token) + body;
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    const Clock::time_point end = Clock::now() + kReplyLimit;
    char buffer[16 * 1024];
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0 || ::poll(&wait, 1, static_cast<int>(left)) <= 0) break;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        reply.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    const std::size_t headEnd = reply.find("\r\n\r\n");
    if (!reply.starts_with("HTTP/1.1 200") || headEnd == std::string::npos) return std::nullopt;
    return reply.substr(headEnd + 4);
}

std::string Ciphered(const engine::Json& body) { return cb::SVCrypt::AESEncrypt256(body.Dump(), kKey, 16); }

}  // namespace

bool MeasureServer() {
    cb::local::LocalServer server(cb::local::LocalServerOptions{.encryptKey = kKey});
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        return false;
    }
    const int port = server.Port();
    engine::Json login = engine::Json::MakeObject();
    login["platform_type"] = "GUEST";
    login["platform_data"] = "bench-server";
    const std::optional<std::string> signedIn =
        Exchange(port, "/account/createAccountOrLogin", Ciphered(login), "");
    const std::string token = signedIn ? engine::Json::Parse(cb::SVCrypt::AESDecrypt256(
                                             *signedIn, kKey, 16))["data"]["userData"]["access_token"]
                                             .AsString()
                                       : std::string();
    if (token.empty()) {
        std::fprintf(stderr, "bench: the server's player could not sign in\n");
        return false;
    }

    std::vector<int> crowd;
    const std::string stalledStart =
        PostHead("/gameData/save", kStalledBodyBytes, token) + R"({"key":"player",)";
    for (int i = 0; i < kStalled; ++i) {
        const int fd = Connect(port, kCrowdAddresses[i % std::size(kCrowdAddresses)]);
        if (fd >= 0) ::send(fd, stalledStart.data(), stalledStart.size(), MSG_NOSIGNAL);
        crowd.push_back(fd);
    }
    // Let the door take them all in before the player comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    std::vector<double> milliseconds;
    const std::string ordinary = Ciphered(engine::Json::MakeObject());
    for (int i = 0; i < kOrdinaryRequests; ++i) {
        const Clock::time_point start = Clock::now();
        const bool replied = Exchange(port, "/server/getServerTime", ordinary, token).has_value();
        milliseconds.push_back(replied
                                   ? std::chrono::duration<double, std::milli>(Clock::now() - start).count()
                                   : std::chrono::duration<double, std::milli>(kReplyLimit).count());
    }
    // Still stalled at the end, as they should be: the door closes them only past the receive time.
    int held = 0;
    for (int fd : crowd) {
        if (fd < 0) continue;
        pollfd wait{fd, POLLIN, 0};
        held += ::poll(&wait, 1, 0) == 0 ? 1 : 0;
        ::close(fd);
    }
    if (held < kStalled)
        std::fprintf(stderr, "bench: %d of the %d stalled uploads were still held at the end\n", held,
                     kStalled);
    std::sort(milliseconds.begin(), milliseconds.end());
    const std::size_t p99 = std::min(milliseconds.size() - 1, milliseconds.size() * 99 / 100);
    PrintFigure("server_stalled_p99_ms", milliseconds[p99]);
    return true;
}

}  // namespace driver
