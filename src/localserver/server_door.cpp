#include "localserver/server_door.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "engine/log/fatal_signal.h"
#include "engine/log/log.h"

namespace cb::local {
namespace {

using Clock = std::chrono::steady_clock;

// The kernel's queue of connections not yet accepted: players who connect at the same moment
// beyond it would lose their requests.
constexpr int kListenBacklog = 1024;
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr int kMaxEvents = 256;
// How often held connections are checked against their times.
constexpr int kSweepMs = 20;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

std::string_view ReasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The bytes of a reply: its head, and its body or, for a cut, the first half of it.
std::string ReplyBytes(const DoorReply& reply, bool keepAlive) {
    std::string bytes =
        "HTTP/1.1 " + std::to_string(reply.status) + " " + std::string(ReasonOf(reply.status)) + "\r\n";
    if (!reply.contentType.empty()) bytes += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& [name, value] : reply.headers)
        if (!HasLineBreak(name) && !HasLineBreak(value)) bytes += name + ": " + value + "\r\n";
    const std::size_t announced = reply.body.size() + (reply.cutHalfway ? 1 : 0);
    bytes += "Content-Length: " + std::to_string(announced) + "\r\n";
    bytes += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    bytes.append(reply.body, 0, reply.cutHalfway ? reply.body.size() / 2 : reply.body.size());
    return bytes;
}

enum class Phase {
    Waiting,    // for a request's head
    Receiving,  // its body
    Answering,  // a worker has it
    Sending,    // its reply
};

struct Connection {
    int fd = -1;
    uint32_t address = 0;
    uint64_t id = 0;
    Phase phase = Phase::Waiting;
    std::string received;
    HttpHead head;
    std::size_t bodyLeft = 0;  // of a body too large, still to be dropped
    bool tooLarge = false;
    Clock::time_point readySince;  // may send a request from then on
    Clock::time_point lastHeard;   // its last byte, or readySince
    std::string sending;
    std::size_t sent = 0;
    Clock::time_point sendingSince;
    bool closeAfterSending = false;
    uint32_t watching = 0;    // the events the door waits for on it; none while a worker has it
    bool clientDone = false;  // the client has sent all it will: answer what came whole, then close
};

struct Job {
    int fd;
    uint64_t id;
    DoorRequest request;
};

struct Done {
    int fd;
    uint64_t id;
    DoorReply reply;
};

}  // namespace

struct ServerDoor::State {
    DoorLimits limits;
    Handler handler;
    int listening = -1;
    int wake = -1;
    int epoll = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<bool> running{false};
    std::thread door;
    std::vector<std::thread> workers;

    // The door thread's own.
    std::map<int, Connection> connections;
    std::map<uint32_t, int> perAddress;
    uint64_t nextId = 1;

    std::mutex mutex;  // guards the two queues
    std::condition_variable jobReady;
    std::deque<Job> jobs;
    std::deque<Done> done;

    void RunDoor();
    void RunWorker();
    void Accept();
    bool MakeRoom(uint32_t address, bool ofThatAddressOnly);
    void Close(int fd);
    void Watch(Connection& connection, uint32_t events);
    void Read(Connection& connection);
    bool TakeHead(Connection& connection);
    void Advance(Connection& connection);
    void Send(Connection& connection);
    void TakeReplies();
    void Sweep();
};

ServerDoor::ServerDoor(DoorLimits limits, Handler handler) : state_(std::make_unique<State>()) {
    state_->limits = limits;
    state_->handler = std::move(handler);
    if (state_->limits.workers <= 0) {
        const unsigned processors = std::thread::hardware_concurrency();
        state_->limits.workers = static_cast<int>(std::max(8u, processors > 0 ? processors - 1 : 0u));
    }
}

ServerDoor::~ServerDoor() { Stop(); }

bool ServerDoor::Start(int port, std::string* error) {
    State& s = *state_;
    auto fail = [&] {
        if (error) *error = "The local server could not listen on port " + std::to_string(port) + ".";
        for (int* fd : {&s.listening, &s.wake, &s.epoll})
            if (*fd >= 0) ::close(std::exchange(*fd, -1));
        return false;
    };
    s.listening = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s.listening < 0) return fail();
    const int on = 1;
    // A restarted server takes its port back at once, though the last one's connections linger.
    ::setsockopt(s.listening, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(s.listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return fail();
    if (::listen(s.listening, kListenBacklog) != 0) return fail();
    socklen_t length = sizeof address;
    ::getsockname(s.listening, reinterpret_cast<sockaddr*>(&address), &length);
    s.port = ntohs(address.sin_port);
    s.wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    s.epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (s.wake < 0 || s.epoll < 0) return fail();
    for (int fd : {s.listening, s.wake}) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        ::epoll_ctl(s.epoll, EPOLL_CTL_ADD, fd, &event);
    }
    s.stopping = false;
    s.running = true;
    for (int i = 0; i < s.limits.workers; ++i) s.workers.emplace_back([&s] { s.RunWorker(); });
    s.door = std::thread([&s] { s.RunDoor(); });
    return true;
}

