// The local server's door: it takes connections on loopback, receives each request's head and body
// itself, and hands a request to a worker only once it has come whole. A crowd of clients that
// connect and stall therefore holds no worker: it waits at the door, which gives each request a
// bounded time to arrive, caps the connections it holds per address and in all, and makes room for
// a newcomer by closing the connection that has been silent longest. A request that did not arrive
// whole (cut short, too slow, broken) is closed without a reply, and nothing acts on it.
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "localserver/http_head.h"

namespace cb::local {

struct DoorLimits {
    static constexpr std::size_t kDefaultMaxBodyBytes = 1 << 20;

    // From the moment a connection may send a request (it was accepted, or its last reply went
    // out) until the request's head has come, and until its body has.
    std::chrono::milliseconds headTime{5000};
    std::chrono::milliseconds requestTime{10000};
    // To send a reply out.
    std::chrono::milliseconds replyTime{10000};
    // Connections held at once from one address, and from all.
    int perAddress = 256;
    int inAll = 512;
    // A held connection silent this long may be closed to let a newcomer past a cap.
    std::chrono::milliseconds silentBeforeDrop{100};
    std::size_t maxHeadBytes = 16 * 1024;
    // A longer body is read to its end and dropped; the request is answered as too large.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    // Threads that answer whole requests; 0 for one fewer than the processors, at least 8.
    int workers = 0;
};

struct DoorRequest {
    HttpHead head;
    std::string body;
    bool bodyTooLarge = false;
};

struct DoorReply {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // A fault: the length is announced, half the body sent, and the connection closed.
    bool cutHalfway = false;
};

class ServerDoor {
public:
    using Handler = std::function<DoorReply(const DoorRequest&)>;

    ServerDoor(DoorLimits limits, Handler handler);
    ~ServerDoor();  // stops
    ServerDoor(const ServerDoor&) = delete;
    ServerDoor& operator=(const ServerDoor&) = delete;

    // Listens on 127.0.0.1 at `port` (0 picks a free one) and starts the door's threads; false
    // with a sentence in `error` when the port cannot be bound.
    bool Start(int port, std::string* error);
    void Stop();
    bool IsRunning() const;
    int Port() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace cb::local
