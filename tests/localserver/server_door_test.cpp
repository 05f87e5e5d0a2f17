// The local server's door: what comes in before an endpoint sees it, and in which form a reply
// goes out.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/data/sv_crypt.h"
#include "engine/records/json.h"
#include "localserver/http_head.h"
#include "localserver/local_endpoints.h"
#include "localserver/local_server.h"

namespace cb::local {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kKey = "T3stKey-16chars!";

// A connection written byte by byte, as a client that stalls or stops halfway would.
class RawConnection {
public:
    RawConnection(int port, const char* from = "127.0.0.1") : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in local{.sin_family = AF_INET};
        ::inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
        ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }
    ~RawConnection() { ::close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return connected_; }
    void Send(const std::string& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void StopSending() { ::shutdown(fd_, SHUT_WR); }
    // Whatever the server sends until it closes the connection, or until `limit` has passed.
    std::string ReadToClose(std::chrono::milliseconds limit, bool* closed = nullptr) {
        std::string got;
        const Clock::time_point end = Clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            pollfd wait{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[4096];
            const ssize_t read = ::recv(fd_, buffer, sizeof buffer, 0);
            if (read <= 0) {
                if (closed) *closed = true;
                return got;
            }
            got.append(buffer, static_cast<std::size_t>(read));
        }
        if (closed) *closed = false;
        return got;
    }
    // Whether the server has closed it, at this moment.
    bool ClosedByServer() {
        bool closed = false;
        ReadToClose(0ms, &closed);
        pollfd wait{fd_, POLLIN, 0};
        if (!closed && ::poll(&wait, 1, 0) > 0) {
            char byte;
            closed = ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
        }
        return closed;
    }

private:
    int fd_;
    bool connected_ = false;
};

std::string PostHead(const std::string& path, std::size_t length, const std::string& token = {}) {
    std::string head = "POST /v1" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.empty()) head += "Authorization: Bearer " + token + "\r\n";
    return head +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(length) +
           "\r\n\r\n";
}

class ServerDoorTest : public ::testing::Test {
protected:
    explicit ServerDoorTest(DoorLimits limits = {})
        : server_(LocalServerOptions{.encryptKey = kKey, .door = limits}) {
        std::string error;
        EXPECT_TRUE(server_.Start(&error)) << error;
    }

    httplib::Result Post(const std::string& path, const std::string& body, const std::string& token = {}) {
        httplib::Client client("127.0.0.1", server_.Port());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        return client.Post(("/v1" + path).c_str(), headers, body, "application/x-www-form-urlencoded");
    }
    // An ordinary request: a guest's login, timed; its token, empty when it failed.
    std::string GuestLogin(const std::string& device, double* milliseconds = nullptr) {
        const std::string body = R"({"platform_type":"GUEST","platform_data":")" + device + R"("})";
        const Clock::time_point start = Clock::now();
        auto reply =
            Post("/account/createAccountOrLogin", SVCrypt::AESEncrypt256(body, kKey, SVCrypt::kIvSize));
        if (milliseconds)
            *milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!reply || reply->status != 200) return {};
        const std::string text = SVCrypt::AESDecrypt256(reply->body, kKey, SVCrypt::kIvSize);
        return engine::Json::Parse(text)["data"]["userData"]["access_token"].AsString();
    }
    std::size_t StoredDocuments(const std::string& token) {
        auto reply = Post("/gameData/loadAll", "{}", token);
        EXPECT_TRUE(reply && reply->status == 200);
        return reply ? engine::Json::Parse(reply->body)["data"].size() : 0;
    }

    LocalServer server_;
};