void ServerDoor::Stop() {
    State& s = *state_;
    if (!s.door.joinable()) return;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    s.jobReady.notify_all();
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(s.wake, &one, sizeof one);
    s.door.join();
    for (std::thread& worker : s.workers) worker.join();
    s.workers.clear();
    for (auto& [fd, connection] : s.connections) ::close(fd);
    s.connections.clear();
    s.perAddress.clear();
    s.jobs.clear();
    s.done.clear();
    for (int* fd : {&s.listening, &s.wake, &s.epoll}) ::close(std::exchange(*fd, -1));
    s.running = false;
}

bool ServerDoor::IsRunning() const { return state_->running; }

int ServerDoor::Port() const { return state_->port; }

void ServerDoor::State::RunDoor() {
    engine::FatalSignalReport::CoverThisThread();
    epoll_event events[kMaxEvents];
    Clock::time_point lastSweep = Clock::now();
    while (!stopping) {
        const int count = ::epoll_wait(epoll, events, kMaxEvents, kSweepMs);
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listening) {
                Accept();
            } else if (fd == wake) {
                uint64_t ignored;
                [[maybe_unused]] ssize_t read = ::read(wake, &ignored, sizeof ignored);
                TakeReplies();
            } else if (auto found = connections.find(fd); found != connections.end()) {
                Connection& connection = found->second;
                if (connection.phase == Phase::Sending)
                    Send(connection);
                else if (connection.phase != Phase::Answering)
                    Read(connection);
            }
        }
        if (Clock::now() - lastSweep >= std::chrono::milliseconds(kSweepMs)) {
            Sweep();
            lastSweep = Clock::now();
        }
    }
}

void ServerDoor::State::RunWorker() {
    engine::FatalSignalReport::CoverThisThread();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            jobReady.wait(lock, [&] { return stopping || !jobs.empty(); });
            if (stopping) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        DoorReply reply;
        try {
            reply = handler(job.request);
        } catch (const std::exception& failure) {
            engine::Log::Error("local server {}: {}", job.request.head.path, failure.what());
            reply = DoorReply{.status = 500};
        }
        {
            std::lock_guard lock(mutex);
            done.push_back(Done{job.fd, job.id, std::move(reply)});
        }
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(wake, &one, sizeof one);
    }
}

void ServerDoor::State::Accept() {
    for (;;) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int fd =
            ::accept4(listening, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        const uint32_t address = ntohl(peer.sin_addr.s_addr);
        const auto held = perAddress.find(address);
        const bool admitted =
            (held == perAddress.end() || held->second < limits.perAddress || MakeRoom(address, true)) &&
            (static_cast<int>(connections.size()) < limits.inAll || MakeRoom(address, false));
        if (!admitted) {
            ::close(fd);
            continue;
        }
        const int on = 1;
        // A reply goes out whole at once, not held back until the client acknowledges its head.
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        Connection& connection = connections[fd];
        connection.fd = fd;
        connection.address = address;
        connection.id = nextId++;
        connection.readySince = connection.lastHeard = Clock::now();
        ++perAddress[address];
        Watch(connection, EPOLLIN);
        Read(connection);
    }
}

// Closes the held connection (of `address`, or of any) that is still to send its request and has
// been silent longest, if one has been silent long enough; false when none may go.
bool ServerDoor::State::MakeRoom(uint32_t address, bool ofThatAddressOnly) {
    const Clock::time_point silentSince = Clock::now() - limits.silentBeforeDrop;
    const Connection* stalest = nullptr;
    for (const auto& [fd, connection] : connections) {
        if (connection.phase != Phase::Waiting && connection.phase != Phase::Receiving) continue;
        if (ofThatAddressOnly && connection.address != address) continue;
        if (connection.lastHeard > silentSince) continue;
        if (!stalest || connection.lastHeard < stalest->lastHeard) stalest = &connection;
    }
    if (!stalest) return false;
    Close(stalest->fd);
    return true;
}

void ServerDoor::State::Close(int fd) {
    auto found = connections.find(fd);
    if (found == connections.end()) return;
    if (--perAddress[found->second.address] == 0) perAddress.erase(found->second.address);
    connections.erase(found);
    ::close(fd);  // also takes it off the epoll set
}

// Off the set while a worker has it: a client that hangs up meanwhile is found when the reply
// cannot go out.
void ServerDoor::State::Watch(Connection& connection, uint32_t events) {
    if (events == connection.watching) return;
    epoll_event event{};
    event.events = events;
    event.data.fd = connection.fd;
    const int operation = events == 0                ? EPOLL_CTL_DEL
                          : connection.watching == 0 ? EPOLL_CTL_ADD
                                                     : EPOLL_CTL_MOD;
    ::epoll_ctl(epoll, operation, connection.fd, &event);
    connection.watching = events;
}

