// The game server for one machine: a real HTTP server on loopback over SQLite, speaking the
// client's wire format. The game starts one inside its own process; `./play --serve` runs one
// alone. Every reply is HTTP 200 with an envelope, except 401 for a bad bearer token and the
// faults a test arms (local_faults.h); a request that does not arrive whole gets none at all
// (server_door.h).
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "localserver/local_faults.h"
#include "localserver/server_door.h"

namespace cb::local {

class LocalDatabase;

struct LocalServerOptions {
    std::string databaseFile = ":memory:";
    int port = 0;  // 0 picks a free one
    std::string encryptKey;
    // Allows the sign-in by gamer id and the development controls.
    bool developmentSwitch = false;
    // The country of new accounts; empty takes it from the system's language.
    std::string country;
    // Nonzero in a seeded run: new accounts' gamer ids (and so their first names) come from this
    // seed, so one seed gives one player. Zero draws them from the system's random source.
    uint64_t idSeed = 0;
    // What the door allows a request before a worker takes it (server_door.h).
    DoorLimits door;
};

// What the server answers one request: the status, and the envelope's text when it is 200.
struct LocalReply {
    int status = 200;
    std::string text;
};

class LocalServer {
public:
    static constexpr std::size_t kMaxBodyBytes = DoorLimits::kDefaultMaxBodyBytes;

    explicit LocalServer(LocalServerOptions options);
    ~LocalServer();  // stops and waits for the door's threads
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // False with a sentence in `error` when the port cannot be bound.
    bool Start(std::string* error);
    void Stop();
    bool IsRunning() const;
    int Port() const { return port_; }
    // The base address the client uses: "http://127.0.0.1:<port>/v1".
    std::string BaseUrl() const;

    // One POST as a worker answers it: the full path ("/v1/..."), the Authorization
    // header and the raw body. Works without Start, which is how the request fuzzer drives it.
    LocalReply Answer(std::string_view fullPath, std::string_view authorization, const std::string& body);

    LocalDatabase& Database() { return *db_; }
    // Requests answered so far (with any status): lets a test see that a call went out once.
    int RequestCount() const { return requests_; }
    // Requests to one path below "/v1" so far (with any status or fault): lets a script see that
    // the game sent none there.
    int RequestCount(std::string_view path) const;

    struct Impl;

private:
    // `failed`: the server does nothing and answers with its own error (an armed Fail).
    LocalReply Answer(std::string_view fullPath, std::string_view authorization, const std::string& body,
                      bool tooLarge, bool failed = false);
    DoorReply Route(const DoorRequest& request);
    // The fault a test armed for this request (tools/faults), counted off.
    std::optional<Fault> ArmedFault(std::string_view fullPath);

    LocalServerOptions options_;
    std::unique_ptr<LocalDatabase> db_;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    std::atomic<int> requests_{0};
};

}  // namespace cb::local