// A path the server has not built is refused in the form the client reads that path in: plain
// for the plain families, ciphered for the rest, as the list says for built paths too.
TEST_F(ServerDoorTest, AnUnbuiltPathIsRefusedInItsOwnWireForm) {
    struct Case {
        const char* path;
        bool plain;
    };
    for (const Case& c : {Case{"/gameData/unbuiltPath", true}, Case{"/ark/getRankOfNobody", true},
                          Case{"/punchKing/unbuiltPath", true}, Case{"/guild/chat/getChatListOfNobody", true},
                          Case{"/punchKing/clearUnbuilt", false}, Case{"/unbuilt/path", false}}) {
        ASSERT_EQ(LocalEndpoints::Find(c.path), nullptr) << c.path << " is built: pick another";
        const std::string body = c.plain ? "{}" : SVCrypt::AESEncrypt256("{}", kKey, SVCrypt::kIvSize);
        auto reply = Post(c.path, body);
        ASSERT_TRUE(reply) << c.path;
        const std::string text =
            c.plain ? reply->body : SVCrypt::AESDecrypt256(reply->body, kKey, SVCrypt::kIvSize);
        ASSERT_FALSE(text.empty()) << c.path << " came ciphered where plain was read, or the other way";
        engine::Json envelope = engine::Json::Parse(text);
        EXPECT_TRUE(envelope["hasError"].AsBool()) << c.path;
        EXPECT_EQ(envelope["code"].AsInt(), 404) << c.path;
    }
}

class ShortReceiveTimeTest : public ServerDoorTest {
protected:
    ShortReceiveTimeTest() : ServerDoorTest(DoorLimits{.headTime = 300ms, .requestTime = 300ms}) {}
};

// A save whose body does not all arrive, because the client stops sending or goes quiet past the
// receive time, gets no reply and stores nothing; the server still serves the next request.
TEST_F(ShortReceiveTimeTest, ABodyCutShortChangesNothingAndGetsNoReply) {
    const std::string token = GuestLogin("device-cut");
    ASSERT_FALSE(token.empty());
    const std::string save = R"({"key":"player","data":"{\"level\":9}"})";
    for (const bool stopsSending : {true, false}) {
        RawConnection connection(server_.Port());
        ASSERT_TRUE(connection.Connected());
        connection.Send(PostHead("/gameData/save", save.size() + 20, token) + save);
        if (stopsSending) connection.StopSending();
        bool closed = false;
        EXPECT_EQ(connection.ReadToClose(2s, &closed), "") << "stops sending: " << stopsSending;
        EXPECT_TRUE(closed) << "stops sending: " << stopsSending;
    }
    EXPECT_EQ(StoredDocuments(token), 0u);
    // The same save sent whole is stored and answered, though the client sends nothing after it.
    RawConnection whole(server_.Port());
    whole.Send(PostHead("/gameData/save", save.size(), token) + save);
    whole.StopSending();
    EXPECT_NE(whole.ReadToClose(2s).find("200 OK"), std::string::npos);
    EXPECT_EQ(StoredDocuments(token), 1u);
}

// Stalled uploads, more than the server has workers, and connections that never send a byte,
// hold back no player whose request is whole.
TEST_F(ServerDoorTest, AnOrdinaryRequestPassesAtOnceBesideStalledUploads) {
    constexpr int kStalled = 40;
    std::vector<std::unique_ptr<RawConnection>> stalled;
    for (int i = 0; i < kStalled; ++i) {
        stalled.push_back(std::make_unique<RawConnection>(server_.Port()));
        stalled.back()->Send(PostHead("/gameData/save", 1000, "token") + (i % 2 ? R"({"key":)" : ""));
    }
    std::this_thread::sleep_for(50ms);
    double milliseconds = 0;
    EXPECT_FALSE(GuestLogin("device-ordinary", &milliseconds).empty());
    EXPECT_LT(milliseconds, 500.0);
}

class SmallCapsTest : public ServerDoorTest {
protected:
    SmallCapsTest() : ServerDoorTest(DoorLimits{.perAddress = 4, .inAll = 6, .silentBeforeDrop = 50ms}) {}
};