void ServerDoor::State::Read(Connection& connection) {
    char buffer[kReadChunk];
    for (;;) {
        const ssize_t got = ::recv(connection.fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (got < 0) return Close(connection.fd);
        if (got == 0) {
            connection.clientDone = true;
            break;
        }
        connection.lastHeard = Clock::now();
        std::size_t kept = static_cast<std::size_t>(got);
        const char* from = buffer;
        if (connection.bodyLeft > 0) {
            const std::size_t dropped = std::min(connection.bodyLeft, kept);
            connection.bodyLeft -= dropped;
            from += dropped;
            kept -= dropped;
        }
        connection.received.append(from, kept);
        if (connection.received.size() > limits.maxHeadBytes + limits.maxBodyBytes) break;
    }
    Advance(connection);
}

// Takes the head off the bytes received, once it is whole; false while it is not, and when the
// connection was closed for a broken one.
bool ServerDoor::State::TakeHead(Connection& connection) {
    ReadHead read = ParseHttpHead(connection.received, limits.maxHeadBytes);
    if (read.state == HeadState::Broken) Close(connection.fd);
    if (read.state != HeadState::Whole) return false;
    connection.received.erase(0, read.headBytes);
    connection.head = std::move(read.head);
    connection.tooLarge = connection.head.contentLength > limits.maxBodyBytes;
    if (connection.tooLarge) {
        const std::size_t dropped = std::min(connection.received.size(), connection.head.contentLength);
        connection.received.erase(0, dropped);
        connection.bodyLeft = connection.head.contentLength - dropped;
    }
    connection.phase = Phase::Receiving;
    const bool bodyToCome = connection.tooLarge ? connection.bodyLeft > 0
                                                : connection.received.size() < connection.head.contentLength;
    if (connection.head.expectsContinue && bodyToCome)
        ::send(connection.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
    return true;
}

// Takes the request as far as the bytes received allow: its head, then its body, then a worker.
void ServerDoor::State::Advance(Connection& connection) {
    const int fd = connection.fd;
    const bool clientDone = connection.clientDone;
    // (A head that breaks closes the connection: nothing of it is read after.)
    const bool headWhole = connection.phase == Phase::Receiving || TakeHead(connection);
    const std::size_t bodyBytes = headWhole && !connection.tooLarge ? connection.head.contentLength : 0;
    if (!headWhole || connection.bodyLeft > 0 || connection.received.size() < bodyBytes) {
        // A client that stopped before its request was whole, or between two, has nothing to answer.
        if (clientDone) Close(fd);
        return;
    }
    Job job{connection.fd, connection.id, DoorRequest{std::move(connection.head), {}, connection.tooLarge}};
    job.request.body = connection.received.substr(0, bodyBytes);
    connection.received.erase(0, bodyBytes);
    connection.closeAfterSending = !job.request.head.keepAlive || connection.clientDone;
    connection.phase = Phase::Answering;
    // A request sent after this one waits in the kernel until the reply has gone out.
    Watch(connection, 0);
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    jobReady.notify_one();
}

void ServerDoor::State::TakeReplies() {
    std::deque<Done> replies;
    {
        std::lock_guard lock(mutex);
        replies.swap(done);
    }
    for (Done& reply : replies) {
        auto found = connections.find(reply.fd);
        if (found == connections.end() || found->second.id != reply.id) continue;
        Connection& connection = found->second;
        if (reply.reply.cutHalfway) connection.closeAfterSending = true;
        connection.sending = ReplyBytes(reply.reply, !connection.closeAfterSending);
        connection.sent = 0;
        connection.sendingSince = Clock::now();
        connection.phase = Phase::Sending;
        Send(connection);
    }
}

void ServerDoor::State::Send(Connection& connection) {
    while (connection.sent < connection.sending.size()) {
        const ssize_t put = ::send(connection.fd, connection.sending.data() + connection.sent,
                                   connection.sending.size() - connection.sent, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Watch(connection, EPOLLOUT);
        if (put <= 0) return Close(connection.fd);
        connection.sent += static_cast<std::size_t>(put);
    }
    if (connection.closeAfterSending) return Close(connection.fd);
    connection.sending.clear();
    connection.phase = Phase::Waiting;
    connection.readySince = connection.lastHeard = Clock::now();
    connection.tooLarge = false;
    Watch(connection, EPOLLIN);
    // The next request may have come along with this one.
    Advance(connection);
}

// Closes the connections whose request or reply has taken longer than allowed.
void ServerDoor::State::Sweep() {
    const Clock::time_point now = Clock::now();
    std::vector<int> late;
    for (const auto& [fd, connection] : connections) {
        switch (connection.phase) {
            case Phase::Waiting:
                if (now - connection.readySince > limits.headTime) late.push_back(fd);
                break;
            case Phase::Receiving:
                if (now - connection.readySince > limits.requestTime) late.push_back(fd);
                break;
            case Phase::Sending:
                if (now - connection.sendingSince > limits.replyTime) late.push_back(fd);
                break;
            case Phase::Answering:
                break;
        }
    }
    for (int fd : late) Close(fd);
}

}  // namespace cb::local
