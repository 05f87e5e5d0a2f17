// The local server under a crowd of stalled uploads: 300 connections each send a save's head and
// the start of its body, then nothing, from three loopback addresses (so that every one of them is
// held, within the caps per address); beside them a player's ordinary requests, each on a
// connection of its own, are timed from connecting to the reply's last byte: their 99th percentile.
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

#include "driver/bench/bench.h"
#include "driver/bench/bench_http.h"
#include "engine/records/json.h"
#include "localserver/local_server.h"

namespace driver {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStalled = 300;
constexpr const char* kCrowdAddresses[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
constexpr std::size_t kStalledBodyBytes = 4096;
constexpr int kOrdinaryRequests = 400;
constexpr auto kReplyLimit = std::chrono::seconds(20);

}  // namespace

bool MeasureServer() {
    cb::local::LocalServer server(cb::local::LocalServerOptions{.encryptKey = kBenchServerKey});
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
    const std::string token =
        signedIn ? Deciphered(*signedIn)["data"]["userData"]["access_token"].AsString() : std::string();
    if (token.empty()) {
        std::fprintf(stderr, "bench: the server's player could not sign in\n");
        return false;
    }

    std::vector<int> crowd;
    const std::string stalledStart =
        PostHead("/gameData/save", kStalledBodyBytes, token) + R"({"key":"player",)";
    for (int i = 0; i < kStalled; ++i) {
        const int fd = ConnectFrom(port, kCrowdAddresses[i % std::size(kCrowdAddresses)]);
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