// Past a cap, the door turns newcomers away while everything it holds is fresh, and makes room
// for a newcomer by closing the connection silent longest once it has been silent a while: the
// stalled crowd never holds more than the cap, and never shuts out an ordinary request.
TEST_F(SmallCapsTest, StalledConnectionsStayWithinTheCapsAndAnOrdinaryRequestStillPasses) {
    struct Case {
        std::vector<const char*> crowd;  // where each stalled connection comes from
        std::size_t cap;
    };
    const std::vector<const char*> oneAddress(10, "127.0.0.1");
    const std::vector<const char*> threeAddresses{"127.0.0.2", "127.0.0.3", "127.0.0.4",
                                                  "127.0.0.2", "127.0.0.3", "127.0.0.4",
                                                  "127.0.0.2", "127.0.0.3", "127.0.0.4"};
    for (const Case& c : {Case{oneAddress, 4}, Case{threeAddresses, 6}}) {
        std::vector<std::unique_ptr<RawConnection>> crowd;
        for (const char* from : c.crowd) {
            crowd.push_back(std::make_unique<RawConnection>(server_.Port(), from));
            crowd.back()->Send(PostHead("/gameData/save", 1000));
        }
        std::this_thread::sleep_for(100ms);
        std::size_t open = 0;
        for (auto& connection : crowd) open += connection->ClosedByServer() ? 0 : 1;
        EXPECT_LE(open, c.cap) << c.crowd.size() << " from " << c.crowd.front();
        EXPECT_GT(open, 0u);
        EXPECT_FALSE(GuestLogin("device-beside-the-crowd").empty())
            << c.crowd.size() << " from " << c.crowd.front();
    }
}

TEST(HttpHeadTest, AHeadIsReadWholeOrRefused) {
    struct Case {
        std::string text;
        HeadState state;
    };
    const Case cases[] = {
        {"POST /v1/a HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", HeadState::Whole},
        {"POST /v1/a HTTP/1.1\r\nContent-Length: 3\r\n", HeadState::Incomplete},
        {"POST /v1/a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", HeadState::Broken},
        {"POST /v1/a HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n", HeadState::Broken},
        {"POST /v1/a HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 3\r\n\r\n", HeadState::Whole},
        {"POST /v1/a HTTP/1.1\r\nContent-Length: 3x\r\n\r\n", HeadState::Broken},
        {"POST /v1/a HTTP/1.1\r\nContent-Length: -1\r\n\r\n", HeadState::Broken},
        {"POST /v1/a HTTP/1.1\r\nno colon\r\n\r\n", HeadState::Broken},
        {"POST /v1/a HTTP/2\r\n\r\n", HeadState::Broken},
        {"POST v1/a HTTP/1.1\r\n\r\n", HeadState::Broken},
        {"POST /v1/a HTTP/1.1\r\nX: " + std::string(200, 'x'), HeadState::Broken},
        {"POST /v1/a HTTP/1.1\r\nX: " + std::string(200, 'x') + "\r\n\r\n", HeadState::Broken},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseHttpHead(c.text, 128).state, c.state) << c.text;

    const ReadHead read = ParseHttpHead(
        "GET /sign%2Din?gamerId=a+b&appleUser=x%26y HTTP/1.0\r\nexpect: 100-continue\r\n"
        "content-length: 2\r\n\r\n",
        1024);
    ASSERT_EQ(read.state, HeadState::Whole);
    EXPECT_EQ(read.head.path, "/sign-in");
    EXPECT_EQ(read.head.QueryValue("gamerId"), "a b");
    EXPECT_EQ(read.head.QueryValue("appleUser"), "x&y");
    EXPECT_EQ(read.head.QueryValue("missing"), "");
    EXPECT_EQ(read.head.contentLength, 2u);
    EXPECT_TRUE(read.head.expectsContinue);
    EXPECT_FALSE(read.head.keepAlive) << "HTTP/1.0 closes unless it asks to keep";
    EXPECT_EQ(read.head.Header("Content-Length"), "2");
}

}  // namespace
}  // namespace cb::local
