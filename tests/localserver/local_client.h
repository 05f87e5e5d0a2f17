// A local server on a free port and a client that speaks to it as the game does: plain paths and
// the payload cipher, a guest account's token, and the developer's clock control.
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "core/data/sv_crypt.h"
#include "engine/records/json.h"
#include "engine/values/date_time.h"
#include "localserver/local_server.h"

namespace cb::local::testing {

class LocalClientTest : public ::testing::Test {
protected:
    static constexpr const char* kKey = "T3stKey-16chars!";

    LocalClientTest() {
        std::string error;
        EXPECT_TRUE(server_.Start(&error)) << error;
        token_ = GuestToken("device-1");
    }

    engine::Json Ciphered(const std::string& path, const engine::Json& body, const std::string& token) {
        httplib::Client client("127.0.0.1", server_.Port());
        httplib::Headers headers{{"Authorization", "Bearer " + token}};
        auto reply =
            client.Post(("/v1" + path).c_str(), headers, SVCrypt::AESEncrypt256(body.Dump(), kKey, 16),
                        "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply && reply->status == 200) << path;
        return engine::Json::Parse(SVCrypt::AESDecrypt256(reply->body, kKey, 16));
    }
    // A path that travels without the cipher.
    engine::Json Plain(const std::string& path, const engine::Json& body, const std::string& token) {
        httplib::Client client("127.0.0.1", server_.Port());
        httplib::Headers headers{{"Authorization", "Bearer " + token}};
        auto reply = client.Post(("/v1" + path).c_str(), headers, body.Dump(), "application/json");
        EXPECT_TRUE(reply && reply->status == 200) << path;
        return engine::Json::Parse(reply->body);
    }
    std::string GuestToken(const std::string& device) {
        engine::Json body = engine::Json::MakeObject();
        body["platform_type"] = "GUEST";
        body["platform_data"] = device;
        return Ciphered("/account/createAccountOrLogin", body, "")["data"]["userData"]["access_token"]
            .AsString();
    }
    // Moves the server's clock to the given moment.
    void SetClock(engine::DateTime at) {
        engine::Json control = engine::Json::MakeObject();
        control["key"] = "clockOffsetSeconds";
        control["value"] = static_cast<int64_t>((at - engine::DateTime::SystemUtcNow()).TotalSeconds());
        ASSERT_FALSE(Ciphered("/dev/control", control, "")["hasError"].AsBool());
    }

    LocalServer server_{LocalServerOptions{.encryptKey = kKey, .developmentSwitch = true}};
    std::string token_;
};

}  // namespace cb::local::testing
