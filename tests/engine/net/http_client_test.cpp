/*
 * Drives HttpClient through real sockets on the loopback interface, many of the tests against a
 * small server that answers on its own threads. A request goes out with Send, its reply is handed
 * over when Poll runs on the test's thread, and InFlight tells how many are still owed. The
 * handlers write into locals by reference, so those locals must outlast the polling or the client.
 * The tests make the server before the client, so that the client is destroyed first.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/app/app.h"
#include "engine/app/clock.h"
#include "engine/net/http_address.h"
#include "engine/net/http_client.h"
#include "support/scratch_folder.h"

using namespace std::chrono_literals;
using engine::HttpClient;
using engine::HttpError;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// A real HTTP server on loopback, one per test, answering on its own threads.
class LoopbackServer {
public:
    // The routes are set and the port is bound before the thread starts, so port_ is final by the
    // time anyone reads it. The wait at the end makes sure the destructor's stop meets a running
    // server.
    LoopbackServer() {
        // Reflects request headers into reply headers, which lets a test see what really arrived.
        // X-Order joins two of them, so "1" and "2" come back as "1,2".
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Token", req.get_header_value("Authorization"));
            res.set_header("X-Order", req.get_header_value("First") + "," + req.get_header_value("Second"));
            res.set_content(req.body, "text/plain");
        });
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hi", "text/plain");
        });
        server_.Post("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nothing here", "text/plain");
        });
        server_.Post("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            int now = ++concurrent_;
            // Raises peak_ to now unless another thread has already gone higher. A failed exchange
            // reloads seen: with now at 2 and peak_ moved from 1 to 3 meanwhile, seen becomes 3
            // and the loop ends without lowering the peak.
            for (int seen = peak_; now > seen && !peak_.compare_exchange_weak(seen, now);) {
            }
            // The delay is read from the query string, as in /slow?ms=80, although the route is a
            // POST. std::stoi throws if ms is absent.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.get_param_value("ms"))));
            --concurrent_;
            res.set_content(req.get_param_value("ms"), "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        // The same size as /big, but a chunked reply declares no length in advance, so a size
        // limit has to be applied while the body comes in. The provider is called again with the
        // offset reached so far: 16 chunks of 4096 bytes bring it to 65536, where it ends the
        // body.
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 64 * 1024) {
                    sink.done();
                    return true;
                }
                std::string chunk(4096, 'y');
                sink.write(chunk.data(), chunk.size());
                return true;
            });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    // Stopping makes listen_after_bind return, without which the join would wait forever. The join
    // comes before the members are destroyed, as the handlers use the counters.
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }

    std::string Url(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", port_, path); }
    int Port() const { return port_; }
    int PeakConcurrency() const { return peak_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Atomic because handlers run at the same time on the server's threads. The peak covers the
    // whole life of the server and is not reset between requests.
    std::atomic<int> concurrent_{0}, peak_{0};
};

// Leaves the method at the request's default, which has to be POST for the server's /echo,
// /missing and /slow routes to match.
HttpRequest Post(std::string url, std::string body = {}) {
    HttpRequest request;
    request.url = std::move(url);
    request.body = std::move(body);
    return request;
}

HttpRequest Get(std::string url) {
    HttpRequest request = Post(std::move(url));
    request.method = HttpMethod::Get;
    return request;
}

// Polls like the frame loop does until every reply has arrived; fails the test after a limit.
void PollUntilIdle(HttpClient& client, std::chrono::milliseconds limit = 5s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (client.InFlight() > 0) {
        // A failed ASSERT returns from this function alone, and gtest allows it only in a function
        // returning void.
        ASSERT_LT(std::chrono::steady_clock::now(), end) << "replies did not arrive";
        client.Poll();
        std::this_thread::sleep_for(2ms);
    }
}

// Waits until the client owes no reply at all, so other requests pending on the same client are
// delivered here too.
HttpResponse SendOne(HttpClient& client, HttpRequest request) {
    HttpResponse reply;
    client.Send(std::move(request), [&](HttpResponse r) { reply = std::move(r); });
    PollUntilIdle(client);
    return reply;
}

}  // namespace

TEST(HttpClient, PostsHeadersAndBodyAndReadsTheReply) {
    LoopbackServer server;
    HttpClient client;
    HttpRequest request = Post(server.Url("/echo"), R"({"deviceUniqId":"abc"})");
    request.headers = {{"First", "1"}, {"Second", "2"}, {"Authorization", "Bearer t0k3n"}};
    HttpResponse reply = SendOne(client, request);
    ASSERT_TRUE(reply.Succeeded()) << reply.errorMessage;
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"deviceUniqId":"abc"})");
    // Names are looked up without regard to case, and an absent header reads as an empty string.
    EXPECT_EQ(reply.Header("x-token"), "Bearer t0k3n");
    EXPECT_EQ(reply.Header("X-ORDER"), "1,2");
    EXPECT_EQ(reply.Header("absent"), "");

    HttpResponse hello = SendOne(client, Get(server.Url("/hello")));
    EXPECT_EQ(hello.body, "hi");
}

TEST(HttpClient, AnErrorStatusIsAReplyNotATransportError) {
    LoopbackServer server;
    HttpClient client;
    HttpResponse reply = SendOne(client, Post(server.Url("/missing")));
    // Replied tells that the server answered at all, Succeeded that the answer was a good one. A
    // 404 is the first without the second, and keeps its body.
    EXPECT_TRUE(reply.Replied());
    EXPECT_FALSE(reply.Succeeded());
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.body, "nothing here");
}

TEST(HttpClient, HandlersRunFromPollNeverFromSend) {
    HttpClient client;
    bool called = false;
    // The client refuses this address by itself, so no network is needed and one Poll is enough.
    // Even a failure known that early has to wait for Poll.
    client.Send(Post("http://example.com/v1/account"), [&](HttpResponse) { called = true; });
    EXPECT_FALSE(called);
    client.Poll();
    EXPECT_TRUE(called);
}

TEST(HttpClient, RefusesPlainHttpBeyondLoopbackAndOddAddresses) {
    struct Case {
        const char* url;
        HttpError error;
    };
    // Includes near misses: a host name that merely begins with a loopback address, an IPv6
    // address one above loopback, and a private network address, which is still another machine.
    const Case cases[] = {
        {"http://example.com/v1/account/createAccountOrLogin", HttpError::RefusedPlainHttp},
        {"http://10.1.2.3:8080/", HttpError::RefusedPlainHttp},
        {"http://127.0.0.1.example.com/", HttpError::RefusedPlainHttp},
        {"http://[::2]/", HttpError::RefusedPlainHttp},
        {"ftp://127.0.0.1/file", HttpError::InvalidAddress},
        {"file:///etc/passwd", HttpError::InvalidAddress},
        {"not an address", HttpError::InvalidAddress},
    };
    HttpClient client;
    for (const Case& c : cases) {
        HttpResponse reply = SendOne(client, Post(c.url));
        EXPECT_EQ(reply.error, c.error) << c.url;
        // Status 0 keeps a refusal apart from any answer a server could give.
        EXPECT_EQ(reply.status, 0) << c.url;
        EXPECT_FALSE(reply.errorMessage.empty()) << c.url;
    }
}

TEST(HttpAddress, OnlyTheMachinesOwnNamesAndAddressesAreLoopback) {
    // The whole 127 block counts, not just its first address, and so do the bracketed and the
    // IPv4-mapped IPv6 forms.
    for (const char* host :
         {"localhost", "LocalHost", "127.0.0.1", "127.45.6.7", "[::1]", "::ffff:127.0.0.1"})
        EXPECT_TRUE(engine::IsLoopbackHost(host)) << host;
    for (const char* host : {"", "128.0.0.1", "10.0.0.1", "[::2]", "localhost.example.com", "0.0.0.0"})
        EXPECT_FALSE(engine::IsLoopbackHost(host)) << host;
    EXPECT_TRUE(engine::CheckHttpAddress("https://example.com/v1").Allowed());
    EXPECT_TRUE(engine::CheckHttpAddress("http://[::1]:8080/v1").Allowed());
}

TEST(HttpClient, HeaderWithALineBreakIsRefusedUnsent) {
    LoopbackServer server;
    HttpClient client;
    HttpRequest request = Post(server.Url("/echo"));
    // Written out as it stands, this value would end its own line and add X-Admin as a second
    // header.
    request.headers = {{"Authorization", "Bearer x\r\nX-Admin: 1"}};
    EXPECT_EQ(SendOne(client, request).error, HttpError::InvalidHeader);
}

TEST(HttpClient, TlsIsVerifiedAndNeverFallsBackToPlain) {
    LoopbackServer server;
    HttpClient client;
    // The port speaks plain HTTP and would answer /echo if asked plainly, so a client that fell
    // back would get a reply here instead of a TLS failure.
    HttpResponse reply = SendOne(client, Post(fmt::format("https://127.0.0.1:{}/echo", server.Port())));
    EXPECT_EQ(reply.error, HttpError::TlsFailure) << reply.errorMessage;
}

TEST(HttpClient, ACertificateNobodyVouchesForIsRefused) {
    // A working TLS server whose certificate is self-signed: the handshake would go through if
    // the client did not check who signed it.
    const cb::testing::ScratchFolder folder("tls");
    auto cert = (folder / "cert.pem").string(), key = (folder / "key.pem").string();
    std::string command = fmt::format(
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -addext "
        "subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout {} -out {} >/dev/null 2>&1",
        key, cert);
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "no openssl command to make a certificate";
    httplib::SSLServer tls(cert.c_str(), key.c_str());
    ASSERT_TRUE(tls.is_valid());
    tls.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("secret", "text/plain");
    });
    int port = tls.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { tls.listen_after_bind(); });

    HttpClient client;
    HttpResponse reply = SendOne(client, Post(fmt::format("https://127.0.0.1:{}/echo", port)));
    EXPECT_EQ(reply.error, HttpError::TlsFailure) << reply.errorMessage;
    // The server answers with a body, so anything here would mean that the exchange went on
    // despite the certificate.
    EXPECT_TRUE(reply.body.empty());
    tls.stop();
    thread.join();
}

TEST(HttpClient, RequestTimeOutEndsASlowReplyWithoutBlockingAFrame) {
    LoopbackServer server;
    HttpClient client;
    HttpRequest request = Post(server.Url("/slow?ms=700"));
    // Well below the 700 ms the handler sleeps, so the reply cannot come first.
    request.requestTimeout = 200ms;
    HttpResponse reply;
    client.Send(request, [&](HttpResponse r) { reply = std::move(r); });
    auto started = std::chrono::steady_clock::now();
    auto longestPoll = std::chrono::steady_clock::duration::zero();
    // Polls by hand instead of through PollUntilIdle to time each Poll. The 3 s limit ends the
    // loop if the time-out does not work.
    while (client.InFlight() > 0 && std::chrono::steady_clock::now() - started < 3s) {
        auto before = std::chrono::steady_clock::now();
        client.Poll();
        longestPoll = std::max(longestPoll, std::chrono::steady_clock::now() - before);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(reply.error, HttpError::Timeout) << reply.errorMessage;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1000ms);
    // A Poll that waited for the transfer itself would take about the 200 ms of the time-out.
    EXPECT_LT(longestPoll, 50ms);
}

// A TCP socket bound to a free loopback port, closed with the test.
struct LoopbackSocket {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};

    // Binding to port 0 lets the system choose a free port, and getsockname writes the chosen one
    // back into address, where Url finds it. The socket does not listen until a test asks for it.
    LoopbackSocket() {
        socklen_t length = sizeof address;
        bind(fd, Address(), length);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    }
    ~LoopbackSocket() { Close(); }
    void Close() {
        if (fd >= 0) close(fd);
        // Forgetting the descriptor makes a second Close do nothing, so the destructor cannot
        // close a number the system has since given to something else. The address is kept, and
        // Url still works.
        fd = -1;
    }
    const sockaddr* Address() const { return reinterpret_cast<const sockaddr*>(&address); }
    std::string Url() const { return fmt::format("http://127.0.0.1:{}/", ntohs(address.sin_port)); }
};

TEST(HttpClient, ConnectTimeOutWhenNobodyAccepts) {
    // A listening socket whose accept queue is full drops further connection attempts, so they hang.
    LoopbackSocket listener;
    ASSERT_EQ(listen(listener.fd, 0), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, since the connects that no longer fit in the queue would otherwise hang
        // the test itself.
        fillers.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        connect(fillers.back(), listener.Address(), sizeof listener.address);
    }
    std::this_thread::sleep_for(50ms);

    HttpClient client;
    HttpRequest request = Post(listener.Url());
    request.connectTimeout = 300ms;
    HttpResponse reply = SendOne(client, request);
    EXPECT_EQ(reply.error, HttpError::ConnectTimeout) << reply.errorMessage;
    // Kept open until the reply is in, so that the queue stays full during the attempt.
    for (int fd : fillers) close(fd);
}

TEST(HttpClient, APortNobodyListensOnAnswersCouldNotConnect) {
    LoopbackSocket probe;
    probe.Close();  // the port is now free, and nothing listens on it
    HttpClient client;
    HttpResponse reply = SendOne(client, Post(probe.Url()));
    EXPECT_EQ(reply.error, HttpError::CouldNotConnect) << reply.errorMessage;
}

TEST(HttpClient, RepliesAboveTheLimitAreRefused) {
    LoopbackServer server;
    HttpClient client;
    for (const char* path : {"/big", "/big-chunked"}) {
        HttpRequest request = Get(server.Url(path));
        request.maxResponseBytes = 1000;
        HttpResponse reply = SendOne(client, request);
        EXPECT_EQ(reply.error, HttpError::TooLarge) << path;
        EXPECT_TRUE(reply.body.empty()) << path;
        // Exactly the size of the body: the limit itself is still allowed.
        request.maxResponseBytes = 64 * 1024;
        EXPECT_EQ(SendOne(client, request).body.size(), 64u * 1024) << path;
    }
}

TEST(HttpClient, WaitingForRepliesDeliversAllInOneFrameInSendingOrder) {
    LoopbackServer server;
    HttpClient client;
    // A static switch that reaches beyond this client, so it is put back right after the one Poll
    // that needs it.
    HttpClient::SetWaitForReplies(true);
    std::vector<std::string> order;
    // In order of completion these would arrive as 10, 60, 120, so the expected order can only
    // come from the order of sending.
    for (int ms : {120, 10, 60})
        client.Send(Post(server.Url(fmt::format("/slow?ms={}", ms))),
                    [&](HttpResponse r) { order.push_back(r.body); });
    client.Poll();
    HttpClient::SetWaitForReplies(false);
    EXPECT_EQ(order, (std::vector<std::string>{"120", "10", "60"}));
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST(HttpClient, ConnectionsAreBounded) {
    LoopbackServer server;
    HttpClient client;
    client.SetMaxConnections(2);
    int answered = 0;
    for (int i = 0; i < 6; ++i)
        client.Send(Post(server.Url("/slow?ms=80")), [&](HttpResponse r) { answered += r.Succeeded(); });
    PollUntilIdle(client);
    EXPECT_EQ(answered, 6);
    // Measured by the server, as the number of /slow handlers that overlapped. Six requests over
    // two connections take at least three rounds of 80 ms.
    EXPECT_LE(server.PeakConcurrency(), 2);
}

TEST(HttpClient, CancelledAndAbandonedRequestsNeverCallBack) {
    LoopbackServer server;
    bool called = false;
    {
        HttpClient client;
        HttpClient::RequestId id =
            client.Send(Post(server.Url("/slow?ms=50")), [&](HttpResponse) { called = true; });
        client.Send(Post(server.Url("/slow?ms=300")), [&](HttpResponse) { called = true; });
        client.Poll();
        client.Cancel(id);
        // An id that belongs to no request is ignored. The count of 1 below shows that the real
        // cancellation took effect at once, and the request left over is abandoned when the block
        // destroys the client.
        client.Cancel(9999);
        EXPECT_EQ(client.InFlight(), 1u);
    }
    EXPECT_FALSE(called);
}

TEST(HttpClient, AHandlerMaySendTheNextRequest) {
    LoopbackServer server;
    HttpClient client;
    std::string second;
    // The inner Send runs inside Poll. The new request has to count as in flight before the outer
    // handler's Poll returns, or PollUntilIdle would stop with second still empty.
    client.Send(Post(server.Url("/echo"), "one"), [&](HttpResponse first) {
        client.Send(Post(server.Url("/echo"), first.body + " two"), [&](HttpResponse r) { second = r.body; });
    });
    PollUntilIdle(client);
    EXPECT_EQ(second, "one two");
}

TEST(HttpClient, RepliesArriveThroughTheFramesNetworkPhase) {
    LoopbackServer server;
    engine::SteppedClock clock(1.0 / 60.0);
    engine::App app({.clock = &clock});
    HttpClient client;
    engine::Task<HttpResponse> reply = client.SendAsync(Post(server.Url("/echo"), "through a frame"));
    // Nothing here calls the client's Poll: App::Frame has to do it. The limit of 500 frames, each
    // followed by a 2 ms sleep, gives the reply at least a second.
    for (int frame = 0; frame < 500 && !reply.IsDone(); ++frame) {
        app.Frame();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(reply.Succeeded());
    EXPECT_EQ(reply.Result().body, "through a frame");
}

TEST(HttpClient, ATaskForARequestIsCancelledWhenTheClientGoes) {
    LoopbackServer server;
    // Declared outside the block so that it outlives the client and its final status can be read.
    engine::Task<HttpResponse> reply;
    {
        HttpClient client;
        reply = client.SendAsync(Post(server.Url("/slow?ms=200")));
        client.Poll();
    }
    EXPECT_EQ(reply.Status(), engine::TaskStatus::Canceled);
}
