// The local server's door: what comes in before an endpoint sees it, and in which form a reply
// goes out.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "core/data/sv_crypt.h"
#include "engine/records/json.h"
#include "localserver/local_endpoints.h"
#include "localserver/local_server.h"

namespace cb::local {
namespace {

constexpr const char* kKey = "T3stKey-16chars!";

class ServerDoorTest : public ::testing::Test {
protected:
    ServerDoorTest() {
        std::string error;
        EXPECT_TRUE(server_.Start(&error)) << error;
    }

    LocalServer server_{LocalServerOptions{.encryptKey = kKey}};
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
        httplib::Client client("127.0.0.1", server_.Port());
        const std::string body = c.plain ? "{}" : SVCrypt::AESEncrypt256("{}", kKey, SVCrypt::kIvSize);
        auto reply =
            client.Post((std::string("/v1") + c.path).c_str(), body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(reply) << c.path;
        const std::string text =
            c.plain ? reply->body : SVCrypt::AESDecrypt256(reply->body, kKey, SVCrypt::kIvSize);
        ASSERT_FALSE(text.empty()) << c.path << " came ciphered where plain was read, or the other way";
        engine::Json envelope = engine::Json::Parse(text);
        EXPECT_TRUE(envelope["hasError"].AsBool()) << c.path;
        EXPECT_EQ(envelope["code"].AsInt(), 404) << c.path;
    }
}

}  // namespace
}  // namespace cb::local
